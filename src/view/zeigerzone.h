// Where the pointer may move without changing the next frame: inside the board square or the
// panel's button it is over, or inside an area without items, while nothing else in the window
// follows it. The view names these while it lays the window out and reports the one the pointer
// is in to the platform, which builds no frame for a move that stays inside. A real desktop sends
// many moves per square crossed.
#pragma once

#include <imgui.h>

#include <optional>
#include <vector>

struct ImGuiWindow;

// A rectangle in points, ends exclusive.
struct Zeigerzone
{
    ImVec2 min;
    ImVec2 max;

    bool enthaelt(ImVec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// The zones one frame names, in the window being drawn when each is named.
class Zeigerzonen
{
  public:
    // Forgets the last frame's zones: called as each frame starts.
    void vergessen() { eintraege_.clear(); }

    // The item under the pointer, with its id: one that looks the same wherever on it the
    // pointer is (a board square, a panel's button).
    void item(ImGuiID id, ImVec2 min, ImVec2 max) { merken(id, min, max); }

    // An area where the window has no item at all (beside the board, below a panel's last widget).
    void leer(ImVec2 min, ImVec2 max) { merken(0, min, max); }

    // For the frame just laid out: the item under the pointer, if named, or the empty area it is
    // in while no item is under it, cut to what its window shows and clear of the window's edges,
    // as long as nothing else can follow the pointer (no item held, no button down, no pop-up or
    // menu open, no keyboard highlight a move would hide, the arrow as the pointer's shape). None
    // otherwise.
    std::optional<Zeigerzone> zone() const;

  private:
    struct Eintrag
    {
        const ImGuiWindow* fenster = nullptr;
        ImGuiID id = 0; // 0: an area without items
        Zeigerzone zone;
    };

    void merken(ImGuiID id, ImVec2 min, ImVec2 max);
    // The zone without what the windows in front of its window cover; none if the pointer is under one.
    static std::optional<Zeigerzone> vor_anderen_fenstern(Zeigerzone zone, const ImGuiWindow& fenster);

    std::vector<Eintrag> eintraege_;
};
