/*
 * Keeps the cells of one game and their candidate sets in step with the symbols entered. neu turns
 * a definition into an empty board and gives each cell its own copies of the groups it belongs to.
 * Entering a symbol then only removes one bit along those groups, while clearing a cell recomputes
 * every set from the symbols left on the board.
 */
#include "model/sudoku_spielfeld.h"

#include <algorithm>
#include <utility>

namespace
{

// Symbol 1 is bit 0, symbol 9 is 0x100. The modulo keeps the shift below 32 for oversized values,
// so 33 shares its bit with 1. Callers handle 0, which has no bit, beforehand.
std::uint32_t bit_fuer(std::uint32_t wert)
{
    return 1u << ((wert - 1) % 32);
}

// i and k are row and column within the box. The top row is tested first, then the bottom one; in
// a box 2 high and 3 wide, (1,1) is Unten and no cell is Innen.
RahmenPosition rahmen_fuer(std::uint32_t i, std::uint32_t k, std::uint32_t block_zeilen,
                           std::uint32_t block_spalten)
{
    const bool links = k == 0;
    const bool rechts = k + 1 == block_spalten;
    if (i == 0)
    {
        return links ? RahmenPosition::ObenLinks : rechts ? RahmenPosition::ObenRechts : RahmenPosition::Oben;
    }
    if (i + 1 == block_zeilen)
    {
        return links    ? RahmenPosition::UntenLinks
               : rechts ? RahmenPosition::UntenRechts
                        : RahmenPosition::Unten;
    }
    return links ? RahmenPosition::Links : rechts ? RahmenPosition::Rechts : RahmenPosition::Innen;
}

} // namespace

SudokuSpielfeld SudokuSpielfeld::neu(SudokuSpielDefinition definition)
{
    SudokuSpielfeld feld;
    const SpielfeldZelle vorlage{0, definition.alle_kandidaten, RahmenPosition::Keine, {}};
    feld.zellen.assign(definition.zeilen, std::vector<SpielfeldZelle>(definition.spalten, vorlage));

    for (const auto& ursprung : definition.block_urspruenge)
    {
        for (std::uint32_t i = 0; i < definition.block_zeilen; ++i)
        {
            for (std::uint32_t k = 0; k < definition.block_spalten; ++k)
            {
                const std::uint32_t r = ursprung.zeile + i;
                const std::uint32_t c = ursprung.spalte + k;
                if (r < definition.zeilen && c < definition.spalten)
                {
                    feld.zellen[r][c].rahmen =
                        rahmen_fuer(i, k, definition.block_zeilen, definition.block_spalten);
                }
            }
        }
    }

    for (const auto& gruppe : definition.gruppen)
    {
        for (const auto& pos : gruppe)
        {
            if (pos.zeile < definition.zeilen && pos.spalte < definition.spalten)
            {
                feld.zellen[pos.zeile][pos.spalte].gruppen.push_back(gruppe);
            }
        }
    }

    // Comes last, since the loops above read the parameter.
    feld.definition = std::move(definition);
    return feld;
}

void SudokuSpielfeld::neu_beginnen(SudokuSpielDefinition neue_definition)
{
    *this = neu(std::move(neue_definition));
}

void SudokuSpielfeld::setze_wert(std::uint32_t zeile, std::uint32_t spalte, std::uint32_t wert)
{
    if (zeile >= definition.zeilen || spalte >= definition.spalten)
    {
        return;
    }
    auto& zelle = zellen[zeile][spalte];
    zelle.wert = wert;
    zelle.kandidaten = 0;
    if (wert == 0)
    {
        // The cleared cell must already hold 0 here, because the recalculation reads the symbols
        // from the board.
        kandidaten_neu_berechnen();
        return;
    }
    // For a 5 the mask drops bit 4, turning 0x1FF into 0x1EF. Entering 5 over a 3 does not give
    // the 3 back to the groups; that waits for the next clearing.
    const std::uint32_t maske = ~bit_fuer(wert);
    for (const auto& gruppe : zelle.gruppen)
    {
        for (const auto& pos : gruppe)
        {
            zellen[pos.zeile][pos.spalte].kandidaten &= maske;
        }
    }
}

// Setting one bit again would not do: another cell may still rule out the same symbol. All sets
// are refilled before any symbol is removed, or a later refill would undo earlier removals. Filled
// cells get a set as well.
void SudokuSpielfeld::kandidaten_neu_berechnen()
{
    for (auto& zeile : zellen)
    {
        for (auto& zelle : zeile)
        {
            zelle.kandidaten = definition.alle_kandidaten;
        }
    }
    for (const auto& zeile : zellen)
    {
        for (const auto& zelle : zeile)
        {
            if (zelle.wert == 0)
            {
                continue;
            }
            const std::uint32_t maske = ~bit_fuer(zelle.wert);
            for (const auto& gruppe : zelle.gruppen)
            {
                for (const auto& pos : gruppe)
                {
                    zellen[pos.zeile][pos.spalte].kandidaten &= maske;
                }
            }
        }
    }
}

std::vector<std::vector<std::uint32_t>> SudokuSpielfeld::werte() const
{
    std::vector<std::vector<std::uint32_t>> ergebnis;
    ergebnis.reserve(zellen.size());
    for (const auto& zeile : zellen)
    {
        std::vector<std::uint32_t> reihe;
        reihe.reserve(zeile.size());
        for (const auto& zelle : zeile)
        {
            reihe.push_back(zelle.wert);
        }
        ergebnis.push_back(std::move(reihe));
    }
    return ergebnis;
}
