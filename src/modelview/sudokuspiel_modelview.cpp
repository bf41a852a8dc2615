/*
 * Runs the current game: queries, moves, solving, saving and loading all reach the board through
 * one lock, and copies of the object share that board. Saving takes a copy of the record under the
 * lock and writes it afterwards. Loading parses and checks the text first, then replays it through
 * neues_spiel and setze_wert. The lock is not recursive, so no method here may be called from
 * inside a mit callback.
 */
#include "modelview/sudokuspiel_modelview.h"

#include "modelview/datei_schreiben.h"

namespace
{

bool auf_dem_brett(const SudokuSpielfeld& feld, std::size_t zeile, std::size_t spalte)
{
    // Call this under the same hold as the cell access it protects; otherwise a neues_spiel in
    // between could change the dimensions. The indices are unsigned, so no lower bound is needed.
    return zeile < feld.definition.zeilen && spalte < feld.definition.spalten;
}

} // namespace

SudokuSpielModelview SudokuSpielModelview::neu()
{
    auto feld = SudokuSpielfeld::neu(SudokuSpielDefinition::fuer_typ(SpielTyp::Typ3x3));
    return SudokuSpielModelview(std::make_shared<Spiel>(std::move(feld)));
}

void SudokuSpielModelview::neues_spiel(SpielTyp typ)
{
    // The definition is built outside the lock; only the swap happens under it.
    auto definition = SudokuSpielDefinition::fuer_typ(typ);
    // An exception leaving this callback marks the lock broken, and the next access ends the
    // program.
    spiel_->mit([&](SudokuSpielfeld& feld) { feld.neu_beginnen(std::move(definition)); });
}

SpielTyp SudokuSpielModelview::spiel_typ() const
{
    return spiel_->mit([](const SudokuSpielfeld& feld) { return feld.definition.spiel_typ; });
}

std::uint32_t SudokuSpielModelview::zeilen() const
{
    return spiel_->mit([](const SudokuSpielfeld& feld) { return feld.definition.zeilen; });
}

std::uint32_t SudokuSpielModelview::spalten() const
{
    return spiel_->mit([](const SudokuSpielfeld& feld) { return feld.definition.spalten; });
}

std::uint32_t SudokuSpielModelview::block_zeilen() const
{
    return spiel_->mit([](const SudokuSpielfeld& feld) { return feld.definition.block_zeilen; });
}

std::uint32_t SudokuSpielModelview::block_spalten() const
{
    return spiel_->mit([](const SudokuSpielfeld& feld) { return feld.definition.block_spalten; });
}

std::uint32_t SudokuSpielModelview::wert(std::size_t zeile, std::size_t spalte) const
{
    return spiel_->mit([&](const SudokuSpielfeld& feld) -> std::uint32_t
                       { return auf_dem_brett(feld, zeile, spalte) ? feld.zellen[zeile][spalte].wert : 0; });
}

RahmenPosition SudokuSpielModelview::rahmen(std::size_t zeile, std::size_t spalte) const
{
    return spiel_->mit(
        [&](const SudokuSpielfeld& feld) {
            return auf_dem_brett(feld, zeile, spalte) ? feld.zellen[zeile][spalte].rahmen
                                                      : RahmenPosition::Keine;
        });
}

std::uint32_t SudokuSpielModelview::kandidat(std::size_t zeile, std::size_t spalte, std::uint32_t index) const
{
    return spiel_->mit(
        [&](const SudokuSpielfeld& feld) -> std::uint32_t
        {
            if (!auf_dem_brett(feld, zeile, spalte))
            {
                return 0;
            }
            // The remainder keeps the shift count within 0 .. 31. With only bits 2 and 4 set,
            // index 2 answers 3 and index 1 answers 0.
            const bool moeglich = (feld.zellen[zeile][spalte].kandidaten >> (index % 32)) & 1u;
            return moeglich ? index + 1 : 0;
        });
}

std::uint32_t SudokuSpielModelview::kandidaten(std::size_t zeile, std::size_t spalte) const
{
    return spiel_->mit(
        [&](const SudokuSpielfeld& feld) -> std::uint32_t
        { return auf_dem_brett(feld, zeile, spalte) ? feld.zellen[zeile][spalte].kandidaten : 0; });
}

void SudokuSpielModelview::setze_wert(std::size_t zeile, std::size_t spalte, std::uint32_t wert)
{
    spiel_->mit(
        [&](SudokuSpielfeld& feld)
        {
            // Checked here, before the indices are narrowed to the field's 32-bit positions.
            if (auf_dem_brett(feld, zeile, spalte))
            {
                // Without the check above, zeile 4294967296 would narrow to 0 and change the top
                // row.
                feld.setze_wert(static_cast<std::uint32_t>(zeile), static_cast<std::uint32_t>(spalte), wert);
            }
        });
}

void SudokuSpielModelview::loesen()
{
    // The condition does the work and the body stays empty. Other threads can read or change the
    // board between two steps.
    while (spiel_->mit([](SudokuSpielfeld& feld) { return feld.loese_schritt(); }))
    {
    }
}

Spielstand SudokuSpielModelview::spielstand() const
{
    return spiel_->mit(
        [](const SudokuSpielfeld& feld) {
            return Spielstand{"1.0.0", std::string(bezeichnung(feld.definition.spiel_typ)), feld.werte()};
        });
}

Ergebnis<std::string> SudokuSpielModelview::speichern(const std::string& pfad) const
{
    // The lock is already released when the record becomes JSON, so a slow disk does not hold up
    // other threads.
    const std::string text = spielstand_text(spielstand());
    if (const auto geschrieben = datei_ersetzen(pfad, text); !geschrieben)
    {
        return Ergebnis<std::string>::fehler(geschrieben.meldung());
    }
    return Ergebnis<std::string>::ok("gespeicher");
}

Ergebnis<std::string> SudokuSpielModelview::laden(std::string_view text)
{
    const auto gelesen = lies_spielstand(text);
    if (!gelesen)
    {
        return Ergebnis<std::string>::fehler(gelesen.meldung());
    }
    const Spielstand& stand = gelesen.wert();
    const auto typ = aus_bezeichnung(stand.spiel_type);
    if (!typ)
    {
        return Ergebnis<std::string>::fehler("Ungültiger Spieltyp");
    }

    // Everything is checked before the game is touched. A value above N is refused too: the
    // board and the cell widget know only the symbols 1 .. N.
    const auto definition = SudokuSpielDefinition::fuer_typ(*typ);
    // For blocks of 3 by 3, n is 9: values 0 .. 9 pass, and a 10 refuses the whole text.
    const std::uint32_t n = definition.block_zeilen * definition.block_spalten;
    // Oversized boards still fail here although the reader caps them: 30 rows arrive as 22, one
    // more than the largest board has. Once false, passt stays false.
    bool passt = stand.spiel_feld.size() == definition.zeilen;
    for (const auto& reihe : stand.spiel_feld)
    {
        passt = passt && reihe.size() == definition.spalten;
        for (const std::uint32_t wert : reihe)
        {
            passt = passt && wert <= n;
        }
    }
    if (!passt)
    {
        return Ergebnis<std::string>::fehler("Ungültige Spielfelder");
    }

    // From here on the game changes. Each call takes the lock itself, so this sequence must stay
    // outside mit, where a second lock attempt by the same thread would be undefined.
    neues_spiel(*typ);
    for (std::size_t zeile = 0; zeile < stand.spiel_feld.size(); ++zeile)
    {
        for (std::size_t spalte = 0; spalte < stand.spiel_feld[zeile].size(); ++spalte)
        {
            setze_wert(zeile, spalte, stand.spiel_feld[zeile][spalte]);
        }
    }
    return Ergebnis<std::string>::ok(std::string(bezeichnung(*typ)));
}
