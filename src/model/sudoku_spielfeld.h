// The state of one game: the board's cells with their symbols, candidate sets and box
// positions, entering and clearing symbols, and the two solving passes.
//
// Sections: cell data, the field, solving.
#pragma once

#include "model/sudoku_spiel_definition.h"

#include <cstdint>
#include <vector>

// Where a cell lies inside its box; tells the board painting which box lines to draw.
enum class RahmenPosition : std::uint8_t
{
    Keine = 0, // in no box (the 72 uncovered cells of "5x9")
    Innen = 1,
    Oben = 2,
    Unten = 3,
    Rechts = 4,
    Links = 5,
    ObenRechts = 6,
    ObenLinks = 7,
    UntenRechts = 8,
    UntenLinks = 9,
};

struct SpielfeldZelle
{
    std::uint32_t wert = 0;       // 0 = empty, 1..N = symbol
    std::uint32_t kandidaten = 0; // bit k: symbol k+1 is still possible
    RahmenPosition rahmen = RahmenPosition::Keine;
    // Copies of the definition's groups that hold this cell, in the definition's order, so
    // that entering a symbol walks only these.
    std::vector<Gruppe> gruppen;
};

// Invariants kept by setze_wert:
// - after entering w > 0 in a cell, its set is 0 and no cell of its groups has bit w-1 set
//   (until the next clearing);
// - after a clearing, every set is alle_kandidaten minus the symbols of the cell's groups;
// - entering never adds a candidate anywhere.
struct SudokuSpielfeld
{
    SudokuSpielDefinition definition;
    std::vector<std::vector<SpielfeldZelle>> zellen; // [zeile][spalte]

    static SudokuSpielfeld neu(SudokuSpielDefinition definition);

    // Replaces definition and cells by those of an empty board; all symbols are lost.
    void neu_beginnen(SudokuSpielDefinition neue_definition);

    // wert > 0 enters a symbol, 0 clears the cell; a position outside the board is ignored.
    // A symbol is not compared with N: larger values are stored as they come.
    void setze_wert(std::uint32_t zeile, std::uint32_t spalte, std::uint32_t wert);

    // The symbols row by row, 0 for an empty cell.
    std::vector<std::vector<std::uint32_t>> werte() const;

    // Solving. Each pass enters what it finds through setze_wert and says whether it
    // entered anything.
    bool setze_einzige_kandidaten(); // a cell with exactly one candidate
    bool setze_einzige_plaetze();    // a symbol with exactly one place in a group
    bool loese_schritt();            // both passes, always both

  private:
    void kandidaten_neu_berechnen();
};
