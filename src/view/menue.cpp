#include "view/menue.h"

#include "view/dateibefehle.h"
#include "view/ueber_dialog.h"
#include "view/view.h"
#include "view/zeigerzone.h"

#include <imgui_internal.h>

void menue_leiste(SudokuView& app)
{
    if (ImGui::BeginMenuBar())
    {
        if (ImGui::BeginMenu("Datei"))
        {
            datei_menue(app);
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu("Ansicht"))
        {
            ansicht_menue(app);
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu("Hilfe"))
        {
            hilfe_menue(app);
            ImGui::EndMenu();
        }
        else
        {
            // Right of the last menu the bar has nothing that follows the pointer. (While a menu
            // is open the pointer may go anywhere without a frame being spared.)
            const ImRect leiste = ImGui::GetCurrentWindow()->MenuBarRect();
            zeigerzone_leer({ImGui::GetItemRectMax().x, leiste.Min.y}, leiste.Max);
        }
        ImGui::EndMenuBar();
    }
    // Checked after the menus, so the dialog shows in the frame of the click.
    if (app.ueber_offen)
    {
        modal_hintergrund();
        app.ueber_offen = ueber_dialog(app);
    }
}

void datei_menue(SudokuView& app)
{
    if (ImGui::MenuItem("Neu"))
    {
        app.status_text = "Neues Spiel";
    }
    if (ImGui::MenuItem("Beenden"))
    {
        app.plattform.fenster_schliessen();
    }
    if (ImGui::MenuItem("Datei öffnen…"))
    {
        datei_oeffnen(app);
    }
    if (ImGui::MenuItem("Speichern unter…"))
    {
        speichern_unter(app);
    }
}

void ansicht_menue(SudokuView& app)
{
    if (ImGui::MenuItem("Helles Theme"))
    {
        app.dunkles_theme = false;
    }
    if (ImGui::MenuItem("Dunkles Theme"))
    {
        app.dunkles_theme = true;
    }
}

void hilfe_menue(SudokuView& app)
{
    if (ImGui::MenuItem("Über dieses Programm …"))
    {
        app.ueber_offen = true;
    }
}
