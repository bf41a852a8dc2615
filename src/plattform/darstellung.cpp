#include "plattform/darstellung.h"

bool Darstellung::praesentieren(ImDrawData& daten, std::array<int, 2> framebuffer, ImVec4 klarfarbe,
                                bool texturen_neu)
{
    const auto [breite, hoehe] = framebuffer;
    if (breite <= 0 || hoehe <= 0)
    {
        return false; // iconified: nothing to draw into; restoring shows the whole picture
    }
    const Unterschied ganz{Unterschied::Art::Ganz, {}};
    const BildSicht bild = sicht_auf(daten);
    const Unterschied unterschied =
        gezeigt_.leer() ? ganz : vergleichen(gezeigt_.sicht(), bild, texturen_neu);
    const bool anders = unterschied.art != Unterschied::Art::Gleich;
    if (!anders && !ganz_zeigen_)
    {
        return false;
    }
    // When the window system asked for the whole picture, what it kept of the last one may be
    // lost as well: drawn whole too.
    const Zeichenplan plan = planen(ganz_zeigen_ ? ganz : unterschied, bild, framebuffer, teilbild_.stand());
    teilbild_.ausfuehren(plan, daten, klarfarbe);
    ganz_zeigen_ = plan.nochmal;
    gezeigt_.uebernehmen(bild);
    if (nach_dem_zeigen_)
    {
        nach_dem_zeigen_(plan);
    }
    return anders || plan.nochmal;
}
