// The board: its frame, every cell's fill, outline and box lines, and the cell widget,
// the only way symbols are entered and removed. Everything is laid out and painted anew
// each frame from the modelviews; a click goes straight to the game as a command.
// spielfeld.cpp lays out the board, sudokuzelle.cpp paints a cell, symbol_knopf.cpp a square.
//
// The board's one rule for the window, which redraws a frame only where it differs from the one
// before, and there every draw command that reaches the difference, whole: what changes between
// two frames must change in place and stay small. So a square that changes keeps its number and
// order of vertices (its draw list keeps its shape: unter_dem_inhalt in sudokuzelle.cpp), and
// every row of cells is a draw command of its own (spielfeld.cpp), so that a changed square
// redraws its row, not the board.
#pragma once

#include "modelview/sudokuspiel_modelview.h"
#include "view/symbol_knopf.h"
#include "view/zeigerzone.h"

#include <optional>

// Cell outlines, box lines and the cover of cells in no box.
inline constexpr Farbe GITTERFARBE{139, 0, 0, 255};

inline constexpr float LINIENBREITE = 2.0f; // outlines, box lines and the board frame

// The frame of the square with the keyboard focus: the theme's colour for it, opaque, so that it
// reads the same over the fill and over the dark red lines.
ImU32 fokusfarbe();

// The side of a cell: max(block_zeilen, block_spalten) symbol squares. The maximum is taken on
// the counts, before the multiplication.
float zellseite(std::uint32_t block_zeilen, std::uint32_t block_spalten, float symbolgroesse);

// A band LINIENBREITE wide from the rectangle's edge outwards: the board's frame, a cell's outline.
void umriss_aussen(ImDrawList& liste, ImVec2 min, ImVec2 max, ImU32 farbe);

// What a frame of the board is given: both modelviews, the fonts, where it names the pointer's
// zones, and the display mode.
struct Brett
{
    SudokuSpielModelview& spiel;
    SudokuLayoutModelview& layout;
    Schriften& schriften;
    Zeigerzonen& zonen;
    bool nur_moegliche = false; // empty cells offer only their candidates
};

// One frame of the board: its inputs and what is read once for all cells. The cells do not
// change it; what they find goes to Gefunden.
struct Malen
{
    const Brett& brett;
    std::uint32_t block_zeilen = 0;
    std::uint32_t block_spalten = 0;
    float zellseite = 0; // max(block_zeilen, block_spalten) x symbolgroesse
    ImU32 hintergrund = 0;
    Pinsel klein; // the squares of an empty cell
    Pinsel gross; // the one square of a filled cell

    // The square the board's keyboard focus is on or comes back to (the window's last focused
    // item), and whether it was missing from the frame before: then a cell that filled or emptied
    // since hands it on to the square that took its place.
    ImGuiID gemerkt = 0;
    bool gemerkt_suchen = false;

    static Malen fuer(const Brett& brett);
};

// What the cells find while they are painted, for the board to act on after the last cell.
struct Gefunden
{
    bool gemerkt_gesehen = false; // the remembered square was laid out
    // The focused square, whose frame is painted after the last cell, over every line.
    std::optional<KnopfAntwort> fokus;
};

// Lays out and paints the whole board at the current cursor position of the board's scroll area.
void zeichne_spielfeld(const Brett& brett);
// The size the board takes in its scroll area, its frame included: known before it is drawn.
ImVec2 spielfeld_groesse(const Brett& brett);

struct SudokuZelle
{
    // Fill, content, outline and box lines (or the cover) of one cell, top left corner at ecke.
    static void zeichne(const Malen& malen, Gefunden& gefunden, std::uint32_t zeile, std::uint32_t spalte,
                        ImVec2 ecke);
    // A filled cell: one large symbol that empties the cell on a click. An empty cell: the grid.
    // Returns the answer of the square under the pointer (unter_zeiger false when none is).
    static KnopfAntwort zeichne_inhalt(const Malen& malen, Gefunden& gefunden, std::uint32_t wert,
                                       std::uint32_t zeile, std::uint32_t spalte, ImVec2 ecke);
    // The grid of small squares of an empty cell, n rows of m (the cell is max(n, m) squares
    // wide and high).
    static KnopfAntwort zeichne_kandidaten(const Malen& malen, Gefunden& gefunden, std::uint32_t zeile,
                                           std::uint32_t spalte, ImVec2 ecke);
};
