#include "plattform/zeichenplan.h"

#include "fassung/uebernommene_regeln.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

// Sections: the backend's clipping, the cut draw list, the plan.

// --- The backend's clipping ------------------------------------------------------------------

Rechteck schere_des_backends(const ImVec4& clip, const BildSicht& bild)
{
    const ImVec2 o = bild.ursprung;
    const ImVec2 s = bild.skalierung;
    const ImVec2 min((clip.x - o.x) * s.x, (clip.y - o.y) * s.y);
    const ImVec2 max((clip.z - o.x) * s.x, (clip.w - o.y) * s.y);
    if (max.x <= min.x || max.y <= min.y)
    {
        return {};
    }
    const int fb_hoehe = bild.flaeche.y1;
    const int x = static_cast<int>(min.x);
    const int y_gl = static_cast<int>(static_cast<float>(fb_hoehe) - max.y);
    const int w = static_cast<int>(max.x - min.x);
    const int h = static_cast<int>(max.y - min.y);
    return {x, fb_hoehe - y_gl - h, x + w, fb_hoehe - y_gl};
}

namespace
{

// A point coordinate that the backend turns into exactly pixel n: n / skalierung, or a
// neighbouring float where that rounds.
std::optional<float> punkt_fuer(int n, float skalierung)
{
    const float ziel = static_cast<float>(n);
    float punkt = ziel / skalierung;
    for (int versuch = 0; versuch < 8; ++versuch)
    {
        const float pixel = punkt * skalierung;
        if (pixel == ziel)
        {
            return punkt;
        }
        punkt = std::nextafter(punkt, pixel < ziel ? std::numeric_limits<float>::infinity()
                                                   : -std::numeric_limits<float>::infinity());
    }
    return std::nullopt;
}

// The clip rectangle that makes the backend set exactly the scissor box r (not empty), at an
// origin of 0.
std::optional<ImVec4> clip_fuer(const Rechteck& r, ImVec2 skalierung)
{
    const auto x0 = punkt_fuer(r.x0, skalierung.x);
    const auto y0 = punkt_fuer(r.y0, skalierung.y);
    const auto x1 = punkt_fuer(r.x1, skalierung.x);
    const auto y1 = punkt_fuer(r.y1, skalierung.y);
    if (!x0 || !y0 || !x1 || !y1)
    {
        return std::nullopt;
    }
    return ImVec4(*x0, *y0, *x1, *y1);
}

Rechteck schnitt(const Rechteck& a, const Rechteck& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// y from the bottom of the framebuffer the backend draws into, which can be a pixel lower than the
// window's.
GlRechteck in_gl(const Rechteck& r, const BildSicht& bild)
{
    return {r.x0, bild.flaeche.y1 - r.y1, r.x1 - r.x0, r.y1 - r.y0};
}

// --- The cut draw list -----------------------------------------------------------------------

// A part of the damage that a command's scissor box meets: the clip rectangle that cuts the
// command to it, and whether a triangle of the command reaches it, tested in points a pixel wider
// on each side, so that rounding never cuts a triangle off.
struct Stueck
{
    ImVec4 clip;
    ImVec4 weiter;
    bool erreicht = false;
};

// Appends the command with just the vertices it uses, erster to letzter: it draws there exactly
// what it drew in its own list.
void anhaengen(Teilliste& teil, ImDrawCmd befehl, const ListenSicht& liste, unsigned int erster,
               unsigned int letzter)
{
    const ImDrawVert* ecken = liste.ecken.data() + befehl.VtxOffset;
    const ImDrawIdx* indizes = liste.indizes.data() + befehl.IdxOffset;
    const std::size_t ecken_basis = teil.ecken.size();
    const std::size_t index_basis = teil.indizes.size();
    teil.ecken.insert(teil.ecken.end(), ecken + erster, ecken + letzter + 1);
    for (unsigned int k = 0; k < befehl.ElemCount; ++k)
    {
        teil.indizes.push_back(static_cast<ImDrawIdx>(indizes[k] - erster));
    }
    befehl.VtxOffset = static_cast<unsigned int>(ecken_basis);
    befehl.IdxOffset = static_cast<unsigned int>(index_basis);
    teil.befehle.push_back(befehl);
}

// The commands that reach the damage, in drawing order, each once per rectangle it reaches, cut to
// it; none when some part cannot be cut exactly as the backend would cut it. A command that
// reaches a rectangle is drawn whole, with the scissor box doing the cutting: the software
// renderer decides per draw, from the number of indices and their grouping, whether it takes
// pairs of triangles for rectangles and fills them another way, which can round a blended pixel
// differently; a run cut out of the command would not always be grouped as the whole command is.
// Repeated from Mesa's llvmpipe (fassung/uebernommene_regeln.h): triangle pairs as rectangles.
std::optional<Teilliste> zuschneiden(const BildSicht& bild, std::span<const Rechteck> bereiche)
{
    if (bild.ursprung.x != 0.0f || bild.ursprung.y != 0.0f)
    {
        return std::nullopt;
    }
    const ImVec2 s = bild.skalierung;
    Teilliste teil;
    std::vector<Stueck> stuecke;
    for (const ListenSicht& liste : bild.listen)
    {
        for (const ImDrawCmd& befehl : liste.befehle)
        {
            const Rechteck schere = schere_des_backends(befehl.ClipRect, bild);
            stuecke.clear();
            for (const Rechteck& bereich : bereiche)
            {
                const Rechteck stueck = schnitt(schere, bereich);
                if (stueck.leer())
                {
                    continue;
                }
                const std::optional<ImVec4> clip = clip_fuer(stueck, s);
                if (!clip || schere_des_backends(*clip, bild) != stueck)
                {
                    return std::nullopt;
                }
                const auto punkt = [](int pixel, float skalierung)
                { return static_cast<float>(pixel) / skalierung; };
                stuecke.push_back({*clip, ImVec4(punkt(stueck.x0 - 1, s.x), punkt(stueck.y0 - 1, s.y),
                                                 punkt(stueck.x1 + 1, s.x), punkt(stueck.y1 + 1, s.y))});
            }
            if (stuecke.empty())
            {
                continue;
            }
            // One walk over the command's triangles (ImGui's commands draw whole ones): the parts
            // they reach, and the vertices they use.
            const ImDrawIdx* index = liste.indizes.data() + befehl.IdxOffset;
            const ImDrawVert* ecken = liste.ecken.data() + befehl.VtxOffset;
            unsigned int erster = std::numeric_limits<unsigned int>::max();
            unsigned int letzter = 0;
            std::size_t offen = stuecke.size();
            for (unsigned int k = 0; k + 3 <= befehl.ElemCount; k += 3)
            {
                erster = std::min<unsigned int>({erster, index[k], index[k + 1], index[k + 2]});
                letzter = std::max<unsigned int>({letzter, index[k], index[k + 1], index[k + 2]});
                if (offen == 0)
                {
                    continue;
                }
                const ImVec2 a = ecken[index[k]].pos;
                const ImVec2 b = ecken[index[k + 1]].pos;
                const ImVec2 c = ecken[index[k + 2]].pos;
                const float x0 = std::min({a.x, b.x, c.x});
                const float y0 = std::min({a.y, b.y, c.y});
                const float x1 = std::max({a.x, b.x, c.x});
                const float y1 = std::max({a.y, b.y, c.y});
                for (Stueck& stueck : stuecke)
                {
                    const ImVec4& w = stueck.weiter;
                    if (!stueck.erreicht && x1 >= w.x && x0 <= w.z && y1 >= w.y && y0 <= w.w)
                    {
                        stueck.erreicht = true;
                        --offen;
                    }
                }
            }
            for (const Stueck& stueck : stuecke)
            {
                if (stueck.erreicht)
                {
                    ImDrawCmd kopie = befehl;
                    kopie.ClipRect = stueck.clip;
                    anhaengen(teil, kopie, liste, erster, letzter);
                }
            }
        }
    }
    return teil;
}

// Only the rectangles, when the frame can be cut to them exactly; else all of it.
Zeichnung zeichnung_fuer(const BildSicht& bild, std::span<const Rechteck> bereiche)
{
    std::optional<Teilliste> teil = zuschneiden(bild, bereiche);
    if (!teil)
    {
        return {};
    }
    Zeichnung zeichnung{false, {}, std::move(*teil)};
    for (const Rechteck& r : bereiche)
    {
        zeichnung.scheren.push_back(in_gl(r, bild));
    }
    return zeichnung;
}

// Each copy is a round trip to the X server; the back buffer holds the whole picture, so a copy of
// the rectangles' bounds is right between them as well. One copy, unless the bounds are much
// larger than the rectangles.
std::vector<GlRechteck> kopien(std::span<const Rechteck> bereiche, const BildSicht& bild)
{
    Rechteck umriss = bereiche.front();
    long long summe = 0;
    for (const Rechteck& r : bereiche)
    {
        umriss = vereinigung(umriss, r);
        summe += r.flaeche();
    }
    constexpr long long SPIELRAUM = 256 * 256; // pixels copied in vain rather than a second round trip
    if (umriss.flaeche() <= summe + SPIELRAUM)
    {
        return {in_gl(umriss, bild)};
    }
    std::vector<GlRechteck> einzeln;
    for (const Rechteck& r : bereiche)
    {
        einzeln.push_back(in_gl(r, bild));
    }
    return einzeln;
}

} // namespace

// --- The plan --------------------------------------------------------------------------------

Zeichenplan planen(const Unterschied& unterschied, const BildSicht& bild, std::array<int, 2> framebuffer,
                   const Bildstand& stand)
{
    using Zeigen = Zeichenplan::Zeigen;
    Zeichenplan plan;
    const auto [breite, hoehe] = framebuffer;
    plan.breite = breite;
    plan.hoehe = hoehe;
    const bool erstes = stand.breite == 0 && stand.hoehe == 0;
    plan.neue_groesse = breite != stand.breite || hoehe != stand.hoehe;
    const bool teilkopie = stand.weg == Zeigeweg::Teilkopie;
    const std::vector<Rechteck>& bereiche = unterschied.rechtecke;
    // Teilkopie draws into the back buffer, which keeps the picture only until the next swap.
    if (unterschied.art == Unterschied::Art::Teile && !plan.neue_groesse &&
        !(teilkopie && stand.rueckpuffer_unbekannt))
    {
        plan.zeichnung = zeichnung_fuer(bild, bereiche);
    }

    // The window system learns the back buffer's new size at a swap: until then a picture at a
    // new size is drawn or copied into a buffer of the old one. The first picture has no old one,
    // unless the back buffer says it was made at a size the window no longer has.
    if (plan.neue_groesse)
    {
        const bool puffer_bekannt = stand.puffer_breite > 0 && stand.puffer_hoehe > 0;
        const bool puffer_veraltet =
            puffer_bekannt && (stand.puffer_breite != breite || stand.puffer_hoehe != hoehe);
        plan.zeigen = Zeigen::Tauschen;
        plan.nochmal = !erstes || puffer_veraltet;
    }
    else if (plan.zeichnung.ganz)
    {
        plan.zeigen = teilkopie ? Zeigen::Kopieren : Zeigen::Tauschen;
        if (teilkopie)
        {
            plan.gezeigt = {{0, 0, breite, hoehe}};
        }
    }
    else if (bereiche.empty())
    {
        plan.zeigen = Zeigen::Nichts;
    }
    else if (teilkopie)
    {
        plan.zeigen = Zeigen::Kopieren;
        plan.gezeigt = kopien(bereiche, bild);
    }
    else if (stand.schaden_tausch)
    {
        plan.zeigen = Zeigen::SchadenTauschen;
        plan.gezeigt = plan.zeichnung.scheren;
    }

    if (erstes)
    {
        if (teilkopie)
        {
            plan.danach.emplace_back();
        }
        const Rechteck ecke{0, 0, 1, 1};
        if (Zeichnung teil = zeichnung_fuer(bild, {&ecke, 1}); !teil.ganz)
        {
            plan.danach.push_back(std::move(teil));
        }
    }
    return plan;
}
