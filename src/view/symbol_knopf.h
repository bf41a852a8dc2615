// The symbol square: the board's button, one square with a symbol centred in it. It is an ImGui
// item only while that matters to ImGui; otherwise it only paints itself.
#pragma once

#include "fassung/schriften.h"
#include "modelview/sudokulayout_modelview.h"

#include <imgui.h>

#include <array>
#include <cstdint>

// Display characters by symbol number; 0 is the empty square.
inline constexpr std::array<char, 17> SYMBOLE = {' ', '1', '2', '3', '4', '5', '6', '7', '8',
                                                 '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G'};

// A symbol's text is this much of its square's side high.
inline constexpr float SCHRIFTANTEIL = 0.8f;

// How the symbol squares of one size are painted. Read once per frame: neither the colours
// nor the sizes can change while the board is painted (the only command a cell issues,
// setze_wert, changes neither).
struct Pinsel
{
    float seite = 0;                              // side of the square, in points
    float schriftgroesse = 0;                     // SCHRIFTANTEIL x seite
    ImFont* font = nullptr;                       // rasterised at that size
    float pro_punkt = 1;                          // physical pixels per point: text lands on whole pixels
    std::array<ImVec2, SYMBOLE.size()> versatz{}; // each symbol's text, centred in the square
    ImU32 fuellung = 0;
    ImU32 fuellung_zeiger = 0; // while the pointer is over the square
    // The fill is the cell's, opaque, painted before the squares: a square paints none of its own,
    // and the one under the pointer is painted by the cell (see SudokuZelle::zeichne).
    bool fuellung_der_zelle = false;
    ImU32 zeichen = 0;
    ImU32 zeichen_zeiger = 0;

    static Pinsel fuer(const SudokuLayoutModelview& layout, Schriften& schriften, float seite);
};

// The toolkit's answer for one symbol square.
struct KnopfAntwort
{
    bool geklickt = false;
    bool unter_zeiger = false;
    bool fokus = false; // has the keyboard focus, and the keyboard is in use
    ImVec2 min;
    ImVec2 max;
};

// Reserves a square of the pinsel's side with its top left corner at min, under the id given,
// paints it with the symbol centred in it, and returns whether it was clicked or is under the
// pointer. Its fill is left to the cell where the pinsel says so.
KnopfAntwort symbol_knopf(const Pinsel& pinsel, std::uint32_t symbol, ImGuiID id, ImVec2 min);
