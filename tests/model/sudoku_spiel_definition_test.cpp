/*
 * Compares the board definitions from SudokuSpielDefinition::fuer_typ with a table of expected
 * sizes, candidate masks, box origins and group counts. The expected groups are rebuilt cell by
 * cell with zeilen_segment, spalten_segment and box, then compared at fixed indices, because the
 * position in gruppen is part of what is tested: boxes first, then rows, then columns, on "5x9"
 * grid by grid. Counting the groups of each cell finds gaps and overlaps. Further tests cover the
 * conversion between types and their text names, type values outside the known ones, and
 * definitions put together by hand with neu, mit_zeile and mit_spalte.
 */
#include "model/sudoku_spiel_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct TypErwartung
{
    std::string name;
    SpielTyp typ;
    std::string_view bezeichnung;
    std::uint32_t zeilen;
    std::uint32_t spalten;
    std::uint32_t block_zeilen;
    std::uint32_t block_spalten;
    // One bit per symbol, the lowest N set: N = 9 gives (1 << 9) - 1 = 0x01FF and N = 16 gives
    // 0xFFFF.
    std::uint32_t alle_kandidaten;
    // Top-left cells of the boxes, listed row by row. The order counts, because the i-th origin is
    // matched with the i-th group.
    std::vector<ZellPosition> block_urspruenge;
    // Boxes, rows and columns together: 9 + 9 + 9 = 27 on "3x3". On "5x9" it is 41 boxes plus nine
    // rows and nine columns for five grids, 41 + 90 = 131.
    std::size_t gruppen;
};

void PrintTo(const TypErwartung& e, std::ostream* os)
{
    *os << e.name;
}

// Returns a reference to one static table. The callers take begin() and end() from separate calls,
// and these iterators form a range only because both calls yield the same vector.
const std::vector<TypErwartung>& typ_tabelle()
{
    // "5x9" has to stay the last entry: the suite for the classic boards leaves it out by ending
    // one element early.
    static const std::vector<TypErwartung> tabelle = {
        {"Typ2x2", SpielTyp::Typ2x2, "2x2", 4, 4, 2, 2, 0x000F, {{0, 0}, {0, 2}, {2, 0}, {2, 2}}, 12},
        {"Typ3x2",
         SpielTyp::Typ3x2,
         "3x2",
         6,
         6,
         3,
         2,
         0x003F,
         {{0, 0}, {0, 2}, {0, 4}, {3, 0}, {3, 2}, {3, 4}},
         18},
        {"Typ2x3",
         SpielTyp::Typ2x3,
         "2x3",
         6,
         6,
         2,
         3,
         0x003F,
         {{0, 0}, {0, 3}, {2, 0}, {2, 3}, {4, 0}, {4, 3}},
         18},
        {"Typ3x3",
         SpielTyp::Typ3x3,
         "3x3",
         9,
         9,
         3,
         3,
         0x01FF,
         {{0, 0}, {0, 3}, {0, 6}, {3, 0}, {3, 3}, {3, 6}, {6, 0}, {6, 3}, {6, 6}},
         27},
        {"Typ4x4",
         SpielTyp::Typ4x4,
         "4x4",
         16,
         16,
         4,
         4,
         0xFFFF,
         {{0, 0},
          {0, 4},
          {0, 8},
          {0, 12},
          {4, 0},
          {4, 4},
          {4, 8},
          {4, 12},
          {8, 0},
          {8, 4},
          {8, 8},
          {8, 12},
          {12, 0},
          {12, 4},
          {12, 8},
          {12, 12}},
         48},
        {"Typ5x9",
         SpielTyp::Typ5x9,
         "5x9",
         21,
         21,
         3,
         3,
         0x01FF,
         {{0, 0},   {0, 3},   {0, 6},   {0, 12},  {0, 15}, {0, 18},  {3, 0},   {3, 3},   {3, 6},
          {3, 12},  {3, 15},  {3, 18},  {6, 0},   {6, 3},  {6, 6},   {6, 9},   {6, 12},  {6, 15},
          {6, 18},  {9, 6},   {9, 9},   {9, 12},  {12, 0}, {12, 3},  {12, 6},  {12, 9},  {12, 12},
          {12, 15}, {12, 18}, {15, 0},  {15, 3},  {15, 6}, {15, 12}, {15, 15}, {15, 18}, {18, 0},
          {18, 3},  {18, 6},  {18, 12}, {18, 15}, {18, 18}},
         131},
    };
    return tabelle;
}

Gruppe zeilen_segment(std::uint32_t zeile, std::uint32_t erste_spalte, std::uint32_t laenge)
{
    // Covers the columns erste_spalte to erste_spalte + laenge - 1 of one row; a laenge of 0 gives
    // an empty group.
    Gruppe g;
    for (std::uint32_t k = 0; k < laenge; ++k)
    {
        g.push_back({zeile, erste_spalte + k});
    }
    return g;
}

Gruppe spalten_segment(std::uint32_t erste_zeile, std::uint32_t spalte, std::uint32_t laenge)
{
    // Here the row runs and the column stays fixed: (1, 7, 6) yields (1,7) down to (6,7).
    Gruppe g;
    for (std::uint32_t i = 0; i < laenge; ++i)
    {
        g.push_back({erste_zeile + i, spalte});
    }
    return g;
}

Gruppe box(ZellPosition ursprung, std::uint32_t block_zeilen, std::uint32_t block_spalten)
{
    Gruppe g;
    // Lists the cells row by row from the origin. Swapping the two loops would give the same cells
    // in another order, and the comparisons with the defined boxes would then fail.
    for (std::uint32_t i = 0; i < block_zeilen; ++i)
    {
        for (std::uint32_t k = 0; k < block_spalten; ++k)
        {
            g.push_back({ursprung.zeile + i, ursprung.spalte + k});
        }
    }
    return g;
}

// How many groups of the definition list each cell.
std::vector<std::vector<int>> gruppen_je_zelle(const SudokuSpielDefinition& d)
{
    // The counters are indexed without a range check, so the groups must lie on the board. A cell
    // listed twice in one group would count twice; JedeGruppeHatNVerschiedeneZellenAufDemBrett
    // checks both conditions.
    std::vector<std::vector<int>> anzahl(d.zeilen, std::vector<int>(d.spalten, 0));
    for (const auto& g : d.gruppen)
    {
        for (const auto& p : g)
        {
            ++anzahl[p.zeile][p.spalte];
        }
    }
    return anzahl;
}

class DefinitionJeTyp : public ::testing::TestWithParam<TypErwartung>
{
};

TEST_P(DefinitionJeTyp, GroessenUndKandidatenWieTabelliert)
{
    const auto& e = GetParam();
    const auto d = SudokuSpielDefinition::fuer_typ(e.typ);
    EXPECT_EQ(d.spiel_typ, e.typ);
    EXPECT_EQ(d.zeilen, e.zeilen);
    EXPECT_EQ(d.spalten, e.spalten);
    EXPECT_EQ(d.block_zeilen, e.block_zeilen);
    EXPECT_EQ(d.block_spalten, e.block_spalten);
    EXPECT_EQ(d.alle_kandidaten, e.alle_kandidaten);
    // Compares the origins with their order, not just as a set.
    EXPECT_EQ(d.block_urspruenge, e.block_urspruenge);
    EXPECT_EQ(d.gruppen.size(), e.gruppen);
}

TEST_P(DefinitionJeTyp, BoxenKommenZuerstInUrsprungsReihenfolge)
{
    const auto& e = GetParam();
    const auto d = SudokuSpielDefinition::fuer_typ(e.typ);
    // Makes sure that the indices used in the loop exist before gruppen is read.
    ASSERT_GE(d.gruppen.size(), e.block_urspruenge.size());
    for (std::size_t i = 0; i < e.block_urspruenge.size(); ++i)
    {
        EXPECT_EQ(d.gruppen[i], box(e.block_urspruenge[i], e.block_zeilen, e.block_spalten)) << "box " << i;
    }
}

TEST_P(DefinitionJeTyp, JedeGruppeHatNVerschiedeneZellenAufDemBrett)
{
    const auto& e = GetParam();
    const auto d = SudokuSpielDefinition::fuer_typ(e.typ);
    // One factor is widened first, so the product is formed as std::size_t and matches the type of
    // g.size().
    const std::size_t n = std::size_t{e.block_zeilen} * e.block_spalten;
    for (std::size_t i = 0; i < d.gruppen.size(); ++i)
    {
        const auto& g = d.gruppen[i];
        EXPECT_EQ(g.size(), n) << "group " << i;
        // The set drops repeated positions, so a smaller size than that of the group reveals a
        // cell listed twice.
        std::set<std::pair<std::uint32_t, std::uint32_t>> verschieden;
        for (const auto& p : g)
        {
            EXPECT_LT(p.zeile, d.zeilen) << "group " << i;
            EXPECT_LT(p.spalte, d.spalten) << "group " << i;
            verschieden.insert({p.zeile, p.spalte});
        }
        EXPECT_EQ(verschieden.size(), g.size()) << "group " << i << " lists a cell twice";
    }
}

// Deriving gives a separate suite with its own parameters while reusing GetParam. Tests written
// for DefinitionJeTyp are not run again under this name.
class KlassischeDefinition : public DefinitionJeTyp
{
};

TEST_P(KlassischeDefinition, GanzeZeilenDannGanzeSpalten)
{
    const auto& e = GetParam();
    const auto d = SudokuSpielDefinition::fuer_typ(e.typ);
    // The sum must be right before the loops, since they index up to boxen + zeilen + spalten - 1.
    ASSERT_EQ(d.gruppen.size(), e.block_urspruenge.size() + e.zeilen + e.spalten);
    const std::size_t boxen = e.block_urspruenge.size();
    for (std::uint32_t r = 0; r < e.zeilen; ++r)
    {
        EXPECT_EQ(d.gruppen[boxen + r], zeilen_segment(r, 0, e.spalten)) << "row " << r;
    }
    for (std::uint32_t c = 0; c < e.spalten; ++c)
    {
        // Columns follow after all boxes and rows. On "4x4" row 0 is group 16 and column 0 is
        // group 16 + 16 = 32.
        EXPECT_EQ(d.gruppen[boxen + e.zeilen + c], spalten_segment(0, c, e.zeilen)) << "column " << c;
    }
    // On the classic boards every cell lies in one box, one row and one column.
    for (const auto& zeile : gruppen_je_zelle(d))
    {
        for (int anzahl : zeile)
        {
            EXPECT_EQ(anzahl, 3);
        }
    }
}

TEST_P(DefinitionJeTyp, BezeichnungHinUndZurueck)
{
    const auto& e = GetParam();
    EXPECT_EQ(bezeichnung(e.typ), e.bezeichnung);
    // aus_bezeichnung returns an optional; an empty one compares unequal to any type, so a
    // rejected name fails here without a separate check.
    EXPECT_EQ(aus_bezeichnung(e.bezeichnung), e.typ);
}

// Shared by both suites below. googletest needs the names to be unique within a suite, so the name
// entries of the table must differ.
std::string fall_name(const ::testing::TestParamInfo<TypErwartung>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AlleTypen, DefinitionJeTyp, ::testing::ValuesIn(typ_tabelle()), fall_name);
// Every type but "5x9", whose rows and columns are nine-cell segments of its grids.
INSTANTIATE_TEST_SUITE_P(OhneFuenfMalNeun, KlassischeDefinition,
                         ::testing::ValuesIn(typ_tabelle().begin(), typ_tabelle().end() - 1), fall_name);

TEST(Definition, ZweiteGruppeIstZweiteBox)
{
    // The two types with non-square boxes show a mix-up of box rows and box columns: the second
    // box starts at (0,3) and is two rows high on "2x3", but starts at (0,2) and is three rows
    // high on "3x2".
    EXPECT_EQ(SudokuSpielDefinition::fuer_typ(SpielTyp::Typ2x3).gruppen[1],
              (Gruppe{{0, 3}, {0, 4}, {0, 5}, {1, 3}, {1, 4}, {1, 5}}));
    EXPECT_EQ(SudokuSpielDefinition::fuer_typ(SpielTyp::Typ3x2).gruppen[1],
              (Gruppe{{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 2}, {2, 3}}));
}

TEST(Definition, DreiMalDreiZehnteGruppeIstZeileNullNeunzehnteSpalteNull)
{
    const auto d = SudokuSpielDefinition::fuer_typ(SpielTyp::Typ3x3);
    // The nine boxes take indices 0 to 8, so the rows run from 9 to 17 and the columns from 18 to
    // 26.
    EXPECT_EQ(d.gruppen[9], zeilen_segment(0, 0, 9));
    EXPECT_EQ(d.gruppen[18], spalten_segment(0, 0, 9));
}

TEST(Definition, FuenfMalNeunSegmenteJeGitterInGitterReihenfolge)
{
    const auto d = SudokuSpielDefinition::fuer_typ(SpielTyp::Typ5x9);
    ASSERT_EQ(d.gruppen.size(), 131u);
    // Top left, bottom left, top right, bottom right, centre: nine rows, then nine columns each.
    const std::vector<ZellPosition> gitter = {{0, 0}, {12, 0}, {0, 12}, {12, 12}, {6, 6}};
    // Five grids of nine boxes would be 45, but the centre grid shares one box with each of the
    // other four, which leaves 41 boxes before the first segment. The index then runs on through
    // both inner loops, 18 groups per grid: the bottom left grid has its rows at 59 to 67 and its
    // columns at 68 to 76.
    std::size_t index = 41;
    for (const auto& g : gitter)
    {
        for (std::uint32_t i = 0; i < 9; ++i, ++index)
        {
            EXPECT_EQ(d.gruppen[index], zeilen_segment(g.zeile + i, g.spalte, 9)) << "group " << index;
        }
        for (std::uint32_t i = 0; i < 9; ++i, ++index)
        {
            EXPECT_EQ(d.gruppen[index], spalten_segment(g.zeile, g.spalte + i, 9)) << "group " << index;
        }
    }
}

TEST(Definition, FuenfMalNeunZellenOhneGruppeUndGeteilteBoxen)
{
    const auto d = SudokuSpielDefinition::fuer_typ(SpielTyp::Typ5x9);
    const auto anzahl = gruppen_je_zelle(d);
    ASSERT_EQ(anzahl.size(), 21u);

    // These four cells lie in the gaps above, left of, right of and below the centre grid.
    EXPECT_EQ(anzahl[0][9], 0);
    EXPECT_EQ(anzahl[10][0], 0);
    EXPECT_EQ(anzahl[10][20], 0);
    EXPECT_EQ(anzahl[20][11], 0);
    // The shared box counts once, the rows and columns of the two grids count separately: 1 + 2 +
    // 2 = 5.
    EXPECT_EQ(anzahl[6][6], 5);

    // 72 uncovered cells, 4 shared boxes of 9 cells in five groups, every other cell in three.
    int ohne = 0;
    int fuenf = 0;
    int drei = 0;
    for (std::uint32_t r = 0; r < 21; ++r)
    {
        for (std::uint32_t c = 0; c < 21; ++c)
        {
            const bool mitte = r >= 9 && r <= 11;
            const bool rand_spalten = c <= 5 || c >= 15;
            // The gaps above and below hold 6 by 3 cells each, those at the sides 3 by 6 each,
            // together 4 * 18 = 72.
            const bool luecke = ((r <= 5 || r >= 15) && c >= 9 && c <= 11) || (mitte && rand_spalten);
            if (luecke)
            {
                EXPECT_EQ(anzahl[r][c], 0) << r << "," << c;
            }
            // A comparison adds 1 when true and 0 when false.
            ohne += anzahl[r][c] == 0;
            fuenf += anzahl[r][c] == 5;
            drei += anzahl[r][c] == 3;
        }
    }
    EXPECT_EQ(ohne, 72);
    EXPECT_EQ(fuenf, 36);
    // The three counts add up to all 21 * 21 = 441 cells, so no cell can have another number of
    // groups. The total fits as well: 333 * 3 + 36 * 5 = 1179 = 131 * 9.
    EXPECT_EQ(drei, 441 - 72 - 36);
}

TEST(Definition, TypByteAusserhalbFaelltAufZweiMalZwei)
{
    for (const int byte : {6, 7, 42, 255})
    {
        SCOPED_TRACE(byte);
        const auto typ = static_cast<SpielTyp>(byte);
        const auto d = SudokuSpielDefinition::fuer_typ(typ);
        // The definition carries the type it fell back to, not the value passed in, so its type
        // and sizes agree. bezeichnung has to take the same fallback.
        EXPECT_EQ(d.spiel_typ, SpielTyp::Typ2x2);
        EXPECT_EQ(d.zeilen, 4u);
        EXPECT_EQ(d.spalten, 4u);
        EXPECT_EQ(d.gruppen.size(), 12u);
        EXPECT_EQ(bezeichnung(typ), "2x2");
    }
}

TEST(Definition, AlleDefinitionenEnthaeltJedenTypEinmal)
{
    std::vector<SpielTyp> typen;
    for (const auto& d : alle_definitionen())
    {
        typen.push_back(d.spiel_typ);
    }
    // Sorting makes the check independent of the order in which the definitions are delivered,
    // while a missing or repeated type still changes the list. The expected list must therefore
    // follow the order of the enum values.
    std::sort(typen.begin(), typen.end());
    EXPECT_EQ(typen, (std::vector<SpielTyp>{SpielTyp::Typ2x2, SpielTyp::Typ3x2, SpielTyp::Typ2x3,
                                            SpielTyp::Typ3x3, SpielTyp::Typ4x4, SpielTyp::Typ5x9}));
}

TEST(Definition, SegmenteBeginnenAnIhremErstenFeld)
{
    // Both calls take the row, then the column, then the length, and add their group behind the
    // box that neu creates. Lengths of 5 and 6 show that a segment need not have N cells.
    const auto d = SudokuSpielDefinition::neu(SpielTyp::Typ3x3, 9, 9, 3, 3, {{3, 3}})
                       .mit_zeile(4, 2, 5)
                       .mit_spalte(1, 7, 6);
    // The mask follows from the 3 by 3 box size and not from the segment lengths.
    EXPECT_EQ(d.alle_kandidaten, 0x01FFu);
    EXPECT_EQ(d.block_urspruenge, (std::vector<ZellPosition>{{3, 3}}));
    ASSERT_EQ(d.gruppen.size(), 3u);
    EXPECT_EQ(d.gruppen[0], box({3, 3}, 3, 3));
    EXPECT_EQ(d.gruppen[1], (Gruppe{{4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}}));
    EXPECT_EQ(d.gruppen[2], (Gruppe{{1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}));
}

TEST(Bezeichnung, AbgelehnteTexte)
{
    // Near misses: other case, spaces, missing or extra characters, unsupported sizes and another
    // separator. The last text is given its length explicitly, because without it the view would
    // end before the zero character and be the valid "3x3".
    const std::vector<std::string_view> texte = {
        "3X3", "5X9",  " 3x3", "3x3 ", " 3x", "x3 ", "",
        "3x",  "3x33", "abc",  "1x1",  "9x5", "3*3", std::string_view("3x3\0", 4),
    };
    for (const auto text : texte)
    {
        // The quotes make leading and trailing spaces visible in the message.
        EXPECT_FALSE(aus_bezeichnung(text).has_value()) << '"' << text << '"';
    }
}

} // namespace
