// The board: its frame, every cell's fill, outline and box lines, and the cell widget,
// the only way symbols are entered and removed. Everything is laid out and painted anew
// each frame from the modelviews; a click goes straight to the game as a command.
#pragma once

#include "modelview/sudokulayout_modelview.h"
#include "modelview/sudokuspiel_modelview.h"
#include "view/schriften.h"

#include <imgui.h>

#include <array>
#include <cstdint>

// Display characters by symbol number; 0 is the empty square.
inline constexpr std::array<char, 17> SYMBOLE = {' ', '1', '2', '3', '4', '5', '6', '7', '8',
                                                 '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G'};

// Cell outlines, box lines and the cover of cells in no box.
inline constexpr Farbe GITTERFARBE{139, 0, 0, 255};

inline constexpr float LINIENBREITE = 2.0f; // outlines, box lines and the board frame

// The toolkit's answer for one symbol square.
struct KnopfAntwort
{
    bool geklickt = false;
    bool unter_zeiger = false;
    ImVec2 min;
    ImVec2 max;
};

// What a frame of the board needs: both modelviews, the fonts and the display mode.
struct Brett
{
    SudokuSpielModelview& spiel;
    SudokuLayoutModelview& layout;
    Schriften& schriften;
    bool nur_moegliche = false; // empty cells offer only their candidates
};

// Lays out and paints the whole board at the current cursor position.
void zeichne_spielfeld(const Brett& brett);

// Reserves an s x s square, paints it with the character c centred in it, and returns
// whether it was clicked or is under the pointer.
KnopfAntwort symbol_knopf(const Brett& brett, float s, char c);

struct SudokuZelle
{
    // Fill, content, outline and box lines (or the cover) of one cell.
    static void zeichne(const Brett& brett, std::uint32_t zeile, std::uint32_t spalte);
    // A filled cell: one large symbol that empties the cell on a click. An empty cell: the grid.
    static void zeichne_inhalt(const Brett& brett, std::uint32_t wert, std::uint32_t zeile,
                               std::uint32_t spalte);
    // The grid of small squares of an empty cell, always max(n, m) squares wide and high.
    static void zeichne_kandidaten(const Brett& brett, std::uint32_t zeile, std::uint32_t spalte);
};
