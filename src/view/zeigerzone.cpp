#include "view/zeigerzone.h"

// Whether anything besides the square follows the pointer is in ImGui's context.
#include <imgui_internal.h>

#include <algorithm>

namespace
{

// The margin in which ImGui takes the pointer for a resizable window's edge (WINDOWS_HOVER_PADDING
// in imgui.cpp), and a point more.
constexpr float KANTENRAND = 4.0f + 1.0f;

struct Quadrat
{
    ImGuiID id = 0;
    Zeigerzone zone;
};

std::optional<Quadrat> quadrat;

} // namespace

void zeigerzone_vergessen()
{
    quadrat.reset();
}

void zeigerzone_setzen(ImGuiID id, ImVec2 min, ImVec2 max)
{
    // Inside the window's inner clip rectangle, and clear of the hover margin ImGui gives window
    // edges: there the pointer is over this window and over nothing of its frame.
    const ImGuiWindow& fenster = *ImGui::GetCurrentWindow();
    const float rand = KANTENRAND;
    const ImRect sichtbar(fenster.InnerClipRect.Min.x + rand, fenster.InnerClipRect.Min.y + rand,
                          fenster.InnerClipRect.Max.x - rand, fenster.InnerClipRect.Max.y - rand);
    Zeigerzone zone{{std::max(min.x, sichtbar.Min.x), std::max(min.y, sichtbar.Min.y)},
                    {std::min(max.x, sichtbar.Max.x), std::min(max.y, sichtbar.Max.y)}};
    if (zone.min.x < zone.max.x && zone.min.y < zone.max.y)
    {
        quadrat = Quadrat{id, zone};
    }
}

std::optional<Zeigerzone> zeigerzone()
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const bool allein =
        quadrat && g.HoveredId == quadrat->id && g.ActiveId == 0 && !ImGui::IsAnyMouseDown() &&
        g.OpenPopupStack.Size == 0 && !g.DragDropActive && g.MovingWindow == nullptr &&
        g.NavWindowingTarget == nullptr && !g.NavDisableMouseHover && !g.IO.NavVisible &&
        ImGui::GetMouseCursor() == ImGuiMouseCursor_Arrow && quadrat->zone.enthaelt(g.IO.MousePos);
    if (!allein)
    {
        return std::nullopt;
    }
    return quadrat->zone;
}
