/*
 * Drives the solving passes of a SudokuSpielfeld and checks what they fill in, from empty boards
 * through boards with a gap to whole puzzles. Puzzles travel as Raster values, where 0 means
 * empty, into a board through eintragen; loese then repeats loese_schritt until it reports no
 * change. The result is compared with a known solution or judged by vollstaendig_gueltig. Where
 * one pass is tested alone, it works on a copy, so the original board still has its gaps for the
 * combined run. The last tests cover filled cells that carry candidates again after a clearing and
 * must not be overwritten.
 */
#include "model/sudoku_spielfeld.h"

#include "feld_hilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// '.' is an empty cell, '1'-'9' and 'A'-'G' are the symbols 1 to 16.
Raster raster_aus(const std::vector<std::string>& zeilen)
{
    Raster raster;
    for (const auto& zeile : zeilen)
    {
        auto& reihe = raster.emplace_back();
        for (const char z : zeile)
        {
            // '.' has to be tested first: its character code lies below '0', so it would also
            // satisfy z <= '9' and the subtraction would wrap to a huge number. For letters, 'A'
            // gives 10 and 'G' gives 16.
            reihe.push_back(z == '.'   ? 0u
                            : z <= '9' ? static_cast<std::uint32_t>(z - '0')
                                       : static_cast<std::uint32_t>(z - 'A' + 10));
        }
    }
    return raster;
}

void loese(SudokuSpielfeld& feld)
{
    // Ends only because loese_schritt returns false once it changes nothing. A step that kept
    // reporting true on a finished or stuck board would hang the tests here, which is why several
    // tests expect false from one more step.
    while (feld.loese_schritt())
    {
    }
}

// Every group holds each symbol exactly once and every cell in no group is empty.
::testing::AssertionResult vollstaendig_gueltig(const SudokuSpielfeld& feld)
{
    const auto& d = feld.definition;
    // The reference is the sorted list 1 to N with N taken from the box size, for example 1 to 6
    // for boxes of 3 by 2 cells.
    std::vector<std::uint32_t> alle(d.block_zeilen * d.block_spalten);
    std::iota(alle.begin(), alle.end(), 1u);
    for (std::size_t i = 0; i < d.gruppen.size(); ++i)
    {
        std::vector<std::uint32_t> werte;
        for (const auto& p : d.gruppen[i])
        {
            werte.push_back(feld.zellen[p.zeile][p.spalte].wert);
        }
        // After sorting, one comparison catches empty cells, duplicates, symbols above N and
        // groups of the wrong size: 2,1,4,2 becomes 1,2,2,4 and differs from 1,2,3,4.
        std::sort(werte.begin(), werte.end());
        if (werte != alle)
        {
            return ::testing::AssertionFailure() << "group " << i << " does not hold every symbol once";
        }
    }
    // The loop over the groups cannot see cells that belong to none of them, so these are checked
    // separately. That matters on "5x9", which has such cells.
    const auto bedeckt = in_einer_gruppe(d);
    for (std::uint32_t r = 0; r < d.zeilen; ++r)
    {
        for (std::uint32_t c = 0; c < d.spalten; ++c)
        {
            if (!bedeckt[r][c] && feld.zellen[r][c].wert != 0)
            {
                return ::testing::AssertionFailure() << "cell " << r << "," << c << " in no group was filled";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Loesen, LeeresBrettBleibtLeer)
{
    for (const auto& t : alle_typen())
    {
        SCOPED_TRACE(t.name);
        auto feld = feld_fuer(t.typ);
        // With nothing entered, a cell still has all N candidates and a symbol has N possible
        // places in a group. N is at least 4, so neither pass finds a single one, and all three
        // calls can share one board.
        EXPECT_FALSE(feld.setze_einzige_kandidaten());
        EXPECT_FALSE(feld.setze_einzige_plaetze());
        EXPECT_FALSE(feld.loese_schritt());
        const auto& d = feld.definition;
        EXPECT_EQ(feld.werte(), Raster(d.zeilen, std::vector<std::uint32_t>(d.spalten, 0)));
    }
}

TEST(Loesen, EinzigeLeereZelleFuelltDerKandidatenPass)
{
    auto feld = feld_fuer(SpielTyp::Typ3x3);
    const auto voll = volles_gitter(feld.definition);
    auto puzzle = voll;
    // Row 4 still holds the other eight symbols, so the candidate set of (4,7) shrinks to the one
    // missing symbol.
    puzzle[4][7] = 0;
    eintragen(feld, puzzle);

    // The copy shows that the candidate pass is enough by itself; feld keeps its gap for the
    // combined step below.
    auto nur_kandidaten = feld;
    EXPECT_TRUE(nur_kandidaten.setze_einzige_kandidaten());
    EXPECT_EQ(nur_kandidaten.werte(), voll);

    EXPECT_TRUE(feld.loese_schritt());
    EXPECT_EQ(feld.werte(), voll);
    EXPECT_FALSE(feld.loese_schritt());
    EXPECT_EQ(feld.werte(), voll);
}

TEST(Loesen, ZweiMalZweiEinzigePlaetzeInDenBoxen)
{
    auto feld = feld_fuer(SpielTyp::Typ2x2);
    feld.setze_wert(1, 2, 1);
    feld.setze_wert(2, 1, 1);

    // The two entries only take symbol 1 away from other cells, so the empty cells keep at least
    // three candidates. For places it is different: in the top-left box, (1,2) blocks row 1 and
    // (2,1) blocks column 1, which leaves (0,0) for the 1. In the bottom-right box, row 2 and
    // column 2 are blocked in the same way, which leaves (3,3).
    EXPECT_FALSE(feld.setze_einzige_kandidaten());
    EXPECT_TRUE(feld.setze_einzige_plaetze());
    const Raster erwartet = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(feld.werte(), erwartet);
    // Four 1s are now placed and the other twelve cells still offer 2, 3 and 4, so neither pass
    // can go on.
    EXPECT_FALSE(feld.loese_schritt());
    EXPECT_EQ(feld.werte(), erwartet);
}

class LeereBox : public ::testing::TestWithParam<BenannterTyp>
{
};

// A solution with one box emptied comes back whole, whichever box it is; on "5x9" this
// includes the four boxes two grids share.
TEST_P(LeereBox, WirdVollstaendigGeloest)
{
    const auto definition = SudokuSpielDefinition::fuer_typ(GetParam().typ);
    const auto voll = volles_gitter(definition);
    for (const auto& u : definition.block_urspruenge)
    {
        SCOPED_TRACE(::testing::Message() << "box at " << u.zeile << "," << u.spalte);
        auto puzzle = voll;
        for (std::uint32_t i = 0; i < definition.block_zeilen; ++i)
        {
            for (std::uint32_t k = 0; k < definition.block_spalten; ++k)
            {
                puzzle[u.zeile + i][u.spalte + k] = 0;
            }
        }
        // A new board for each box keeps candidates removed in one round from affecting the next.
        auto feld = SudokuSpielfeld::neu(definition);
        eintragen(feld, puzzle);
        loese(feld);
        EXPECT_EQ(feld.werte(), voll);
        EXPECT_FALSE(feld.loese_schritt()) << "a solved board changed";
    }
}

INSTANTIATE_TEST_SUITE_P(AlleTypen, LeereBox, ::testing::ValuesIn(alle_typen()),
                         [](const auto& fall) { return fall.param.name; });

struct RaetselFall
{
    std::string name;
    SpielTyp typ;
    std::vector<std::string> zeilen;
};

// googletest finds this overload through the namespace of RaetselFall and prints the name in
// messages instead of the object's raw bytes.
void PrintTo(const RaetselFall& f, std::ostream* os)
{
    *os << f.name;
}

class Raetsel : public ::testing::TestWithParam<RaetselFall>
{
};

// Puzzles that single candidates alone cannot finish but both passes together can.
TEST_P(Raetsel, BeidePaesseLoesenVollstaendig)
{
    const auto puzzle = raster_aus(GetParam().zeilen);
    auto feld = feld_fuer(GetParam().typ);
    // Stops before anything is entered if the number of text rows does not fit the type.
    ASSERT_EQ(puzzle.size(), feld.definition.zeilen);
    eintragen(feld, puzzle);

    auto nur_kandidaten = feld;
    while (nur_kandidaten.setze_einzige_kandidaten())
    {
    }
    // Shows that the puzzle really needs the second pass. If candidates alone finished it, the
    // test would still succeed with a setze_einzige_plaetze that does nothing.
    EXPECT_FALSE(vollstaendig_gueltig(nur_kandidaten));

    loese(feld);
    EXPECT_TRUE(vollstaendig_gueltig(feld));
    // A valid board is not enough, because a solver that replaced givens could also end with one.
    // The givens are therefore compared cell by cell.
    for (std::uint32_t r = 0; r < puzzle.size(); ++r)
    {
        for (std::uint32_t c = 0; c < puzzle[r].size(); ++c)
        {
            if (puzzle[r][c] != 0)
            {
                EXPECT_EQ(feld.zellen[r][c].wert, puzzle[r][c]) << "given at " << r << "," << c << " changed";
            }
        }
    }
}

// In the "5x9" puzzle the positions outside the five grids, such as columns 9 to 11 of rows 0 to
// 5, have to stay '.', since vollstaendig_gueltig rejects a filled cell there.
INSTANTIATE_TEST_SUITE_P(
    AusgewaehlteTypen, Raetsel,
    ::testing::Values(
        RaetselFall{"Typ3x2", SpielTyp::Typ3x2, {".1.4..", ".2...6", "..1...", "...13.", "2.6...", "......"}},
        RaetselFall{"Typ3x3",
                    SpielTyp::Typ3x3,
                    {"..56.....", "......2..", ".6741..5.", "81..5....", "...2..83.", "..4......",
                     ".89......", "4........", "...7.139."}},
        RaetselFall{"Typ5x9",
                    SpielTyp::Typ5x9,
                    {"..189.4........4...5.", "...4.........6......3", ".6......3...7.1......",
                     "5.....62.....3..27...", "..4..7............9.4", "....1.9.4......93.6..",
                     "....4.2...........1..", "3.6...18....2...8...6", "..5..9....75.........",
                     ".........89..........", "............7.1......", ".......62............",
                     "9.4...........7..8...", "....1....6...........", "..8....2.......6...1.",
                     "...27...9.......89...", "..5...............27.", "189...........62.51..",
                     ".6...1..3....5.....62", "7..8........8....2..1", "8....2.5.......75.8.."}}),
    [](const auto& fall) { return fall.param.name; });

// A "3x3" board on which 4 is entered nowhere in the top-left box, row 0 or column 0, but
// the 4s at (1,6), (2,3) and (3,2) leave (0,1) as the only empty cell of the box and of
// row 0 that could take it. (0,0) holds the player's 1.
class EinzigerPlatzMitGefuellterZelle : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The 4 at (1,6) blocks row 1 and its own box, thus columns 6 to 8 of row 0; the one at
        // (2,3) blocks row 2 and columns 3 to 5 of row 0. The 4 at (3,2) blocks column 2, thus
        // (0,2).
        feld.setze_wert(0, 0, 1);
        feld.setze_wert(1, 6, 4);
        feld.setze_wert(2, 3, 4);
        feld.setze_wert(3, 2, 4);
    }

    // Clearing an empty cell recomputes the board, so the filled (0,0) carries 4 again.
    void loeschen() { feld.setze_wert(8, 8, 0); }

    bool traegt_vier(std::uint32_t r, std::uint32_t c) const
    {
        // Symbol s is bit s - 1 of the set, so 4 is 1 << 3 = 0x8.
        return (feld.zellen[r][c].kandidaten & 0x8u) != 0;
    }

    SudokuSpielfeld feld = feld_fuer(SpielTyp::Typ3x3);
};

TEST_F(EinzigerPlatzMitGefuellterZelle, OhneLoeschenWirdDerEinzigePlatzBesetzt)
{
    ASSERT_FALSE(traegt_vier(0, 0));
    ASSERT_TRUE(traegt_vier(0, 1));
    EXPECT_TRUE(feld.setze_einzige_plaetze());
    EXPECT_EQ(feld.zellen[0][1].wert, 4u);
}

TEST_F(EinzigerPlatzMitGefuellterZelle, GefuellteZelleMitRestkandidatZaehltMit)
{
    loeschen();
    ASSERT_TRUE(traegt_vier(0, 0));
    ASSERT_TRUE(traegt_vier(0, 1));
    // Both (0,0) and (0,1) carry 4 now, so the pass must count the filled cell as a place and
    // leave (0,1) empty.
    feld.setze_einzige_plaetze();
    EXPECT_EQ(feld.zellen[0][1].wert, 0u) << "the count for 4 in box and row is two";
    EXPECT_EQ(feld.zellen[0][0].wert, 1u);
}

// With a 4 also at (6,1), the filled (0,0) is the only cell of its box, row 0 and column 0
// that carries 4: the board cannot be solved any more, and the player's 1 must stay.
TEST_F(EinzigerPlatzMitGefuellterZelle, SpielerEintragWirdNieUeberschrieben)
{
    // This 4 blocks column 1, and with it (0,1), as well as the lower three cells of column 0
    // through its box.
    feld.setze_wert(6, 1, 4);
    loeschen();
    ASSERT_TRUE(traegt_vier(0, 0));
    for (std::uint32_t c = 1; c < 9; ++c)
    {
        ASSERT_FALSE(traegt_vier(0, c)) << "column " << c;
    }
    const auto vorher = feld.werte();

    // The pass must both leave the filled cell alone and report no change; a true here would keep
    // loese running forever.
    EXPECT_FALSE(feld.setze_einzige_plaetze());
    EXPECT_EQ(feld.werte(), vorher);

    loese(feld);
    EXPECT_EQ(feld.zellen[0][0].wert, 1u);
    for (std::uint32_t r = 0; r < 9; ++r)
    {
        for (std::uint32_t c = 0; c < 9; ++c)
        {
            if (vorher[r][c] != 0)
            {
                EXPECT_EQ(feld.zellen[r][c].wert, vorher[r][c]) << "cell " << r << "," << c;
            }
        }
    }
}

} // namespace
