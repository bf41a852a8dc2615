// Helpers shared by the model tests: the six types with readable names, a valid full grid
// for every type, and the candidate sets of a field recomputed the plain way.
#pragma once

#include "kandidaten_regel.h"
#include "model/sudoku_spielfeld.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct BenannterTyp
{
    std::string name;
    SpielTyp typ;
};

// Failure messages name the case instead of dumping its bytes.
inline void PrintTo(const BenannterTyp& t, std::ostream* os)
{
    *os << t.name;
}

inline const std::vector<BenannterTyp>& alle_typen()
{
    static const std::vector<BenannterTyp> typen = {
        {"Typ2x2", SpielTyp::Typ2x2}, {"Typ3x2", SpielTyp::Typ3x2}, {"Typ2x3", SpielTyp::Typ2x3},
        {"Typ3x3", SpielTyp::Typ3x3}, {"Typ4x4", SpielTyp::Typ4x4}, {"Typ5x9", SpielTyp::Typ5x9},
    };
    return typen;
}

// true for every cell that some group of the definition lists.
inline std::vector<std::vector<bool>> in_einer_gruppe(const SudokuSpielDefinition& d)
{
    std::vector<std::vector<bool>> bedeckt(d.zeilen, std::vector<bool>(d.spalten, false));
    for (const auto& g : d.gruppen)
    {
        for (const auto& p : g)
        {
            bedeckt[p.zeile][p.spalte] = true;
        }
    }
    return bedeckt;
}

// A solution of the whole board: the shifted-rows pattern, which also fills each of the five
// grids of "5x9" validly because their origins are multiples of the box size. Cells in no
// group stay 0.
inline Raster volles_gitter(const SudokuSpielDefinition& d)
{
    const std::uint32_t n = d.block_zeilen * d.block_spalten;
    const auto bedeckt = in_einer_gruppe(d);
    Raster gitter(d.zeilen, std::vector<std::uint32_t>(d.spalten, 0));
    for (std::uint32_t r = 0; r < d.zeilen; ++r)
    {
        for (std::uint32_t c = 0; c < d.spalten; ++c)
        {
            if (bedeckt[r][c])
            {
                gitter[r][c] = (d.block_spalten * (r % d.block_zeilen) + r / d.block_zeilen + c) % n + 1;
            }
        }
    }
    return gitter;
}

// The candidate sets as a clearing must leave them (kandidaten_nach_regel).
inline Raster kandidaten_nachgerechnet(const SudokuSpielfeld& feld)
{
    return kandidaten_nach_regel(feld.definition, feld.werte());
}

inline Raster kandidaten_von(const SudokuSpielfeld& feld)
{
    Raster kandidaten;
    for (const auto& zeile : feld.zellen)
    {
        auto& reihe = kandidaten.emplace_back();
        for (const auto& zelle : zeile)
        {
            reihe.push_back(zelle.kandidaten);
        }
    }
    return kandidaten;
}

inline SudokuSpielfeld feld_fuer(SpielTyp typ)
{
    return SudokuSpielfeld::neu(SudokuSpielDefinition::fuer_typ(typ));
}

// Enters every non-zero value of the raster.
inline void eintragen(SudokuSpielfeld& feld, const Raster& werte)
{
    for (std::uint32_t r = 0; r < werte.size(); ++r)
    {
        for (std::uint32_t c = 0; c < werte[r].size(); ++c)
        {
            if (werte[r][c] != 0)
            {
                feld.setze_wert(r, c, werte[r][c]);
            }
        }
    }
}
