// Times SudokuSpielModelview::loesen on puzzles that single candidates and single places
// solve completely, one or more per game type. Before anything is timed, every puzzle is
// solved once and checked, so a broken solver cannot post a fast time.
//
// Each iteration loads the puzzle afresh into a new empty game (neues_spiel, then setze_wert
// for every given symbol). "loesen/<type>" times loesen alone, with the loading paused out of
// the clock; "laden/<type>" times the loading alone.
#include "modelview/sudokuspiel_modelview.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

struct Raetsel
{
    const char* name;
    SpielTyp typ;
    // One text per row: '.' is an empty cell, '1'-'9' and 'A'-'G' are the symbols 1 to 16.
    // On "5x9" the cells in no grid are '.' too.
    std::vector<const char*> zeilen;
};

// Each puzzle comes from a full solution with cells removed in random order as long as the
// two rules still finished it, so few givens are left and many steps are needed.
const std::vector<Raetsel> RAETSEL = {
    {"2x2", SpielTyp::Typ2x2, {"....", "..42", "14..", "...."}},
    {"3x2", SpielTyp::Typ3x2, {"5...1.", ".24...", "......", "15....", "....36", "......"}},
    {"2x3", SpielTyp::Typ2x3, {"..6...", "...41.", ".....3", "1...2.", "..163.", "......"}},
    {"3x3",
     SpielTyp::Typ3x3,
     {"......97.", "2.......6", ".45.2....", "....584..", ".1.6.4...", "9......1.", "7.....1..", "...9.....",
      ".32.4...."}},
    {"4x4",
     SpielTyp::Typ4x4,
     {"...D.63..1....G.", "2........8.5....", "E...5.F...9...A.", "5.F.CB9DA..21..7", "..B.4.6.7E..5.F.",
      ".2...E17........", "G.1..5..........", "D..FA..9..64....", "...8..C..4.7...E", "..E1............",
      ".AC.......EFD985", "74.6FG.1..5.....", ".3.C1.4...G8....", ".74.8..E..D.....", "8....9.5........",
      "B9.5.3..2...F..G"}},
    {"5x9", SpielTyp::Typ5x9, {".....83.5......32...9", ".......7......5......", ".2.6.9......6...1..25",
                               ".94..............6.9.", "1...............9.1..", "...7...83...7.4....5.",
                               "..1.3.5..........7...", "8...6...1.........8..", ".......3...7.......6.",
                               "......6.94...........", "........8....79......", ".......2.6...........",
                               "......7...8.........3", "2.......3.......8.2..", ".94..3...............",
                               ".3.....41..........32", ".6.9..............5..", "9.18....7...8...67..1",
                               "32..7........7..1...5", "...4.8.2......8...6..", "........9......6..41."}},
};

std::uint32_t symbol(char z)
{
    if (z == '.')
    {
        return 0;
    }
    return z <= '9' ? static_cast<std::uint32_t>(z - '0') : static_cast<std::uint32_t>(z - 'A' + 10);
}

void laden(SudokuSpielModelview& spiel, const Raetsel& raetsel)
{
    spiel.neues_spiel(raetsel.typ);
    for (std::size_t r = 0; r < raetsel.zeilen.size(); ++r)
    {
        for (std::size_t c = 0; raetsel.zeilen[r][c] != '\0'; ++c)
        {
            if (const std::uint32_t w = symbol(raetsel.zeilen[r][c]); w != 0)
            {
                spiel.setze_wert(r, c, w);
            }
        }
    }
}

[[noreturn]] void abbrechen(const Raetsel& raetsel, const std::string& grund)
{
    std::fprintf(stderr, "puzzle %s: %s\n", raetsel.name, grund.c_str());
    std::exit(1);
}

// Solves the puzzle once and ends the program unless the board is complete and valid: every
// group holds each symbol once, the givens are unchanged and cells in no group stay empty.
void pruefen(const Raetsel& raetsel)
{
    const auto definition = SudokuSpielDefinition::fuer_typ(raetsel.typ);
    if (raetsel.zeilen.size() != definition.zeilen)
    {
        abbrechen(raetsel, "wrong number of rows");
    }
    auto spiel = SudokuSpielModelview::neu();
    laden(spiel, raetsel);
    spiel.loesen();

    std::vector<std::vector<bool>> bedeckt(definition.zeilen, std::vector<bool>(definition.spalten, false));
    const std::uint32_t n = definition.block_zeilen * definition.block_spalten;
    for (const auto& gruppe : definition.gruppen)
    {
        std::vector<std::uint32_t> werte;
        for (const auto& p : gruppe)
        {
            bedeckt[p.zeile][p.spalte] = true;
            werte.push_back(spiel.wert(p.zeile, p.spalte));
        }
        std::sort(werte.begin(), werte.end());
        for (std::uint32_t i = 0; i < n; ++i)
        {
            if (werte.size() != n || werte[i] != i + 1)
            {
                abbrechen(raetsel, "a group starting at row " + std::to_string(gruppe.front().zeile) +
                                       ", column " + std::to_string(gruppe.front().spalte) +
                                       " is not solved");
            }
        }
    }
    for (std::uint32_t r = 0; r < definition.zeilen; ++r)
    {
        if (std::char_traits<char>::length(raetsel.zeilen[r]) != definition.spalten)
        {
            abbrechen(raetsel, "row " + std::to_string(r) + " has the wrong length");
        }
        for (std::uint32_t c = 0; c < definition.spalten; ++c)
        {
            const std::uint32_t gegeben = symbol(raetsel.zeilen[r][c]);
            const std::uint32_t wert = spiel.wert(r, c);
            if (!bedeckt[r][c] && wert != 0)
            {
                abbrechen(raetsel,
                          "cell in no group was filled at " + std::to_string(r) + "," + std::to_string(c));
            }
            if (gegeben != 0 && wert != gegeben)
            {
                abbrechen(raetsel, "given changed at " + std::to_string(r) + "," + std::to_string(c));
            }
        }
    }
}

void loesen_messen(benchmark::State& state, const Raetsel& raetsel)
{
    auto spiel = SudokuSpielModelview::neu();
    for (auto _ : state)
    {
        state.PauseTiming();
        laden(spiel, raetsel);
        state.ResumeTiming();
        spiel.loesen();
    }
    benchmark::DoNotOptimize(spiel.wert(0, 0));
}

void laden_messen(benchmark::State& state, const Raetsel& raetsel)
{
    auto spiel = SudokuSpielModelview::neu();
    for (auto _ : state)
    {
        laden(spiel, raetsel);
        benchmark::DoNotOptimize(spiel.wert(0, 0));
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const auto& raetsel : RAETSEL)
    {
        pruefen(raetsel);
    }
    for (const auto& raetsel : RAETSEL)
    {
        benchmark::RegisterBenchmark((std::string("loesen/") + raetsel.name).c_str(), loesen_messen, raetsel)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& raetsel : RAETSEL)
    {
        benchmark::RegisterBenchmark((std::string("laden/") + raetsel.name).c_str(), laden_messen, raetsel)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
