// The board: its frame, every cell's fill, outline and box lines, and the cell widget,
// the only way symbols are entered and removed. Everything is laid out and painted anew
// each frame from the modelviews; a click goes straight to the game as a command.
#pragma once

#include "modelview/sudokulayout_modelview.h"
#include "modelview/sudokuspiel_modelview.h"
#include "view/schriften.h"
#include "view/zeigerzone.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>

// Display characters by symbol number; 0 is the empty square.
inline constexpr std::array<char, 17> SYMBOLE = {' ', '1', '2', '3', '4', '5', '6', '7', '8',
                                                 '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G'};

// Cell outlines, box lines and the cover of cells in no box.
inline constexpr Farbe GITTERFARBE{139, 0, 0, 255};

inline constexpr float LINIENBREITE = 2.0f; // outlines, box lines and the board frame

// The frame of the square with the keyboard focus: the theme's colour for it, opaque, so that it
// reads the same over the fill and over the dark red lines.
ImU32 fokusfarbe();

// A symbol's text is this much of its square's side high.
inline constexpr float SCHRIFTANTEIL = 0.8f;

// The side of a cell: max(block_zeilen, block_spalten) symbol squares. The maximum is taken on
// the counts, before the multiplication.
float zellseite(std::uint32_t block_zeilen, std::uint32_t block_spalten, float symbolgroesse);

// The toolkit's answer for one symbol square.
struct KnopfAntwort
{
    bool geklickt = false;
    bool unter_zeiger = false;
    bool fokus = false; // has the keyboard focus, and the keyboard is in use
    ImVec2 min;
    ImVec2 max;
};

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

// One frame of the board: its inputs and what is read once for all cells.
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
    // Found while painting: whether the remembered square was laid out, and the focused square,
    // whose frame is painted after the last cell, over every line.
    mutable bool gemerkt_gesehen = false;
    mutable std::optional<KnopfAntwort> fokus;

    static Malen fuer(const Brett& brett);
};

// Lays out and paints the whole board at the current cursor position.
void zeichne_spielfeld(const Brett& brett);

// Reserves a square of the pinsel's side with its top left corner at min, under the id given,
// paints it with the symbol centred in it, and returns whether it was clicked or is under the
// pointer. Its fill is left to the cell where the pinsel says so.
KnopfAntwort symbol_knopf(const Pinsel& pinsel, std::uint32_t symbol, ImGuiID id, ImVec2 min);

struct SudokuZelle
{
    // Fill, content, outline and box lines (or the cover) of one cell, top left corner at ecke.
    static void zeichne(const Malen& malen, std::uint32_t zeile, std::uint32_t spalte, ImVec2 ecke);
    // A filled cell: one large symbol that empties the cell on a click. An empty cell: the grid.
    // Returns the answer of the square under the pointer (unter_zeiger false when none is).
    static KnopfAntwort zeichne_inhalt(const Malen& malen, std::uint32_t wert, std::uint32_t zeile,
                                       std::uint32_t spalte, ImVec2 ecke);
    // The grid of small squares of an empty cell, n rows of m (the cell is max(n, m) squares
    // wide and high).
    static KnopfAntwort zeichne_kandidaten(const Malen& malen, std::uint32_t zeile, std::uint32_t spalte,
                                           ImVec2 ecke);
};
