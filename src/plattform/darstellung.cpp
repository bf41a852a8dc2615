#include "plattform/darstellung.h"

#include <vector>

bool Darstellung::praesentieren(ImDrawData& daten, std::array<int, 2> framebuffer, ImVec4 klarfarbe,
                                bool neue_schrift)
{
    const auto [breite, hoehe] = framebuffer;
    if (breite <= 0 || hoehe <= 0)
    {
        return false; // iconified: nothing to draw into; restoring shows the whole picture
    }
    const BildSicht bild = sicht_auf(daten);
    const bool vergleichbar = !neue_schrift && !gezeigt_.leer();
    const bool anders = !vergleichbar || !gleich(gezeigt_.sicht(), bild);
    if (!anders && !ganz_zeigen_)
    {
        return false;
    }

    std::vector<Rechteck> bereiche; // none: the whole window
    bool nochmal = false;           // shown at a new size: once more, whole
    if (gezeigt_.leer())
    {
        teilbild_.erstes_bild(daten, framebuffer, klarfarbe);
    }
    else
    {
        // Drawn again only where it changed; a new atlas redraws everything. When the window
        // system asked for the whole picture, what it kept of the last one may be lost as well:
        // drawn whole too.
        if (vergleichbar && anders && !ganz_zeigen_)
        {
            bereiche = schaeden(gezeigt_.sicht(), bild);
            if (bereiche.size() == 1 && bereiche.front() == bildflaeche(bild))
            {
                bereiche.clear();
            }
        }
        if (!teilbild_.zeichnen(daten, framebuffer, bereiche, klarfarbe))
        {
            bereiche.clear();
        }
        nochmal = teilbild_.zeigen(bereiche);
    }
    ganz_zeigen_ = nochmal;
    gezeigt_.uebernehmen(bild);
    if (nach_dem_zeigen_)
    {
        nach_dem_zeigen_(bereiche);
    }
    return anders || nochmal;
}
