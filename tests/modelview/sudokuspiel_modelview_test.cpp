/*
 * Exercises the game model through its public calls: starting a board of a given type, entering
 * and clearing values, asking for candidates and frames, and solving. Each test begins with neu(),
 * which gives an empty 9x9 board, and switches type where it needs another one. Two helpers read
 * the whole board, one as a grid of values that can be compared in a single step, the other
 * checking the candidates of each cell. Zero means an empty cell, a symbol not on offer, or a
 * position outside the board.
 */
#include "modelview/sudokuspiel_modelview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Raster = std::vector<std::vector<std::uint32_t>>;

// The grid is sized from the model's own dimensions, so comparing it with an expected grid checks
// the board size too. It is a snapshot: later changes to the model don't reach it.
Raster werte_von(const SudokuSpielModelview& mv)
{
    Raster werte(mv.zeilen(), std::vector<std::uint32_t>(mv.spalten(), 0));
    for (std::size_t r = 0; r < werte.size(); ++r)
    {
        for (std::size_t c = 0; c < werte[r].size(); ++c)
        {
            werte[r][c] = mv.wert(r, c);
        }
    }
    return werte;
}

// Every cell offers exactly the symbols 1..n, and nothing for the indices n..31.
void erwarte_alle_kandidaten(const SudokuSpielModelview& mv, std::uint32_t n)
{
    for (std::size_t r = 0; r < mv.zeilen(); ++r)
    {
        for (std::size_t c = 0; c < mv.spalten(); ++c)
        {
            for (std::uint32_t k = 0; k < 32; ++k)
            {
                // The answer is the symbol, one above its index: with n = 9, index 8 gives 9 and
                // index 9 gives 0. The indices stop at 31 because they repeat modulo 32. A failed
                // ASSERT leaves only this helper; the calling test goes on.
                ASSERT_EQ(mv.kandidat(r, c, k), k < n ? k + 1 : 0u)
                    << "cell " << r << "," << c << " index " << k;
            }
        }
    }
}

TEST(SpielModelview, StartetMitLeeremDreiMalDrei)
{
    const auto mv = SudokuSpielModelview::neu();
    EXPECT_EQ(mv.spiel_typ(), SpielTyp::Typ3x3);
    EXPECT_EQ(mv.zeilen(), 9u);
    EXPECT_EQ(mv.spalten(), 9u);
    EXPECT_EQ(mv.block_zeilen(), 3u);
    EXPECT_EQ(mv.block_spalten(), 3u);
    EXPECT_EQ(werte_von(mv), Raster(9, std::vector<std::uint32_t>(9, 0)));
    erwarte_alle_kandidaten(mv, 9);
    EXPECT_EQ(mv.rahmen(0, 0), RahmenPosition::ObenLinks);
    // Pins the number behind the enumerator as well, so reordering RahmenPosition would fail here.
    EXPECT_EQ(static_cast<int>(mv.rahmen(0, 0)), 7);
    EXPECT_EQ(mv.rahmen(4, 4), RahmenPosition::Innen);
}

struct TypWechsel
{
    std::string name;
    SpielTyp typ;
    SpielTyp erwarteter_typ;
    std::uint32_t groesse;
    std::uint32_t block_zeilen;
    std::uint32_t block_spalten;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypWechsel.
void PrintTo(const TypWechsel& f, std::ostream* os)
{
    *os << f.name;
}

class NeuesSpiel : public ::testing::TestWithParam<TypWechsel>
{
};

TEST_P(NeuesSpiel, ErsetztDasSpielDurchEinLeeresBrett)
{
    const auto& f = GetParam();
    auto mv = SudokuSpielModelview::neu();
    // These cells and values fit even the 4x4 board, so anything carried over would show for each
    // type. Without them the Typ3x3 case would pass even if neues_spiel did nothing.
    mv.setze_wert(0, 0, 1);
    mv.setze_wert(1, 1, 2);
    mv.setze_wert(3, 3, 4);

    mv.neues_spiel(f.typ);
    EXPECT_EQ(mv.spiel_typ(), f.erwarteter_typ);
    EXPECT_EQ(mv.zeilen(), f.groesse);
    EXPECT_EQ(mv.spalten(), f.groesse);
    EXPECT_EQ(mv.block_zeilen(), f.block_zeilen);
    EXPECT_EQ(mv.block_spalten(), f.block_spalten);
    EXPECT_EQ(werte_von(mv), Raster(f.groesse, std::vector<std::uint32_t>(f.groesse, 0)));
    // The number of symbols comes from the block, not from the board's side: Typ5x9 has 21 rows
    // but 3 * 3 = 9 symbols, Typ3x2 has 3 * 2 = 6.
    erwarte_alle_kandidaten(mv, f.block_zeilen * f.block_spalten);
}

// The last two rows pass the raw values 6 and 255, which must end up as a Typ2x2 game, in the
// reported type as well as in the size. The names become part of the test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    AlleTypen, NeuesSpiel,
    ::testing::Values(TypWechsel{"Typ2x2", SpielTyp::Typ2x2, SpielTyp::Typ2x2, 4, 2, 2},
                      TypWechsel{"Typ3x2", SpielTyp::Typ3x2, SpielTyp::Typ3x2, 6, 3, 2},
                      TypWechsel{"Typ2x3", SpielTyp::Typ2x3, SpielTyp::Typ2x3, 6, 2, 3},
                      TypWechsel{"Typ3x3", SpielTyp::Typ3x3, SpielTyp::Typ3x3, 9, 3, 3},
                      TypWechsel{"Typ4x4", SpielTyp::Typ4x4, SpielTyp::Typ4x4, 16, 4, 4},
                      TypWechsel{"Typ5x9", SpielTyp::Typ5x9, SpielTyp::Typ5x9, 21, 3, 3},
                      TypWechsel{"Byte6", static_cast<SpielTyp>(6), SpielTyp::Typ2x2, 4, 2, 2},
                      TypWechsel{"Byte255", static_cast<SpielTyp>(255), SpielTyp::Typ2x2, 4, 2, 2}),
    [](const auto& fall) { return fall.param.name; });

TEST(SpielModelview, FuenfMalNeunHatZellenOhneRahmen)
{
    auto mv = SudokuSpielModelview::neu();
    mv.neues_spiel(SpielTyp::Typ5x9);
    // On the 21x21 board some cells belong to no block, such as (10, 0) and (0, 9). Where there
    // are blocks they start at multiples of 3: (6, 6) opens one, and (20, 20) closes one, as 20 %
    // 3 = 2. Row 21 is the first past the end.
    EXPECT_EQ(mv.rahmen(10, 0), RahmenPosition::Keine);
    EXPECT_EQ(mv.rahmen(0, 9), RahmenPosition::Keine);
    EXPECT_EQ(mv.rahmen(6, 6), RahmenPosition::ObenLinks);
    EXPECT_EQ(mv.rahmen(20, 20), RahmenPosition::UntenRechts);
    EXPECT_EQ(mv.wert(21, 0), 0u);
}

// Positions outside the board, including ones whose lower 32 bits point into it, so a
// query or command that narrowed the index before checking would hit cell (0,0) or (1,1).
TEST(SpielModelview, AusserhalbDesBrettsAntwortetNullUndAendertNichts)
{
    constexpr std::size_t MAX = std::numeric_limits<std::size_t>::max();
    // Needs a std::size_t wider than 32 bits; with a narrower one the shift isn't a constant
    // expression and the test doesn't compile.
    constexpr std::size_t HOCH = std::size_t{1} << 32;
    struct Fall
    {
        std::size_t zeile;
        std::size_t spalte;
    };
    auto mv = SudokuSpielModelview::neu();
    // Filled cells make a wrong hit visible: a narrowed query would answer 5 or 6 instead of 0.
    mv.setze_wert(0, 0, 5);
    mv.setze_wert(1, 1, 6);
    const auto werte = werte_von(mv);

    for (const auto& f : {Fall{9, 0}, Fall{0, 9}, Fall{9, 9}, Fall{HOCH, 0}, Fall{0, HOCH},
                          Fall{HOCH + 1, HOCH + 1}, Fall{MAX, MAX}})
    {
        SCOPED_TRACE(::testing::Message() << "position " << f.zeile << "," << f.spalte);
        EXPECT_EQ(mv.wert(f.zeile, f.spalte), 0u);
        EXPECT_EQ(mv.rahmen(f.zeile, f.spalte), RahmenPosition::Keine);
        for (std::uint32_t k = 0; k < 9; ++k)
        {
            EXPECT_EQ(mv.kandidat(f.zeile, f.spalte, k), 0u) << "index " << k;
        }
        mv.setze_wert(f.zeile, f.spalte, 7);
        // Clearing must be ignored like entering. If it landed on (0,0) or (1,1), the 5 or 6 would
        // be gone from the snapshot comparison below.
        mv.setze_wert(f.zeile, f.spalte, 0);
        EXPECT_EQ(werte_von(mv), werte);
        EXPECT_EQ(mv.kandidat(0, 1, 6), 7u) << "7 was removed from a neighbour of (0,0)";
        EXPECT_EQ(mv.kandidat(2, 2, 6), 7u) << "7 was removed from a neighbour of (1,1)";
    }
}

TEST(SpielModelview, KandidatNimmtDenIndexModuloZweiunddreissig)
{
    struct Fall
    {
        std::uint32_t index;
        std::uint32_t neu;        // on an empty board
        std::uint32_t nach_fuenf; // after 5 was entered at (0,1)
    };
    auto mv = SudokuSpielModelview::neu();
    // Only the lookup wraps; the answer is the full index plus one. Index 36 looks up 36 % 32 = 4,
    // symbol 5, so it gives 37 on an empty board and 0 once 5 is taken. Index 41 looks up 9,
    // beyond the nine symbols, and gives 0 both times.
    const std::vector<Fall> faelle = {
        {4, 5, 0},    {0, 1, 1},   {8, 9, 9},    {9, 0, 0},  {31, 0, 0},
        {32, 33, 33}, {36, 37, 0}, {40, 41, 41}, {41, 0, 0},
    };
    for (const auto& f : faelle)
    {
        EXPECT_EQ(mv.kandidat(0, 0, f.index), f.neu) << "index " << f.index;
    }
    mv.setze_wert(0, 1, 5);
    for (const auto& f : faelle)
    {
        EXPECT_EQ(mv.kandidat(0, 0, f.index), f.nach_fuenf) << "index " << f.index;
    }
}

TEST(SpielModelview, SetzeWertUndLoeschen)
{
    auto mv = SudokuSpielModelview::neu();
    mv.setze_wert(8, 8, 3);
    EXPECT_EQ(mv.wert(8, 8), 3u);
    // Index 2 stands for symbol 3, which the entry at (8, 8) takes from the rest of row 8.
    // Clearing the cell must give it back, as the last check shows.
    EXPECT_EQ(mv.kandidat(8, 0, 2), 0u);
    EXPECT_EQ(mv.kandidat(8, 8, 0), 0u) << "a filled cell offers nothing until a clearing";
    mv.setze_wert(8, 8, 0);
    EXPECT_EQ(mv.wert(8, 8), 0u);
    EXPECT_EQ(mv.kandidat(8, 0, 2), 3u);
}

TEST(SpielModelview, KopieTeiltDasSpiel)
{
    auto mv = SudokuSpielModelview::neu();
    auto kopie = mv;
    // Starting a new game through one copy must replace the game for both, not detach the copy.
    // The value 16 in the last cell exists only on the larger board.
    kopie.neues_spiel(SpielTyp::Typ4x4);
    kopie.setze_wert(15, 15, 16);
    EXPECT_EQ(mv.spiel_typ(), SpielTyp::Typ4x4);
    EXPECT_EQ(mv.wert(15, 15), 16u);
}

TEST(SpielModelviewLoesen, NeuesBrettBleibtLeer)
{
    auto mv = SudokuSpielModelview::neu();
    mv.loesen();
    // An empty board has many solutions and no forced cell, so solving must not pick one by
    // guessing.
    EXPECT_EQ(werte_von(mv), Raster(9, std::vector<std::uint32_t>(9, 0)));
    erwarte_alle_kandidaten(mv, 9);
}

TEST(SpielModelviewLoesen, ZweiMalZweiBeispielUndZweitesLoesenAendertNichts)
{
    auto mv = SudokuSpielModelview::neu();
    mv.neues_spiel(SpielTyp::Typ2x2);
    mv.setze_wert(1, 2, 1);
    mv.setze_wert(2, 1, 1);
    mv.loesen();
    // The given 1s block row 1 and column 1 in the top left box, leaving (0, 0), and row 2 and
    // column 2 in the bottom right box, leaving (3, 3). Nothing fixes 2, 3 or 4, so those cells
    // stay 0.
    const Raster erwartet = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(werte_von(mv), erwartet);
    mv.loesen();
    EXPECT_EQ(werte_von(mv), erwartet);
}

// A "3x2" puzzle that takes several steps and both rules.
TEST(SpielModelviewLoesen, RaetselWirdVollstaendigGeloest)
{
    const std::vector<std::string> puzzle = {".1.4..", ".2...6", "..1...", "...13.", "2.6...", "......"};
    auto mv = SudokuSpielModelview::neu();
    mv.neues_spiel(SpielTyp::Typ3x2);
    for (std::size_t r = 0; r < 6; ++r)
    {
        for (std::size_t c = 0; c < 6; ++c)
        {
            if (puzzle[r][c] != '.')
            {
                mv.setze_wert(r, c, static_cast<std::uint32_t>(puzzle[r][c] - '0'));
            }
        }
    }
    mv.loesen();

    const auto werte = werte_von(mv);
    for (std::size_t r = 0; r < 6; ++r)
    {
        for (std::size_t c = 0; c < 6; ++c)
        {
            if (puzzle[r][c] != '.')
            {
                // The givens must survive; otherwise some other valid grid would pass the group
                // checks below.
                EXPECT_EQ(werte[r][c], static_cast<std::uint32_t>(puzzle[r][c] - '0')) << r << "," << c;
            }
        }
    }
    // Every row, column and 3x2 box holds 1..6.
    const std::vector<std::uint32_t> alle = {1, 2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < 6; ++i)
    {
        std::vector<std::uint32_t> zeile;
        std::vector<std::uint32_t> spalte;
        std::vector<std::uint32_t> box;
        for (std::size_t k = 0; k < 6; ++k)
        {
            zeile.push_back(werte[i][k]);
            spalte.push_back(werte[k][i]);
            // Boxes are 3 rows by 2 columns, three side by side: i / 3 picks the band, i % 3 the
            // box in it, and k walks its cells. For i = 4 this covers rows 3 to 5 and columns 2 to
            // 3; k = 5 is cell (5, 3).
            box.push_back(werte[(i / 3) * 3 + k / 2][(i % 3) * 2 + k % 2]);
        }
        for (auto* gruppe : {&zeile, &spalte, &box})
        {
            // Once sorted, a group equals 1..6 only if each symbol occurs exactly once, so an
            // unsolved 0 or a duplicate fails.
            std::sort(gruppe->begin(), gruppe->end());
            EXPECT_EQ(*gruppe, alle) << "group " << i;
        }
    }
}

} // namespace
