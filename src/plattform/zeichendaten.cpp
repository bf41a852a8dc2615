#include "plattform/zeichendaten.h"

#include "fassung/uebernommene_regeln.h"

BildSicht::BildSicht(ImVec2 ursprung_, ImVec2 groesse_, ImVec2 skalierung_)
    : ursprung(ursprung_), groesse(groesse_),
      skalierung(skalierung_), flaeche{0, 0, static_cast<int>(groesse_.x * skalierung_.x),
                                       static_cast<int>(groesse_.y * skalierung_.y)}
{
}

BildSicht sicht_auf(const ImDrawData& daten)
{
    BildSicht bild(daten.DisplayPos, daten.DisplaySize, daten.FramebufferScale);
    bild.listen.reserve(zeichenlisten(daten).size());
    for (const ImDrawList* zeiger : zeichenlisten(daten))
    {
        const ImDrawList& liste = *zeiger;
        bild.listen.push_back({{liste.CmdBuffer.Data, static_cast<std::size_t>(liste.CmdBuffer.Size)},
                               {liste.VtxBuffer.Data, static_cast<std::size_t>(liste.VtxBuffer.Size)},
                               {liste.IdxBuffer.Data, static_cast<std::size_t>(liste.IdxBuffer.Size)}});
    }
    return bild;
}

void Zeichendaten::uebernehmen(const BildSicht& bild)
{
    listen_.resize(bild.listen.size());
    sicht_.ursprung = bild.ursprung;
    sicht_.groesse = bild.groesse;
    sicht_.skalierung = bild.skalierung;
    sicht_.flaeche = bild.flaeche;
    sicht_.listen.clear();
    for (std::size_t i = 0; i < bild.listen.size(); ++i)
    {
        Liste& liste = listen_[i];
        liste.befehle.assign(bild.listen[i].befehle.begin(), bild.listen[i].befehle.end());
        for (ImDrawCmd& befehl : liste.befehle)
        {
            textur_festhalten(befehl);
        }
        liste.ecken.assign(bild.listen[i].ecken.begin(), bild.listen[i].ecken.end());
        liste.indizes.assign(bild.listen[i].indizes.begin(), bild.listen[i].indizes.end());
        sicht_.listen.push_back({liste.befehle, liste.ecken, liste.indizes});
    }
    gueltig_ = true;
}
