/*
 * Builds the fixed geometry of the six boards as plain values and translates between a type and
 * its label. Each definition starts in neu, which makes the candidate mask and the box groups;
 * mit_zeile and mit_spalte then append line groups, so boxes always come first in gruppen.
 * klassisch covers the five square boards with one recipe, while the board of overlapping grids
 * has its own table of boxes. Nothing is cached: a lookup by type builds all six definitions and
 * hands out one.
 */
#include "model/sudoku_spiel_definition.h"

#include <array>
#include <utility>

namespace
{

// Indexed by the enumeration's value, in both directions: bezeichnung reads entry 1 for Typ3x2,
// and aus_bezeichnung casts the index back. Reordering the entries or the enumeration alone would
// swap labels.
constexpr std::array<std::string_view, 6> BEZEICHNUNGEN = {"2x2", "3x2", "2x3", "3x3", "4x4", "5x9"};

// Origins run row by row: a 6x6 board with boxes 2 high and 3 wide gives (0,0), (0,3), (2,0),
// (2,3), (4,0), (4,3). The box sides must be above 0, or the loops never advance, and must divide
// the board's sides, or the last boxes reach past the edge.
std::vector<ZellPosition> raster(std::uint32_t zeilen, std::uint32_t spalten, std::uint32_t block_zeilen,
                                 std::uint32_t block_spalten)
{
    std::vector<ZellPosition> urspruenge;
    for (std::uint32_t r = 0; r < zeilen; r += block_zeilen)
    {
        for (std::uint32_t c = 0; c < spalten; c += block_spalten)
        {
            urspruenge.push_back({r, c});
        }
    }
    return urspruenge;
}

// Boxes, then every whole row, then every whole column.
SudokuSpielDefinition klassisch(SpielTyp typ, std::uint32_t groesse, std::uint32_t block_zeilen,
                                std::uint32_t block_spalten)
{
    // groesse must equal block_zeilen * block_spalten, so that a row has as many cells as there
    // are symbols. The 9x9 board ends up with 9 boxes, 9 rows and 9 columns, 27 groups.
    auto definition = SudokuSpielDefinition::neu(typ, groesse, groesse, block_zeilen, block_spalten,
                                                 raster(groesse, groesse, block_zeilen, block_spalten));
    for (std::uint32_t r = 0; r < groesse; ++r)
    {
        definition = std::move(definition).mit_zeile(r, 0, groesse);
    }
    for (std::uint32_t c = 0; c < groesse; ++c)
    {
        definition = std::move(definition).mit_spalte(0, c, groesse);
    }
    return definition;
}

// Rows and columns are added per grid as segments of 9 cells, never across the whole board, so two
// grids side by side do not restrict each other. That makes 41 boxes plus 5 * 18 segments, 131
// groups. A cell in a shared corner box is in five of them: its box once, and a row and a column
// of each of the two grids.
SudokuSpielDefinition fuenf_mal_neun()
{
    // The 41 boxes of the five grids, row by row; the four corner boxes the centre grid
    // shares with the outer grids are listed once.
    std::vector<ZellPosition> boxen = {
        {0, 0},   {0, 3},   {0, 6},   {0, 12},  {0, 15},  {0, 18},  {3, 0},   {3, 3},   {3, 6},
        {3, 12},  {3, 15},  {3, 18},  {6, 0},   {6, 3},   {6, 6},   {6, 9},   {6, 12},  {6, 15},
        {6, 18},  {9, 6},   {9, 9},   {9, 12},  {12, 0},  {12, 3},  {12, 6},  {12, 9},  {12, 12},
        {12, 15}, {12, 18}, {15, 0},  {15, 3},  {15, 6},  {15, 12}, {15, 15}, {15, 18}, {18, 0},
        {18, 3},  {18, 6},  {18, 12}, {18, 15}, {18, 18},
    };
    auto definition = SudokuSpielDefinition::neu(SpielTyp::Typ5x9, 21, 21, 3, 3, std::move(boxen));
    // Top left, bottom left, top right, bottom right, centre.
    constexpr std::array<ZellPosition, 5> GITTER = {{{0, 0}, {12, 0}, {0, 12}, {12, 12}, {6, 6}}};
    for (const auto& gitter : GITTER)
    {
        for (std::uint32_t i = 0; i < 9; ++i)
        {
            definition = std::move(definition).mit_zeile(gitter.zeile + i, gitter.spalte, 9);
        }
        for (std::uint32_t i = 0; i < 9; ++i)
        {
            definition = std::move(definition).mit_spalte(gitter.zeile, gitter.spalte + i, 9);
        }
    }
    return definition;
}

} // namespace

std::string_view bezeichnung(SpielTyp typ)
{
    const auto index = static_cast<std::size_t>(typ);
    return index < BEZEICHNUNGEN.size() ? BEZEICHNUNGEN[index] : BEZEICHNUNGEN[0];
}

std::optional<SpielTyp> aus_bezeichnung(std::string_view text)
{
    for (std::size_t i = 0; i < BEZEICHNUNGEN.size(); ++i)
    {
        if (text == BEZEICHNUNGEN[i])
        {
            return static_cast<SpielTyp>(i);
        }
    }
    return std::nullopt;
}

SudokuSpielDefinition SudokuSpielDefinition::neu(SpielTyp spiel_typ, std::uint32_t zeilen,
                                                 std::uint32_t spalten, std::uint32_t block_zeilen,
                                                 std::uint32_t block_spalten,
                                                 std::vector<ZellPosition> block_urspruenge)
{
    SudokuSpielDefinition definition;
    definition.spiel_typ = spiel_typ;
    definition.zeilen = zeilen;
    definition.spalten = spalten;
    definition.block_zeilen = block_zeilen;
    definition.block_spalten = block_spalten;
    const std::uint32_t n = block_zeilen * block_spalten;
    // One low bit per symbol: n = 9 gives 0x1FF, n = 16 gives 0xFFFF. Shifting a 32-bit value by
    // 32 or more is undefined, hence the separate case.
    definition.alle_kandidaten = n >= 32 ? ~0u : ~(~0u << n);
    for (const auto& ursprung : block_urspruenge)
    {
        Gruppe box;
        for (std::uint32_t i = 0; i < block_zeilen; ++i)
        {
            for (std::uint32_t k = 0; k < block_spalten; ++k)
            {
                box.push_back({ursprung.zeile + i, ursprung.spalte + k});
            }
        }
        definition.gruppen.push_back(std::move(box));
    }
    // Moved only now, because the loop above still reads the origins.
    definition.block_urspruenge = std::move(block_urspruenge);
    return definition;
}

// Callable on an rvalue only: the object is emptied into the result, so a caller has to assign the
// result back, as klassisch does. In this way the long chain for the 5x9 board moves its group
// list along instead of copying it at each step.
SudokuSpielDefinition SudokuSpielDefinition::mit_zeile(std::uint32_t zeile, std::uint32_t erste_spalte,
                                                       std::uint32_t laenge) &&
{
    Gruppe segment;
    for (std::uint32_t k = 0; k < laenge; ++k)
    {
        segment.push_back({zeile, erste_spalte + k});
    }
    gruppen.push_back(std::move(segment));
    return std::move(*this);
}

SudokuSpielDefinition SudokuSpielDefinition::mit_spalte(std::uint32_t erste_zeile, std::uint32_t spalte,
                                                        std::uint32_t laenge) &&
{
    Gruppe segment;
    for (std::uint32_t i = 0; i < laenge; ++i)
    {
        segment.push_back({erste_zeile + i, spalte});
    }
    gruppen.push_back(std::move(segment));
    return std::move(*this);
}

// The order differs from the enumeration: index 1 holds Typ2x3, whose value is 2. A type must
// therefore be looked up by its spiel_typ, not used as an index.
std::vector<SudokuSpielDefinition> alle_definitionen()
{
    std::vector<SudokuSpielDefinition> definitionen;
    definitionen.push_back(klassisch(SpielTyp::Typ2x2, 4, 2, 2));
    definitionen.push_back(klassisch(SpielTyp::Typ2x3, 6, 2, 3));
    definitionen.push_back(klassisch(SpielTyp::Typ3x2, 6, 3, 2));
    definitionen.push_back(klassisch(SpielTyp::Typ3x3, 9, 3, 3));
    definitionen.push_back(klassisch(SpielTyp::Typ4x4, 16, 4, 4));
    definitionen.push_back(fuenf_mal_neun());
    return definitionen;
}

SudokuSpielDefinition SudokuSpielDefinition::fuer_typ(SpielTyp spiel_typ)
{
    // The underlying type is unsigned, so the upper bound is the only check needed; a byte of 9
    // becomes Typ2x2.
    const auto gesucht = static_cast<std::uint8_t>(spiel_typ) <= static_cast<std::uint8_t>(SpielTyp::Typ5x9)
                             ? spiel_typ
                             : SpielTyp::Typ2x2;
    for (auto& definition : alle_definitionen())
    {
        if (definition.spiel_typ == gesucht)
        {
            // definition refers to an element of the temporary list, which lives until the loop
            // ends; without the move, all its groups would be copied.
            return std::move(definition);
        }
    }
    return klassisch(SpielTyp::Typ2x2, 4, 2, 2); // unreachable: every type is built above
}
