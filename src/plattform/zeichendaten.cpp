/*
 * Turns ImGui's draw data into a view that borrows its buffers, then copies such a view into
 * memory that outlives the frame. sicht_auf fills the spans and reads the texture names;
 * uebernehmen copies the elements and points its own view at the copies.
 */
#include "plattform/zeichendaten.h"

#include "fassung/uebernommene_regeln.h"

// The pixel size is cut, not rounded: 101 points at scale 1.5 give 151 pixels.
BildSicht::BildSicht(ImVec2 o, ImVec2 g, ImVec2 s)
    : ursprung(o), groesse(g),
      skalierung(s), flaeche{0, 0, static_cast<int>(g.x * s.x), static_cast<int>(g.y * s.y)}
{
}

BildSicht sicht_auf(const ImDrawData& daten)
{
    BildSicht bild(daten.DisplayPos, daten.DisplaySize, daten.FramebufferScale);
    bild.listen.resize(zeichenlisten(daten).size());
    for (std::size_t i = 0; i < bild.listen.size(); ++i)
    {
        const ImDrawList& liste = *zeichenlisten(daten)[i];
        ListenSicht& sicht = bild.listen[i];
        sicht.befehle = {liste.CmdBuffer.Data, static_cast<std::size_t>(liste.CmdBuffer.Size)};
        sicht.ecken = {liste.VtxBuffer.Data, static_cast<std::size_t>(liste.VtxBuffer.Size)};
        sicht.indizes = {liste.IdxBuffer.Data, static_cast<std::size_t>(liste.IdxBuffer.Size)};
        sicht.texturen.reserve(sicht.befehle.size());
        for (const ImDrawCmd& befehl : sicht.befehle)
        {
            sicht.texturen.push_back(textur_von(befehl));
        }
    }
    return bild;
}

// bild must not be this object's own sicht(), because assign may not read from the vector it
// overwrites.
void Zeichendaten::uebernehmen(const BildSicht& bild)
{
    listen_.resize(bild.listen.size());
    sicht_.ursprung = bild.ursprung;
    sicht_.groesse = bild.groesse;
    sicht_.skalierung = bild.skalierung;
    sicht_.flaeche = bild.flaeche;
    sicht_.listen.resize(bild.listen.size());
    for (std::size_t i = 0; i < bild.listen.size(); ++i)
    {
        const ListenSicht& quelle = bild.listen[i];
        Liste& liste = listen_[i];
        liste.befehle.assign(quelle.befehle.begin(), quelle.befehle.end());
        liste.ecken.assign(quelle.ecken.begin(), quelle.ecken.end());
        liste.indizes.assign(quelle.indizes.begin(), quelle.indizes.end());
        ListenSicht& sicht = sicht_.listen[i];
        // Set only after the assigns above, which can reallocate and would leave earlier spans
        // dangling.
        sicht.befehle = liste.befehle;
        sicht.ecken = liste.ecken;
        sicht.indizes = liste.indizes;
        sicht.texturen.assign(quelle.texturen.begin(), quelle.texturen.end());
    }
    // A frame without lists counts too: leer() is true only before the first call.
    gueltig_ = true;
}
