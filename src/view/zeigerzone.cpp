#include "view/zeigerzone.h"
#include "fassung/imgui_fassung.h"
#include "fassung/uebernommene_regeln.h"

// Whether anything besides the item under the pointer follows it is in ImGui's context.
#include <imgui_internal.h>

#include <algorithm>

void Zeigerzonen::merken(ImGuiID id, ImVec2 min, ImVec2 max)
{
    // Inside the window's inner clip rectangle (without its scroll bars), or its menu bar, and
    // clear of the margin along every window edge in which ImGui takes the pointer for the edge of
    // a resizable window, this one's or a neighbour's (a neighbour's reaches that far over): there
    // the pointer is over this window and over nothing of its frame.
    // Repeated from Dear ImGui (fassung/uebernommene_regeln.h): FindHoveredWindow.
    const ImGuiWindow& fenster = *ImGui::GetCurrentWindow();
    ImRect sichtbar = fenster.InnerClipRect;
    if (fenster.DC.NavLayerCurrent == ImGuiNavLayer_Menu)
    {
        sichtbar = fenster.MenuBarRect();
    }
    const ImVec2 rand = fensterrand_zum_greifen();
    ImRect ohne_rand = fenster.Rect();
    ohne_rand.Expand(ImVec2(-rand.x, -rand.y));
    sichtbar.ClipWithFull(ohne_rand);
    const Zeigerzone zone{{std::max(min.x, sichtbar.Min.x), std::max(min.y, sichtbar.Min.y)},
                          {std::min(max.x, sichtbar.Max.x), std::min(max.y, sichtbar.Max.y)}};
    if (zone.min.x < zone.max.x && zone.min.y < zone.max.y)
    {
        eintraege_.push_back({&fenster, id, zone});
    }
}

std::optional<Zeigerzone> Zeigerzonen::zone() const
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const bool nichts_sonst = g.ActiveId == 0 && !ImGui::IsAnyMouseDown() && g.OpenPopupStack.Size == 0 &&
                              !g.DragDropActive && g.MovingWindow == nullptr &&
                              g.NavWindowingTarget == nullptr && !hover_wartet() && !g.IO.NavVisible &&
                              ImGui::GetMouseCursor() == ImGuiMouseCursor_Arrow;
    if (!nichts_sonst)
    {
        return std::nullopt;
    }
    for (const Eintrag& eintrag : eintraege_)
    {
        // The item under the pointer; or, with no item under it, an empty area of the window it
        // is over.
        const bool passt = eintrag.id != 0 ? eintrag.id == g.HoveredId
                                           : g.HoveredId == 0 && eintrag.fenster == g.HoveredWindow;
        if (passt && eintrag.zone.enthaelt(g.IO.MousePos))
        {
            return vor_anderen_fenstern(eintrag.zone, *eintrag.fenster);
        }
    }
    return std::nullopt;
}

std::optional<Zeigerzone> Zeigerzonen::vor_anderen_fenstern(Zeigerzone zone, const ImGuiWindow& fenster)
{
    // A window in front of this one may cover part of the zone (a side panel dragged wide over the
    // other): the zone ends where that window's area begins, on the side of it the pointer is on,
    // its edge margins included, in which the pointer is over it. ImGui keeps the windows back to
    // front.
    // Repeated from Dear ImGui (fassung/uebernommene_regeln.h): FindHoveredWindow.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImVec2 p = g.IO.MousePos;
    const ImVec2 rand = fensterrand_zum_greifen();
    bool davor = false;
    for (const ImGuiWindow* anderes : g.Windows)
    {
        if (anderes->RootWindow == fenster.RootWindow)
        {
            davor = true;
            continue;
        }
        // ImGui's implicit window for what is drawn outside any window is active while it is built.
        if (!davor || !anderes->Active || anderes->Hidden || anderes->IsFallbackWindow)
        {
            continue;
        }
        ImRect bereich = anderes->Rect();
        if ((anderes->Flags & ImGuiWindowFlags_NoResize) == 0)
        {
            bereich.Expand(rand);
        }
        if (bereich.Max.x <= zone.min.x || zone.max.x <= bereich.Min.x || bereich.Max.y <= zone.min.y ||
            zone.max.y <= bereich.Min.y)
        {
            continue;
        }
        if (p.x < bereich.Min.x)
        {
            zone.max.x = bereich.Min.x;
        }
        else if (p.x >= bereich.Max.x)
        {
            zone.min.x = bereich.Max.x;
        }
        else if (p.y < bereich.Min.y)
        {
            zone.max.y = bereich.Min.y;
        }
        else if (p.y >= bereich.Max.y)
        {
            zone.min.y = bereich.Max.y;
        }
        else
        {
            return std::nullopt; // the pointer is over that window after all
        }
    }
    return zone;
}
