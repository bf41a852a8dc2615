#include "plattform/imgui_ruhe.h"

#include "fassung/uebernommene_regeln.h"

// ImGui's public interface does not tell when it is settled; its context does.
#include <imgui_internal.h>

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

std::optional<double> imgui_braucht_frame()
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    for (const ImGuiWindow* fenster : g.Windows)
    {
        // A new pop-up or auto-sized window is measured in a hidden frame and shown in the next.
        if (fenster->Active &&
            (fenster->HiddenFramesCanSkipItems > 0 || fenster->HiddenFramesCannotSkipItems > 0))
        {
            return 0.0;
        }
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
    if (kante_unter_zeiger(g) && g.HoveredIdTimer <= KANTEN_VERZOEGERUNG - 0.005)
    {
        return KANTEN_VERZOEGERUNG - static_cast<double>(g.HoveredIdTimer);
    }
    return std::nullopt;
}
