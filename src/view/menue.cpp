#include "view/menue.h"

#include "view/dateibefehle.h"
#include "view/ueber_dialog.h"
#include "view/view.h"
#include "view/zeigerzone.h"

#include <imgui_internal.h>

#include <array>
#include <cstddef>

namespace
{

constexpr std::array<const char*, 3> MENUES = {"Datei", "Ansicht", "Hilfe"};

} // namespace

void menue_leiste(SudokuView& app, Zeigerzonen& zonen)
{
    if (ImGui::BeginMenuBar())
    {
        int offen = -1;
        for (int i = 0; i < static_cast<int>(MENUES.size()); ++i)
        {
            offen = ImGui::IsPopupOpen(MENUES[static_cast<std::size_t>(i)]) ? i : offen;
        }
        const int menue = app.tastatur.menue_oeffnen(offen, static_cast<int>(MENUES.size()));
        if (menue >= 0)
        {
            // As if the menu were chosen on the bar from the keyboard: the bar's menu row has the
            // focus on it, and its menu opens (in place of one open) with the focus on its first
            // item.
            const char* name = MENUES[static_cast<std::size_t>(menue)];
            ImGui::FocusWindow(ImGui::GetCurrentWindow());
            ImGui::SetNavID(ImGui::GetID(name), ImGuiNavLayer_Menu, 0, ImRect());
            ImGui::OpenPopup(name);
        }
        if (ImGui::BeginMenu(MENUES[0]))
        {
            datei_menue(app);
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu(MENUES[1]))
        {
            ansicht_menue(app);
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu(MENUES[2]))
        {
            hilfe_menue(app);
            ImGui::EndMenu();
        }
        else
        {
            // Right of the last menu the bar has nothing that follows the pointer. (While a menu
            // is open the pointer may go anywhere without a frame being spared.)
            const ImRect leiste = ImGui::GetCurrentWindow()->MenuBarRect();
            zonen.leer({ImGui::GetItemRectMax().x, leiste.Min.y}, leiste.Max);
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
    // The dialogs come once the game is shown without the menu that opened them, as it is behind
    // them while they are up.
    if (ImGui::MenuItem("Datei öffnen…"))
    {
        app.plattform.nach_dem_zeigen([&app] { datei_oeffnen(app); });
    }
    if (ImGui::MenuItem("Speichern unter…"))
    {
        app.plattform.nach_dem_zeigen([&app] { speichern_unter(app); });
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
