// The one current game behind a lock, with the commands and queries the view uses.
// Every operation takes the lock once, does one read or one change and releases it.
#pragma once

#include "model/sudoku_spielfeld.h"
#include "modelview/ergebnis.h"
#include "modelview/geschuetzt.h"
#include "modelview/spielstand.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class SudokuSpielModelview
{
  public:
    // An empty "3x3" game.
    static SudokuSpielModelview neu();

    void neues_spiel(SpielTyp typ);

    SpielTyp spiel_typ() const;
    std::uint32_t zeilen() const;
    std::uint32_t spalten() const;
    std::uint32_t block_zeilen() const;
    std::uint32_t block_spalten() const;

    // Queries outside the board answer 0 (Keine).
    std::uint32_t wert(std::size_t zeile, std::size_t spalte) const;
    RahmenPosition rahmen(std::size_t zeile, std::size_t spalte) const;
    // index + 1 while symbol index + 1 is a candidate of the cell, else 0.
    std::uint32_t kandidat(std::size_t zeile, std::size_t spalte, std::uint32_t index) const;
    // The cell's whole candidate set (bit k: symbol k+1), for painting a cell under one hold
    // of the lock; 0 outside the board.
    std::uint32_t kandidaten(std::size_t zeile, std::size_t spalte) const;

    // wert > 0 enters a symbol, 0 clears the cell; outside the board nothing happens.
    void setze_wert(std::size_t zeile, std::size_t spalte, std::uint32_t wert);

    // Repeats solving steps, each under a fresh hold of the lock, until one changes nothing.
    void loesen();

    // The record that speichern writes: version "1.0.0", the type's label, every value.
    Spielstand spielstand() const;

    // Writes the game to pfad; a failure never leaves a half-written file there. Success
    // "gespeicher", or a failure with the system's error text. The lock is held only while
    // the text is built.
    Ergebnis<std::string> speichern(const std::string& pfad) const;

    // Replaces the game by the one in text, the whole content of a save file: an empty game
    // of its type, then every value entered row by row. Success with the type's label, or a
    // failure with its message ("Ungültiger Spieltyp", "Ungültige Spielfelder", or
    // "Ungültige Datei: ..." for malformed text), and then the game is unchanged.
    Ergebnis<std::string> laden(std::string_view text);

  private:
    using Spiel = Geschuetzt<SudokuSpielfeld>;
    explicit SudokuSpielModelview(std::shared_ptr<Spiel> spiel) : spiel_(std::move(spiel)) {}

    std::shared_ptr<Spiel> spiel_;
};
