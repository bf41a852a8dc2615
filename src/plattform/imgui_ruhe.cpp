#include "plattform/imgui_ruhe.h"

#include "fassung/imgui_fassung.h"
#include "fassung/uebernommene_regeln.h"

// ImGui's public interface does not tell when it is settled; its context does.
#include <imgui_internal.h>

#include <utility>

namespace
{

// ImGui highlights a window edge that can be dragged only after the pointer rested on it this
// long (WINDOWS_RESIZE_FROM_EDGES_FEEDBACK_TIMER); a little more, so that the frame after the wait
// sees the time passed.
// Repeated from Dear ImGui (fassung/uebernommene_regeln.h).
constexpr double KANTEN_VERZOEGERUNG = 0.04 + 0.005;

bool kante_unter_zeiger(const ImGuiContext& g)
{
    if (g.HoveredId == 0)
    {
        return false;
    }
    for (const ImGuiWindow* fenster : g.Windows)
    {
        if (!fenster->Active || (fenster->Flags & ImGuiWindowFlags_NoResize) != 0)
        {
            continue;
        }
        for (int richtung = ImGuiDir_Left; richtung <= ImGuiDir_Down; ++richtung)
        {
            if (g.HoveredId == ImGui::GetWindowResizeBorderID(const_cast<ImGuiWindow*>(fenster),
                                                              static_cast<ImGuiDir>(richtung)))
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void ImguiRuhe::lesen(Stand& stand) const
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    stand.popups.clear();
    for (const ImGuiPopupData& popup : g.OpenPopupStack)
    {
        stand.popups.push_back({popup.PopupId, popup.Window != nullptr ? popup.Window->ID : 0});
    }
    stand.fokus = {g.NavWindow != nullptr ? g.NavWindow->ID : 0, g.NavId, static_cast<ImGuiID>(g.NavLayer),
                   g.MovingWindow != nullptr ? g.MovingWindow->ID : 0};
    stand.fokus_schalter = {fokus_sichtbar(), hover_wartet()};
    stand.fenster.clear();
    for (const ImGuiWindow* f : g.Windows)
    {
        if (!f->Active && !f->WasActive)
        {
            continue; // not shown in this frame nor the one before: nothing of it can change
        }
        stand.fenster.push_back(
            {f->ID,
             {f->Active, f->Hidden, f->Collapsed, f->ScrollbarX, f->ScrollbarY},
             {f->HiddenFramesCanSkipItems, f->HiddenFramesCannotSkipItems, f->AutoFitFramesX,
              f->AutoFitFramesY},
             {f->Pos.x, f->Pos.y, f->Size.x, f->Size.y, f->SizeFull.x, f->SizeFull.y, f->ContentSize.x,
              f->ContentSize.y, f->Scroll.x, f->Scroll.y, f->ScrollMax.x, f->ScrollMax.y,
              f->ContentSizeIdeal.x, f->ContentSizeIdeal.y}});
    }
}

std::optional<double> ImguiRuhe::braucht_frame()
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    // A new pop-up or auto-sized window is measured in a hidden frame and shown in the next; a
    // menu opened on hover is drawn only in the frame after; a scroll bar comes a frame after the
    // content that needs it. Each shows as a change of this state. A window hidden for good (a
    // child of no size) keeps its hidden frames from frame to frame: no change, no frame.
    lesen(jetzt_);
    const bool veraendert = !(jetzt_ == vorher_);
    std::swap(jetzt_, vorher_);
    if (veraendert)
    {
        return 0.0;
    }
    // A press or release just made or ended an item active: what it does may show only next time.
    if (g.ActiveId != g.ActiveIdPreviousFrame)
    {
        return 0.0;
    }
    const bool abblenden = g.DimBgRatio > 0.0f && g.DimBgRatio < 1.0f;
    if (g.NavWindowingTarget != nullptr || abblenden || g.NavWindowingHighlightAlpha > 0.0f)
    {
        return 0.0;
    }
#if IMGUI_VERSION_NUM >= 19200
    // An item activated by the keyboard stays highlighted for a moment; the frame after that takes
    // the highlight away (fassung/uebernommene_regeln.h).
    if (g.NavHighlightActivatedTimer > 0.0f)
    {
        return static_cast<double>(g.NavHighlightActivatedTimer) + 0.005;
    }
#endif
    if (kante_unter_zeiger(g) && g.HoveredIdTimer <= KANTEN_VERZOEGERUNG - 0.005)
    {
        return KANTEN_VERZOEGERUNG - static_cast<double>(g.HoveredIdTimer);
    }
    return std::nullopt;
}
