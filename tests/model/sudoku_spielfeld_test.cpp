/*
 * Checks the state of a SudokuSpielfeld: the new board with its borders and groups, entries,
 * clearings, positions outside the board and a restart with another type. Two ways of updating
 * candidates run through the tests. Entering a symbol empties the set of its cell and removes the
 * symbol from the cells that share a group, without giving anything back. Clearing recomputes the
 * sets of the whole board from the symbols present, for filled cells too. Several tests overwrite
 * a cell first, because only then do the two ways lead to different sets.
 */
#include "model/sudoku_spielfeld.h"

#include "feld_hilfen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using R = RahmenPosition;

// Expected borders for one type. box_muster has as many rows and columns as a box and applies to
// all boxes of the type.
struct NeuesFeldFall
{
    std::string name;
    SpielTyp typ;
    // rahmen of the cells of one box, row by row
    std::vector<std::vector<RahmenPosition>> box_muster;
    // Cells outside all boxes, which must have the border Keine.
    int zellen_ohne_box;
};

void PrintTo(const NeuesFeldFall& f, std::ostream* os)
{
    *os << f.name;
}

class NeuesFeld : public ::testing::TestWithParam<NeuesFeldFall>
{
};

TEST_P(NeuesFeld, LeerMitAllenKandidaten)
{
    const auto feld = feld_fuer(GetParam().typ);
    const auto& d = feld.definition;
    EXPECT_EQ(d.spiel_typ, GetParam().typ);
    // Row count and row lengths are asserted before the cells are visited, so a board of the wrong
    // size ends the test early.
    ASSERT_EQ(feld.zellen.size(), d.zeilen);
    for (const auto& zeile : feld.zellen)
    {
        ASSERT_EQ(zeile.size(), d.spalten);
        for (const auto& zelle : zeile)
        {
            EXPECT_EQ(zelle.wert, 0u);
            // Holds also for cells in no group: they start with the full set like the others.
            EXPECT_EQ(zelle.kandidaten, d.alle_kandidaten);
        }
    }
    EXPECT_EQ(feld.werte(), Raster(d.zeilen, std::vector<std::uint32_t>(d.spalten, 0)));
}

TEST_P(NeuesFeld, ZelleKenntIhreGruppenInDefinitionsReihenfolge)
{
    const auto feld = feld_fuer(GetParam().typ);
    const auto& d = feld.definition;
    for (std::uint32_t r = 0; r < d.zeilen; ++r)
    {
        for (std::uint32_t c = 0; c < d.spalten; ++c)
        {
            // The groups are collected in definition order and compared as a list, so both a
            // missing group and a changed order fail. On "5x9" the list is empty for (10,0) and
            // has five entries for (6,6).
            std::vector<Gruppe> erwartet;
            for (const auto& g : d.gruppen)
            {
                for (const auto& p : g)
                {
                    if (p == ZellPosition{r, c})
                    {
                        erwartet.push_back(g);
                    }
                }
            }
            EXPECT_EQ(feld.zellen[r][c].gruppen, erwartet) << r << "," << c;
        }
    }
}

TEST_P(NeuesFeld, RahmenNachLageInDerBox)
{
    const auto& fall = GetParam();
    const auto feld = feld_fuer(fall.typ);
    const auto& d = feld.definition;
    // Marks the cells reached through a box, so that the remaining ones can be checked for Keine
    // afterwards.
    std::vector<std::vector<bool>> in_box(d.zeilen, std::vector<bool>(d.spalten, false));
    for (const auto& u : d.block_urspruenge)
    {
        for (std::uint32_t i = 0; i < d.block_zeilen; ++i)
        {
            for (std::uint32_t k = 0; k < d.block_spalten; ++k)
            {
                // The expected border depends on the place inside the box and not on the place on
                // the board: the top-left cell of a middle box is ObenLinks as well.
                EXPECT_EQ(feld.zellen[u.zeile + i][u.spalte + k].rahmen, fall.box_muster[i][k])
                    << "box " << u.zeile << "," << u.spalte << " cell " << i << "," << k;
                in_box[u.zeile + i][u.spalte + k] = true;
            }
        }
    }
    int ohne_box = 0;
    for (std::uint32_t r = 0; r < d.zeilen; ++r)
    {
        for (std::uint32_t c = 0; c < d.spalten; ++c)
        {
            if (!in_box[r][c])
            {
                ++ohne_box;
                EXPECT_EQ(feld.zellen[r][c].rahmen, R::Keine) << r << "," << c;
            }
        }
    }
    // Without the count, a missing box origin could go unnoticed, since its cells would simply be
    // treated as lying outside the boxes.
    EXPECT_EQ(ohne_box, fall.zellen_ohne_box);
}

// Used for "3x3" and "5x9", whose boxes have the same size.
const std::vector<std::vector<RahmenPosition>> MUSTER_3X3 = {
    {R::ObenLinks, R::Oben, R::ObenRechts},
    {R::Links, R::Innen, R::Rechts},
    {R::UntenLinks, R::Unten, R::UntenRechts},
};

// Boxes two cells wide have no Oben or Unten, and boxes two cells high have no Links or Rechts,
// since their cells are already corners or sides. In the 4 by 4 box the edge values repeat and
// four cells are Innen.
INSTANTIATE_TEST_SUITE_P(
    AlleTypen, NeuesFeld,
    ::testing::Values(
        NeuesFeldFall{
            "Typ2x2", SpielTyp::Typ2x2, {{R::ObenLinks, R::ObenRechts}, {R::UntenLinks, R::UntenRechts}}, 0},
        NeuesFeldFall{"Typ3x2",
                      SpielTyp::Typ3x2,
                      {{R::ObenLinks, R::ObenRechts}, {R::Links, R::Rechts}, {R::UntenLinks, R::UntenRechts}},
                      0},
        NeuesFeldFall{"Typ2x3",
                      SpielTyp::Typ2x3,
                      {{R::ObenLinks, R::Oben, R::ObenRechts}, {R::UntenLinks, R::Unten, R::UntenRechts}},
                      0},
        NeuesFeldFall{"Typ3x3", SpielTyp::Typ3x3, MUSTER_3X3, 0},
        NeuesFeldFall{"Typ4x4",
                      SpielTyp::Typ4x4,
                      {{R::ObenLinks, R::Oben, R::Oben, R::ObenRechts},
                       {R::Links, R::Innen, R::Innen, R::Rechts},
                       {R::Links, R::Innen, R::Innen, R::Rechts},
                       {R::UntenLinks, R::Unten, R::Unten, R::UntenRechts}},
                      0},
        NeuesFeldFall{"Typ5x9", SpielTyp::Typ5x9, MUSTER_3X3, 72}),
    [](const auto& fall) { return fall.param.name; });

// A "3x3" board and a check of every cell's candidate set against an expectation.
class DreiMalDrei : public ::testing::Test
{
  protected:
    static constexpr std::uint32_t ALLE = 0x01FF;

    // The complement also sets the bits above the nine symbols, so the result is meant to be
    // combined with ALLE: ALLE & ohne(5) is 0x01FF & ~0x10 = 0x01EF. The symbol must be at least
    // 1, otherwise the shift is out of range.
    static constexpr std::uint32_t ohne(std::uint32_t symbol) { return ~(1u << (symbol - 1)); }

    static bool teilt_gruppe_mit_null_null(std::uint32_t r, std::uint32_t c)
    {
        // Also true for (0, 0) itself, so callers that expect something else there must handle it
        // first.
        return r == 0 || c == 0 || (r < 3 && c < 3);
    }

    // Goes through all 81 cells, so a test also notices changes in cells that the entry should not
    // have touched.
    void erwarte_kandidaten(const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& erwartet) const
    {
        for (std::uint32_t r = 0; r < 9; ++r)
        {
            for (std::uint32_t c = 0; c < 9; ++c)
            {
                EXPECT_EQ(feld.zellen[r][c].kandidaten, erwartet(r, c)) << "cell " << r << "," << c;
            }
        }
    }

    // The cells that share a group with (0, 0) hold the set maske, all others every symbol. With
    // null_null_gefuellt, (0, 0) itself is a filled cell and holds no set.
    void erwarte_um_null_null(std::uint32_t maske, bool null_null_gefuellt) const
    {
        erwarte_kandidaten(
            [&](std::uint32_t r, std::uint32_t c) -> std::uint32_t
            {
                // Must come before the group check, which would otherwise give the filled cell the
                // set maske.
                if (null_null_gefuellt && r == 0 && c == 0)
                {
                    return 0;
                }
                return teilt_gruppe_mit_null_null(r, c) ? maske : ALLE;
            });
    }

    SudokuSpielfeld feld = feld_fuer(SpielTyp::Typ3x3);
};

TEST_F(DreiMalDrei, EintragEntferntSymbolAusZeileSpalteUndBox)
{
    feld.setze_wert(0, 0, 5);
    EXPECT_EQ(feld.zellen[0][0].wert, 5u);
    // The symbol disappears from 20 neighbours: 8 in the row, 8 in the column and 4 more in the
    // box.
    erwarte_um_null_null(ALLE & ohne(5), /*null_null_gefuellt=*/true);
}

TEST_F(DreiMalDrei, GleichesSymbolInEinerGruppeWirdAngenommen)
{
    feld.setze_wert(0, 0, 5);
    // (0,1) has already lost 5 as a candidate, yet the entry is accepted: setze_wert does not
    // check the rules of the game.
    feld.setze_wert(0, 1, 5);
    EXPECT_EQ(feld.zellen[0][0].wert, 5u);
    EXPECT_EQ(feld.zellen[0][1].wert, 5u);
}

TEST_F(DreiMalDrei, UeberschriebenesSymbolBleibtBisZumLoeschenAusgeschlossen)
{
    feld.setze_wert(0, 0, 5);
    feld.setze_wert(0, 0, 7);
    EXPECT_EQ(feld.zellen[0][0].wert, 7u);
    // Both symbols are gone from the neighbours, 0x01FF without 0x10 and 0x40 is 0x01AF, although
    // 5 is no longer on the board.
    erwarte_um_null_null(ALLE & ohne(5) & ohne(7), /*null_null_gefuellt=*/true);

    // Clearing an unrelated, already empty cell recomputes the board: 5 comes back, 7 does not,
    // and the filled cell itself carries a set again.
    feld.setze_wert(8, 8, 0);
    // (0,0) now holds the same set as its neighbours, also without 7, because its own symbol
    // counts in its groups.
    erwarte_um_null_null(ALLE & ohne(7), /*null_null_gefuellt=*/false);
}

TEST_F(DreiMalDrei, LoeschenRechnetAlleKandidatenNeu)
{
    feld.setze_wert(0, 0, 5);
    feld.setze_wert(8, 8, 3);
    feld.setze_wert(0, 0, 0);
    EXPECT_EQ(feld.zellen[0][0].wert, 0u);
    // Only the 3 at (8,8) is left to exclude anything; 5 is back everywhere. The filled (8,8) is
    // not skipped and carries the set without 3.
    erwarte_kandidaten([](std::uint32_t r, std::uint32_t c) -> std::uint32_t
                       { return r == 8 || c == 8 || (r >= 6 && c >= 6) ? ALLE & ohne(3) : ALLE; });
}

TEST_F(DreiMalDrei, WerteLiefertZeilenweise)
{
    // The first two entries mirror each other across the diagonal with different symbols, and
    // (3,5) is off it, so a result with rows and columns swapped would be noticed.
    feld.setze_wert(0, 8, 4);
    feld.setze_wert(8, 0, 6);
    feld.setze_wert(3, 5, 9);
    const auto werte = feld.werte();
    ASSERT_EQ(werte.size(), 9u);
    for (std::uint32_t r = 0; r < 9; ++r)
    {
        ASSERT_EQ(werte[r].size(), 9u);
        for (std::uint32_t c = 0; c < 9; ++c)
        {
            EXPECT_EQ(werte[r][c], feld.zellen[r][c].wert);
        }
    }
    EXPECT_EQ(werte[0][8], 4u);
    EXPECT_EQ(werte[8][0], 6u);
    EXPECT_EQ(werte[3][5], 9u);
}

// Symbols are not compared with N; the bit they clear is (wert - 1) modulo 32.
TEST_F(DreiMalDrei, GrosseWerteLoeschenBitModuloZweiunddreissig)
{
    struct Fall
    {
        std::uint32_t wert;
        std::uint32_t nachbar_kandidaten;
    };
    // Worked through: 33 gives (33 - 1) % 32 = 0, the bit of symbol 1, and 37 gives 4, the bit of
    // symbol 5. 10, 32 and the largest value give bits 9, 31 and 30, which lie above the nine
    // candidate bits, so the neighbours keep their full set.
    for (const auto& fall : {Fall{10, ALLE}, Fall{32, ALLE}, Fall{33, ALLE & ohne(1)},
                             Fall{37, ALLE & ohne(5)}, Fall{std::numeric_limits<std::uint32_t>::max(), ALLE}})
    {
        SCOPED_TRACE(fall.wert);
        // A new board for each value, as exclusions from the previous one would otherwise remain.
        feld = feld_fuer(SpielTyp::Typ3x3);
        feld.setze_wert(4, 4, fall.wert);
        EXPECT_EQ(feld.zellen[4][4].wert, fall.wert);
        EXPECT_EQ(feld.zellen[4][4].kandidaten, 0u);
        // One neighbour each from the row, the column and the box of (4,4); (0,0) shares no group
        // with it and must stay unchanged.
        EXPECT_EQ(feld.zellen[4][0].kandidaten, fall.nachbar_kandidaten);
        EXPECT_EQ(feld.zellen[0][4].kandidaten, fall.nachbar_kandidaten);
        EXPECT_EQ(feld.zellen[3][3].kandidaten, fall.nachbar_kandidaten);
        EXPECT_EQ(feld.zellen[0][0].kandidaten, ALLE);
    }
}

TEST(Spielfeld, AusserhalbDesBrettsAendertNichts)
{
    struct Fall
    {
        std::string name;
        SpielTyp typ;
        std::uint32_t zeile;
        std::uint32_t spalte;
    };
    // The largest value would expose a bounds check that adds to the position first and wraps
    // around to 0.
    constexpr auto MAX = std::numeric_limits<std::uint32_t>::max();
    const std::vector<Fall> faelle = {
        {"3x3 row 9", SpielTyp::Typ3x3, 9, 0},         {"3x3 column 9", SpielTyp::Typ3x3, 0, 9},
        {"3x3 largest row", SpielTyp::Typ3x3, MAX, 0}, {"3x3 largest column", SpielTyp::Typ3x3, 0, MAX},
        {"5x9 row 21", SpielTyp::Typ5x9, 21, 0},       {"2x2 row 4 column 4", SpielTyp::Typ2x2, 4, 4},
    };
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        auto feld = feld_fuer(fall.typ);
        // An overwrite leaves 5 excluded where a recompute would give it back, so an
        // out-of-board clearing that recomputed would show.
        feld.setze_wert(0, 0, 5);
        feld.setze_wert(0, 0, 1);
        const auto werte = feld.werte();
        const auto kandidaten = kandidaten_von(feld);
        // Two symbols and a clearing, so both ways of updating are tried outside the board.
        for (const std::uint32_t wert : {1u, 2u, 0u})
        {
            feld.setze_wert(fall.zeile, fall.spalte, wert);
            EXPECT_EQ(feld.werte(), werte) << "wert " << wert;
            EXPECT_EQ(kandidaten_von(feld), kandidaten) << "wert " << wert;
        }
    }
}

TEST(Spielfeld, FuenfMalNeunEintragInGeteilterBox)
{
    auto feld = feld_fuer(SpielTyp::Typ5x9);
    feld.setze_wert(6, 6, 4);
    for (std::uint32_t r = 0; r < 21; ++r)
    {
        for (std::uint32_t c = 0; c < 21; ++c)
        {
            const bool box = r >= 6 && r <= 8 && c >= 6 && c <= 8;
            // (6,6) lies in the top left grid with columns 0 to 8 and in the centre grid with
            // columns 6 to 14, so the entry reaches columns 0 to 14 of its row. The same holds for
            // the rows of its column.
            const bool zeile = r == 6 && c <= 14;
            const bool spalte = c == 6 && r <= 14;
            std::uint32_t erwartet = 0x01FF;
            // Tested first, because the cell also satisfies box, zeile and spalte but has an empty
            // set after the entry.
            if (r == 6 && c == 6)
            {
                erwartet = 0;
            }
            else if (box || zeile || spalte)
            {
                // Bit 3 belongs to symbol 4, which leaves 0x01F7.
                erwartet = 0x01FF & ~(1u << 3);
            }
            EXPECT_EQ(feld.zellen[r][c].kandidaten, erwartet) << "cell " << r << "," << c;
        }
    }
}

TEST(Spielfeld, FuenfMalNeunZelleOhneGruppe)
{
    auto feld = feld_fuer(SpielTyp::Typ5x9);
    EXPECT_EQ(feld.zellen[10][0].rahmen, RahmenPosition::Keine);
    EXPECT_TRUE(feld.zellen[10][0].gruppen.empty());

    feld.setze_wert(10, 0, 4);
    EXPECT_EQ(feld.zellen[10][0].wert, 4u);
    EXPECT_EQ(feld.zellen[10][0].kandidaten, 0u);
    // With no groups there are no neighbours to exclude the symbol from, so the cell's own set is
    // the only one on the board that changes.
    auto erwartet = Raster(21, std::vector<std::uint32_t>(21, 0x01FF));
    erwartet[10][0] = 0;
    EXPECT_EQ(kandidaten_von(feld), erwartet);

    // A clearing gives every cell in no group the full set, filled or not.
    feld.setze_wert(0, 0, 0);
    EXPECT_EQ(feld.zellen[10][0].wert, 4u);
    EXPECT_EQ(feld.zellen[10][0].kandidaten, 0x01FFu);
}

TEST(Spielfeld, NeuBeginnenErsetztDefinitionUndZellen)
{
    auto feld = feld_fuer(SpielTyp::Typ3x3);
    feld.setze_wert(0, 0, 5);
    feld.setze_wert(8, 8, 9);
    // Neither the entries nor the 9 by 9 size may survive the change of type.
    feld.neu_beginnen(SudokuSpielDefinition::fuer_typ(SpielTyp::Typ4x4));
    EXPECT_EQ(feld.definition.spiel_typ, SpielTyp::Typ4x4);
    EXPECT_EQ(feld.definition.gruppen.size(), 48u);
    EXPECT_EQ(feld.werte(), Raster(16, std::vector<std::uint32_t>(16, 0)));
    EXPECT_EQ(kandidaten_von(feld), Raster(16, std::vector<std::uint32_t>(16, 0xFFFF)));
    // (15,15) does not exist on the old board, so its border and its three groups can only come
    // from the new definition.
    EXPECT_EQ(feld.zellen[15][15].rahmen, RahmenPosition::UntenRechts);
    EXPECT_EQ(feld.zellen[15][15].gruppen.size(), 3u);
}

} // namespace
