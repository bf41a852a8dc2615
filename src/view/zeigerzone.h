// Where the pointer may move without changing the next frame: inside the board square or the
// panel's button it is over, or inside an area without items, while nothing else in the window
// follows it. The view
// names these while it lays the window out; the window asks once the frame is built, and builds no
// frame for a move that stays inside. A real desktop sends many moves per square crossed.
#pragma once

#include <imgui.h>

#include <optional>

// A rectangle in points, ends exclusive.
struct Zeigerzone
{
    ImVec2 min;
    ImVec2 max;

    bool enthaelt(ImVec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// Forgets the last frame's zones: called as each frame starts.
void zeigerzone_vergessen();

// The item under the pointer, with its id, in the window being drawn: one that looks the same
// wherever on it the pointer is (a board square, a panel's button).
void zeigerzone_setzen(ImGuiID id, ImVec2 min, ImVec2 max);

// An area of the window being drawn where it has no item at all (beside the board, below a
// panel's last widget).
void zeigerzone_leer(ImVec2 min, ImVec2 max);

// For the frame just built: the item under the pointer, if named, or the empty area it is in while no
// item is under it, cut to what its window shows and clear of the window's edges, as long as
// nothing else can follow the pointer (no item held, no button down, no pop-up or menu open, no
// keyboard highlight a move would hide, the arrow as the pointer's shape). None otherwise.
std::optional<Zeigerzone> zeigerzone();
