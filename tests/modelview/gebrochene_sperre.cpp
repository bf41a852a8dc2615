// A lock broken by an exception inside an operation that holds it ends the program, with its
// one line on standard error, at the next operation; for both modelviews.
//
// The game modelview is broken the way it can break in use: memory runs out while an operation
// holds the lock. This binary replaces the global operator new (its own binary, so no other test
// runs over it) and lets every allocation fail from a chosen one on. The layout modelview's
// operations only copy a few numbers and can throw nothing, so no operation of it can break its
// lock; for it, the lock type it is built on, Geschuetzt<SudokuLayout>, is broken directly.
#include "modelview/sudokulayout_modelview.h"
#include "modelview/sudokuspiel_modelview.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{

std::atomic<long> allokationen{0};                                  // operator new calls so far
std::atomic<long> erste_fehlende{std::numeric_limits<long>::max()}; // from this call on, none succeeds

} // namespace

void* operator new(std::size_t groesse)
{
    if (allokationen.fetch_add(1) >= erste_fehlende.load())
    {
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(groesse == 0 ? 1 : groesse))
    {
        return p;
    }
    throw std::bad_alloc();
}

// The form that answers nullptr must come from the same allocator as the others: GoogleTest
// allocates with it and frees with the replaced operator delete (AddressSanitizer reports the
// mismatch otherwise).
void* operator new(std::size_t groesse, const std::nothrow_t&) noexcept
{
    try
    {
        return ::operator new(groesse);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// Not inlined: where the compiler sees free() meet a pointer from operator new it warns of a
// mismatch, which these replacements are not.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

const char* const MELDUNG = "^Interner Fehler: eine Sperre ist nach einem abgebrochenen Vorgang ungültig\n$";

// neues_spiel builds the new definition before it takes the lock, then the empty board under
// it. Letting every allocation fail after those of the definition makes the first allocation
// under the lock fail: the operation ends by std::bad_alloc while it holds the lock.
void speicher_geht_unter_der_sperre_aus(SudokuSpielModelview& spiel)
{
    const long vorher = allokationen.load();
    const auto probe = SudokuSpielDefinition::fuer_typ(SpielTyp::Typ5x9);
    const long fuer_die_definition = allokationen.load() - vorher;

    bool geworfen = false;
    erste_fehlende = allokationen.load() + fuer_die_definition;
    try
    {
        spiel.neues_spiel(SpielTyp::Typ5x9);
    }
    catch (const std::bad_alloc&)
    {
        geworfen = true;
    }
    erste_fehlende = std::numeric_limits<long>::max();
    if (!geworfen)
    {
        // Then the next operation would not end the program either, and the death test fails.
        std::fputs("neues_spiel ended without running out of memory\n", stderr);
    }
}

TEST(GebrocheneSperreDeathTest, SpielModelviewEndetBeimNaechstenVorgang)
{
    const std::pair<const char*, std::function<void(SudokuSpielModelview&)>> naechste[] = {
        {"spiel_typ", [](SudokuSpielModelview& s) { s.spiel_typ(); }},
        {"wert", [](SudokuSpielModelview& s) { s.wert(0, 0); }},
        {"kandidaten", [](SudokuSpielModelview& s) { s.kandidaten(0, 0); }},
        {"setze_wert", [](SudokuSpielModelview& s) { s.setze_wert(0, 0, 1); }},
        {"loesen", [](SudokuSpielModelview& s) { s.loesen(); }},
        {"neues_spiel", [](SudokuSpielModelview& s) { s.neues_spiel(SpielTyp::Typ2x2); }},
        {"speichern", [](SudokuSpielModelview& s) { s.speichern("/tmp/sudoku-nie-geschrieben.pzlx"); }},
        {"laden",
         [](SudokuSpielModelview& s)
         {
             s.laden(
                 R"({"version":"1.0.0","spiel_type":"2x2","spiel_feld":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})");
         }},
    };
    for (const auto& [name, vorgang] : naechste)
    {
        SCOPED_TRACE(name);
        EXPECT_DEATH(
            {
                auto spiel = SudokuSpielModelview::neu();
                speicher_geht_unter_der_sperre_aus(spiel);
                vorgang(spiel);
            },
            MELDUNG);
    }
}

// The same failure without the following operation: the program goes on, and the exception
// reached the caller. (Running out of memory ends the real program, which catches nothing.)
TEST(GebrocheneSperre, AusnahmeErreichtDenAufrufer)
{
    auto spiel = SudokuSpielModelview::neu();
    testing::internal::CaptureStderr();
    speicher_geht_unter_der_sperre_aus(spiel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(GebrocheneSperreDeathTest, SperreDesLayoutsEndetBeimNaechstenZugriff)
{
    EXPECT_DEATH(
        {
            Geschuetzt<SudokuLayout> layout(SudokuLayout{});
            try
            {
                layout.mit(
                    [](SudokuLayout& d)
                    {
                        d.zoom = 2.0; // half done when the failure comes
                        throw std::runtime_error("Abbruch");
                    });
            }
            catch (const std::runtime_error&)
            {
            }
            layout.mit([](const SudokuLayout& d) { return d.zoom; });
        },
        MELDUNG);
}

} // namespace
