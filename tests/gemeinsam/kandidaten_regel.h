// The candidate sets as the rules define them from the values alone, for the tests of the
// playing field and for the soak of the whole view to check the field's own bookkeeping against.
#pragma once

#include "model/sudoku_spiel_definition.h"

#include <cstdint>
#include <vector>

using Raster = std::vector<std::vector<std::uint32_t>>;

// Every cell's set: all symbols less those held anywhere in a group the cell belongs to, the
// cell itself included. Written from the groups of the definition, not from the field's
// incremental updates.
inline Raster kandidaten_nach_regel(const SudokuSpielDefinition& d, const Raster& werte)
{
    Raster kandidaten(d.zeilen, std::vector<std::uint32_t>(d.spalten, d.alle_kandidaten));
    for (const auto& g : d.gruppen)
    {
        std::uint32_t belegt = 0;
        for (const auto& p : g)
        {
            const std::uint32_t w = werte[p.zeile][p.spalte];
            if (w != 0)
            {
                belegt |= 1u << ((w - 1) % 32);
            }
        }
        for (const auto& p : g)
        {
            kandidaten[p.zeile][p.spalte] &= ~belegt;
        }
    }
    return kandidaten;
}
