#include "modelview/sudokuspiel_modelview.h"

namespace
{

bool auf_dem_brett(const SudokuSpielfeld& feld, std::size_t zeile, std::size_t spalte)
{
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
            const bool moeglich = (feld.zellen[zeile][spalte].kandidaten >> (index % 32)) & 1u;
            return moeglich ? index + 1 : 0;
        });
}

void SudokuSpielModelview::setze_wert(std::size_t zeile, std::size_t spalte, std::uint32_t wert)
{
    spiel_->mit(
        [&](SudokuSpielfeld& feld)
        {
            // Checked here, before the indices are narrowed to the field's 32-bit positions.
            if (auf_dem_brett(feld, zeile, spalte))
            {
                feld.setze_wert(static_cast<std::uint32_t>(zeile), static_cast<std::uint32_t>(spalte), wert);
            }
        });
}

void SudokuSpielModelview::loesen()
{
    while (spiel_->mit([](SudokuSpielfeld& feld) { return feld.loese_schritt(); }))
    {
    }
}
