// The six game types and, for each, the geometry of its board and the groups of cells
// whose symbols must all differ. Plain data, built from fixed tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class SpielTyp : std::uint8_t
{
    Typ2x2 = 0,
    Typ3x2 = 1, // boxes 3 rows high, 2 columns wide
    Typ2x3 = 2, // boxes 2 rows high, 3 columns wide
    Typ3x3 = 3, // the classic board, the type at start-up
    Typ4x4 = 4,
    Typ5x9 = 5, // five overlapping 9x9 grids on a 21x21 board
};

// The label of a type ("2x2" ... "5x9"); a byte outside the enumeration gives "2x2".
std::string_view bezeichnung(SpielTyp typ);

// The inverse of bezeichnung: exactly one of the six labels, byte for byte, or no type.
std::optional<SpielTyp> aus_bezeichnung(std::string_view text);

struct ZellPosition
{
    std::uint32_t zeile = 0;  // row, 0 = top
    std::uint32_t spalte = 0; // column, 0 = left

    friend bool operator==(const ZellPosition&, const ZellPosition&) = default;
};

// Cells whose symbols must all differ: a box, a row segment or a column segment.
using Gruppe = std::vector<ZellPosition>;

struct SudokuSpielDefinition
{
    SpielTyp spiel_typ = SpielTyp::Typ2x2;
    std::uint32_t zeilen = 0;
    std::uint32_t spalten = 0;
    std::uint32_t block_zeilen = 0;
    std::uint32_t block_spalten = 0;
    // Bit k stands for symbol k+1; the lowest block_zeilen * block_spalten bits are set.
    std::uint32_t alle_kandidaten = 0;
    std::vector<ZellPosition> block_urspruenge; // top-left cell of every box
    std::vector<Gruppe> gruppen;                // boxes first, then row and column segments

    // One box group per origin, in origin order.
    static SudokuSpielDefinition neu(SpielTyp spiel_typ, std::uint32_t zeilen, std::uint32_t spalten,
                                     std::uint32_t block_zeilen, std::uint32_t block_spalten,
                                     std::vector<ZellPosition> block_urspruenge);

    // Appends a row segment of laenge cells, left to right.
    SudokuSpielDefinition mit_zeile(std::uint32_t zeile, std::uint32_t erste_spalte, std::uint32_t laenge) &&;
    // Appends a column segment of laenge cells, top to bottom.
    SudokuSpielDefinition mit_spalte(std::uint32_t erste_zeile, std::uint32_t spalte,
                                     std::uint32_t laenge) &&;

    // A freshly built definition; a type byte outside 0-5 yields the "2x2" definition.
    static SudokuSpielDefinition fuer_typ(SpielTyp spiel_typ);
};

// All six definitions in the order 2x2, 2x3, 3x2, 3x3, 4x4, 5x9.
std::vector<SudokuSpielDefinition> alle_definitionen();
