// Random sequences of entries and clearings on every type, checked after every step against
// candidate sets recomputed from scratch.
#include "model/sudoku_spielfeld.h"

#include "feld_hilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

constexpr std::uint32_t ERSTER_SEED = 1;
// Each type gets 20 sequences of 250 steps, 5000 in all. The seeds are fixed, so a failure
// reported with seed and step can be repeated with the same standard library.
constexpr int SEEDS_JE_TYP = 20;
constexpr int SCHRITTE = 250;

// true if every bit of teil is also set in ganz, cell by cell.
bool teilmenge(const Raster& teil, const Raster& ganz)
{
    for (std::size_t r = 0; r < teil.size(); ++r)
    {
        for (std::size_t c = 0; c < teil[r].size(); ++c)
        {
            // teil & ~ganz keeps the bits that only teil has: for 0101 and 0100 that is 0001, so
            // the answer is false. Both grids must have the same shape, as only the sizes of teil
            // are used.
            if ((teil[r][c] & ~ganz[r][c]) != 0)
            {
                return false;
            }
        }
    }
    return true;
}

class ZufallsFolge : public ::testing::TestWithParam<BenannterTyp>
{
};

TEST_P(ZufallsFolge, KandidatenStimmenMitNachrechnungUeberein)
{
    const auto definition = SudokuSpielDefinition::fuer_typ(GetParam().typ);
    const std::uint32_t n = definition.block_zeilen * definition.block_spalten;

    for (std::uint32_t seed = ERSTER_SEED; seed < ERSTER_SEED + SEEDS_JE_TYP; ++seed)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 zufall(seed);
        // One past the last row and column now and then, to mix in positions outside the board.
        std::uniform_int_distribution<std::uint32_t> zeile_w(0, definition.zeilen);
        std::uniform_int_distribution<std::uint32_t> spalte_w(0, definition.spalten);
        std::uniform_int_distribution<std::uint32_t> symbol_w(1, n);
        // About one step in five clears a cell; the others enter a symbol from 1 to N.
        std::bernoulli_distribution loeschen_w(0.2);

        auto feld = SudokuSpielfeld::neu(definition);
        for (int schritt = 0; schritt < SCHRITTE; ++schritt)
        {
            const std::uint32_t r = zeile_w(zufall);
            const std::uint32_t c = spalte_w(zufall);
            const std::uint32_t w = loeschen_w(zufall) ? 0 : symbol_w(zufall);
            SCOPED_TRACE(::testing::Message()
                         << "step " << schritt << ": setze_wert(" << r << ", " << c << ", " << w << ")");

            const auto werte_vorher = feld.werte();
            const auto kandidaten_vorher = kandidaten_von(feld);
            feld.setze_wert(r, c, w);
            const auto kandidaten = kandidaten_von(feld);

            // Outside the board nothing may change. The continue is also needed because the checks
            // below index the cell at r, c.
            if (r >= definition.zeilen || c >= definition.spalten)
            {
                ASSERT_EQ(feld.werte(), werte_vorher);
                ASSERT_EQ(kandidaten, kandidaten_vorher);
                continue;
            }
            ASSERT_EQ(feld.zellen[r][c].wert, w);
            if (w == 0)
            {
                // A clearing recomputes the board, so the sets must match exactly here.
                ASSERT_EQ(kandidaten, kandidaten_nachgerechnet(feld));
                continue;
            }
            ASSERT_EQ(kandidaten[r][c], 0u);
            // Each group containing the cell must have lost the symbol, in all of its cells. On
            // "5x9" this can be five groups.
            for (const auto& g : definition.gruppen)
            {
                if (std::find(g.begin(), g.end(), ZellPosition{r, c}) == g.end())
                {
                    continue;
                }
                for (const auto& p : g)
                {
                    ASSERT_EQ(kandidaten[p.zeile][p.spalte] & (1u << (w - 1)), 0u)
                        << "cell " << p.zeile << "," << p.spalte << " still offers " << w;
                }
            }
            ASSERT_TRUE(teilmenge(kandidaten, kandidaten_vorher)) << "entering added a candidate";
            // Only a subset is required after an entry: an overwritten symbol stays excluded until
            // the next clearing, and filled cells have an empty set where a recomputation gives
            // them one. Requiring equality would fail on correct boards.
            ASSERT_TRUE(teilmenge(kandidaten, kandidaten_nachgerechnet(feld)))
                << "a candidate is set that a symbol of its groups excludes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AlleTypen, ZufallsFolge, ::testing::ValuesIn(alle_typen()),
                         [](const auto& fall) { return fall.param.name; });

} // namespace
