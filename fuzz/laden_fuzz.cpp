// libFuzzer harness for laden: any bytes as the content of a save file. Besides what
// AddressSanitizer and UndefinedBehaviorSanitizer see, every input is checked:
// - a refused text leaves the game exactly as it was (type, values, candidates);
// - an accepted text is valid JSON to nlohmann's own DOM parser, which reads it
//   independently, and the board holds exactly the values that parser finds;
// - the loaded game saved again loads back the same, and saves to the same text.
// A broken check aborts, which libFuzzer reports as a finding.
#include "modelview/spielstand.h"
#include "modelview/sudokuspiel_modelview.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{

[[noreturn]] void fund(const char* was)
{
    std::fprintf(stderr, "laden_fuzz: %s\n", was);
    std::abort();
}

// Candidate bits 0 .. 16: every symbol of the largest type and the first bit none has.
constexpr std::uint32_t KANDIDATEN_GEPRUEFT = 17;

struct Anblick
{
    SpielTyp typ{};
    std::vector<std::vector<std::uint32_t>> werte;
    std::vector<std::uint32_t> kandidaten;

    friend bool operator==(const Anblick&, const Anblick&) = default;
};

Anblick ansehen(const SudokuSpielModelview& spiel)
{
    Anblick anblick{spiel.spiel_typ(), {}, {}};
    const std::size_t zeilen = spiel.zeilen();
    const std::size_t spalten = spiel.spalten();
    anblick.werte.reserve(zeilen);
    anblick.kandidaten.reserve(zeilen * spalten * KANDIDATEN_GEPRUEFT);
    for (std::size_t z = 0; z < zeilen; ++z)
    {
        anblick.werte.emplace_back();
        anblick.werte.back().reserve(spalten);
        for (std::size_t s = 0; s < spalten; ++s)
        {
            anblick.werte.back().push_back(spiel.wert(z, s));
            for (std::uint32_t k = 0; k < KANDIDATEN_GEPRUEFT; ++k)
            {
                anblick.kandidaten.push_back(spiel.kandidat(z, s, k));
            }
        }
    }
    return anblick;
}

// Not the start type and not empty, so that a load that stopped half-way would show.
SudokuSpielModelview ausgangsspiel()
{
    auto spiel = SudokuSpielModelview::neu();
    spiel.neues_spiel(SpielTyp::Typ4x4);
    spiel.setze_wert(0, 0, 16);
    spiel.setze_wert(3, 7, 5);
    spiel.setze_wert(15, 15, 1);
    return spiel;
}

bool ist_meldung_fuer_ungueltigen_text(const std::string& text)
{
    return std::string_view(text).starts_with("Ungültige Datei: ");
}

// The accepted text as nlohmann's DOM parser reads it must be the loaded game.
void vergleiche_mit_dom(const nlohmann::json& dom, const SudokuSpielModelview& spiel,
                        const Ergebnis<std::string>& ergebnis)
{
    if (dom.is_discarded())
    {
        fund("accepted a text that is not JSON");
    }
    const bool liste = dom.is_array();
    if (!(liste && dom.size() == 3) &&
        !(dom.is_object() && dom.contains("spiel_type") && dom.contains("spiel_feld")))
    {
        fund("accepted a value without the members");
    }
    const auto& typ = liste ? dom[1] : dom["spiel_type"];
    const auto& feld = liste ? dom[2] : dom["spiel_feld"];
    const std::string label(bezeichnung(spiel.spiel_typ()));
    if (!typ.is_string() || typ.get<std::string>() != label || ergebnis.text() != label)
    {
        fund("loaded type is not the file's");
    }
    if (!feld.is_array() || feld.size() != spiel.zeilen())
    {
        fund("loaded board has not the file's rows");
    }
    const std::uint32_t n = spiel.block_zeilen() * spiel.block_spalten();
    for (std::size_t z = 0; z < feld.size(); ++z)
    {
        if (!feld[z].is_array() || feld[z].size() != spiel.spalten())
        {
            fund("loaded row has not the file's length");
        }
        for (std::size_t s = 0; s < feld[z].size(); ++s)
        {
            const auto& wert = feld[z][s];
            if (!wert.is_number_unsigned() || wert.get<std::uint64_t>() != spiel.wert(z, s))
            {
                fund("loaded value is not the file's");
            }
            if (spiel.wert(z, s) > n)
            {
                fund("the board was handed a value above N");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    // The game a text is loaded into. A refusal leaves it as it was, checked below, so it
    // serves the next input too; only an accepted text costs a fresh one.
    static SudokuSpielModelview spiel = ausgangsspiel();
    static const Anblick AUSGANG = ansehen(spiel);
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);

    const Ergebnis<std::string> ergebnis = spiel.laden(text);

    if (!ergebnis.erfolg())
    {
        if (!(ansehen(spiel) == AUSGANG))
        {
            fund("a refused text changed the game");
        }
        const bool wohlgeformt =
            ergebnis.text() == "Ungültiger Spieltyp" || ergebnis.text() == "Ungültige Spielfelder";
        if (!wohlgeformt && !ist_meldung_fuer_ungueltigen_text(ergebnis.text()))
        {
            fund("a refusal with an unknown message");
        }
        if (wohlgeformt && nlohmann::json::accept(text, /*ignore_comments=*/false) == false)
        {
            fund("malformed text got past the reader");
        }
        return 0;
    }

    const nlohmann::json dom = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                                     /*ignore_comments=*/false);
    vergleiche_mit_dom(dom, spiel, ergebnis);

    // Saving again loads back the same game and writes the same text.
    const std::string gespeichert = spielstand_text(spiel.spielstand());
    auto wieder = ausgangsspiel();
    if (!wieder.laden(gespeichert).erfolg())
    {
        fund("the saved text of a loaded game does not load");
    }
    const Anblick geladen = ansehen(spiel);
    const Anblick wieder_geladen = ansehen(wieder);
    if (geladen.typ != wieder_geladen.typ || geladen.werte != wieder_geladen.werte)
    {
        fund("saved and loaded again, the game differs");
    }
    if (spielstand_text(wieder.spielstand()) != gespeichert)
    {
        fund("save, load, save gives another text");
    }
    spiel = ausgangsspiel();
    return 0;
}
