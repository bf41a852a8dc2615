// The save-file record and its JSON text: the exact form the program writes, and a strict
// reader that takes nothing but a well-formed record and says what is wrong and where.
#pragma once

#include "modelview/ergebnis.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Spielstand
{
    std::string version;    // written as "1.0.0"; read but never compared
    std::string spiel_type; // the type's label, e.g. "3x3"
    // Row by row from the top, each row left to right; 0 is an empty cell.
    std::vector<std::vector<std::uint32_t>> spiel_feld;
};

// The members in the order version, spiel_type, spiel_feld, indented by two blanks, no
// line break after the closing brace. The strings must be valid UTF-8.
std::string spielstand_text(const Spielstand& stand);

// The largest board of any type is 21 x 21. The reader keeps at most one row and one value
// per row beyond that: such a board is refused for every type anyway, and the memory a
// hostile text can make the reader take stays small.
inline constexpr std::size_t GROESSTE_FELDSEITE = 21;

// Reads one JSON object with the members version (string), spiel_type (string) and
// spiel_feld (array of arrays of integers 0 .. 4294967295) in any order, other members
// skipped; or an array of exactly these three values in this order. Only blank, tab, line
// feed and carriage return may stand around it. Type label and board shape are not checked.
// A malformed text fails with "Ungültige Datei: ", what is wrong, and the line and column the
// parser had reached.
Ergebnis<Spielstand> lies_spielstand(std::string_view text);
