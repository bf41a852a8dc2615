// Solving by the two rules that need no guessing: a cell with a single candidate, and a
// symbol with a single place in a group. Every placement goes through setze_wert, so later
// checks in the same pass already see the reduced candidate sets.
#include "model/sudoku_spielfeld.h"

#include <bit>

bool SudokuSpielfeld::setze_einzige_kandidaten()
{
    bool geaendert = false;
    for (std::uint32_t r = 0; r < zellen.size(); ++r)
    {
        for (std::uint32_t c = 0; c < zellen[r].size(); ++c)
        {
            const auto& zelle = zellen[r][c];
            if (zelle.wert != 0 || std::popcount(zelle.kandidaten) != 1)
            {
                continue;
            }
            setze_wert(r, c, static_cast<std::uint32_t>(std::countr_zero(zelle.kandidaten)) + 1);
            geaendert = true;
        }
    }
    return geaendert;
}

bool SudokuSpielfeld::setze_einzige_plaetze()
{
    const std::uint32_t n = definition.block_zeilen * definition.block_spalten;
    if (n == 0 || definition.gruppen.empty())
    {
        return false;
    }
    bool geaendert = false;
    for (std::uint32_t d = 1; d <= n; ++d)
    {
        const std::uint32_t bit = 1u << ((d - 1) % 32);
        for (const auto& gruppe : definition.gruppen)
        {
            // Filled cells that still carry d after a clearing count like empty ones, so such
            // a group has no single place for d.
            std::uint32_t anzahl = 0;
            const ZellPosition* platz = nullptr;
            for (const auto& pos : gruppe)
            {
                if (zellen[pos.zeile][pos.spalte].kandidaten & bit)
                {
                    ++anzahl;
                    platz = &pos;
                }
            }
            // The single place may be a filled cell on a board that has become unsolvable;
            // the player's symbol there is never overwritten.
            if (anzahl == 1 && zellen[platz->zeile][platz->spalte].wert == 0)
            {
                setze_wert(platz->zeile, platz->spalte, d);
                geaendert = true;
            }
        }
    }
    return geaendert;
}

bool SudokuSpielfeld::loese_schritt()
{
    const bool einzige_kandidaten = setze_einzige_kandidaten();
    const bool einzige_plaetze = setze_einzige_plaetze();
    return einzige_kandidaten || einzige_plaetze;
}
