#include "view/ueber_dialog.h"
#include "fassung/imgui_fassung.h"

#include "view/build_datum.h"
#include "view/view.h"

#include <imgui_internal.h>

#include <algorithm>

namespace
{

// Fixed by the build: the project's version (the build time is BUILD_DATUM, view/build_datum.h).
constexpr const char* VERSION_TEXT = SUDOKU_VERSION;
constexpr const char* TITEL = "Über dieses Programm";
constexpr ImU32 TOENUNG = IM_COL32(100, 0, 0, 150);

// The backdrop above everything else, the dialog above the backdrop, every frame. Focusing
// the windows would do it too, but focus moves take a button's press away mid-click.
void ganz_nach_vorn()
{
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}

// While the dialog is open the keyboard stays in it, as the pointer's clicks do: Ctrl+Tab picks no
// window below it, and the focus comes back to it from wherever a click on the backdrop put it.
// Where the focus was before goes back there when it closes (TastaturFokus).
void tastatur_bleibt_im_dialog(SudokuView& app)
{
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* dialog = ImGui::GetCurrentWindow();
    if (ImGui::IsWindowAppearing())
    {
        app.tastatur.fokus_merken();
    }
    if (g.NavWindowingTarget != nullptr && g.NavWindowingTarget != dialog)
    {
        g.NavWindowingTarget = nullptr;
        g.NavWindowingTargetAnim = nullptr;
    }
    if (g.NavWindow == nullptr || g.NavWindow->RootWindow != dialog)
    {
        const bool sichtbar = fokus_sichtbar();
        ImGui::FocusWindow(dialog);
        if (dialog->NavLastIds[ImGuiNavLayer_Main] == 0)
        {
            ImGui::NavInitWindow(dialog, false);
        }
        setze_fokus_sichtbar(sichtbar);
    }
}

} // namespace

void modal_hintergrund()
{
    const ImGuiViewport* ansicht = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ansicht->Pos);
    ImGui::SetNextWindowSize(ansicht->Size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("modal_blocker", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ganz_nach_vorn();
    ImGui::GetWindowDrawList()->AddRectFilled(
        ansicht->Pos, ImVec2(ansicht->Pos.x + ansicht->Size.x, ansicht->Pos.y + ansicht->Size.y), TOENUNG);
    // One clickable region over everything: it takes the clicks and does nothing with them.
    ImGui::InvisibleButton("modal_bg",
                           ImVec2(std::max(1.0f, ansicht->Size.x), std::max(1.0f, ansicht->Size.y)));
    ImGui::End();
    ImGui::PopStyleVar(2);
}

bool ueber_dialog(SudokuView& app)
{
    bool offen = true;
    const ImGuiViewport* ansicht = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ansicht->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::Begin(TITEL, nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings);
    ganz_nach_vorn();
    tastatur_bleibt_im_dialog(app);

    // Heading row: picture, heading, and the close cross at the row's right end.
    if (app.ueber_icon)
    {
        ImGui::Image(*app.ueber_icon, ImVec2(24, 24));
        ImGui::SameLine();
    }
    schrift_beginnen(app.schriften.ueberschrift(), Schriften::UEBERSCHRIFTGROESSE);
    ImGui::TextUnformatted(TITEL);
    ImGui::PopFont();
    ImGui::SameLine();
    const float kreuz_breite = ImGui::CalcTextSize("✖").x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - kreuz_breite));
    if (ImGui::Button("✖"))
    {
        offen = false;
    }

    ImGui::Separator();

    if (app.ueber_icon)
    {
        ImGui::Image(*app.ueber_icon, ImVec2(32, 32));
        ImGui::SameLine();
    }
    ImGui::BeginGroup();
    ImGui::Text("Version: %s", VERSION_TEXT);
    ImGui::Text("Build-Datum: %s", BUILD_DATUM);
    ImGui::EndGroup();

    if (ImGui::Button("Schließen"))
    {
        offen = false;
    }
    // The dialog opens with the focus on "Schließen", so Enter or Space closes it; and it has it
    // back there whenever it has none (Escape takes ImGui's away).
    if (ImGui::IsWindowAppearing())
    {
        ImGui::SetItemDefaultFocus();
    }
    else
    {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        if (g.NavWindow == ImGui::GetCurrentWindow() && g.NavId == 0 && !g.NavInitRequest)
        {
            const bool sichtbar = fokus_sichtbar();
            ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
            setze_fokus_sichtbar(sichtbar);
        }
    }
    ImGui::End();
    return offen;
}
