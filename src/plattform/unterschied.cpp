#include "plattform/unterschied.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// A draw list is a sequence of triangles, each drawn with its command's clip rectangle and
// texture, in order. A pixel that no differing triangle covers, in either frame, sees the same
// triangles in the same order and comes out the same. So the damage of a list is the bounds of
// its differing triangles in both frames, each clipped to its command's clip rectangle. Where a
// list keeps its shape they are found vertex by vertex; where it changed shape, every triangle
// counts (searching such a list for the unchanged ones was measured to save nothing).
//
// Sections: comparing, damage, gathering into rectangles.

namespace
{

// --- Comparing ----------------------------------------------------------------------------

bool gleich(ImVec2 a, ImVec2 b)
{
    return a.x == b.x && a.y == b.y;
}

// Same origin, size, scale and number of lists: the frames can be compared list by list.
bool gleicher_rahmen(const BildSicht& a, const BildSicht& b)
{
    return gleich(a.ursprung, b.ursprung) && gleich(a.groesse, b.groesse) &&
           gleich(a.skalierung, b.skalierung) && a.listen.size() == b.listen.size();
}

// Everything of a command that decides what it draws but its texture (ImDrawCmd has padding; no
// memcmp).
bool gleicher_befehl(const ImDrawCmd& a, const ImDrawCmd& b)
{
    const ImVec4& p = a.ClipRect;
    const ImVec4& q = b.ClipRect;
    return p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w && a.VtxOffset == b.VtxOffset &&
           a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount && a.UserCallback == b.UserCallback &&
           a.UserCallbackData == b.UserCallbackData;
}

// ImDrawVert is 20 bytes without padding: two positions, two texture coordinates, one colour.
static_assert(sizeof(ImDrawVert) == 2 * sizeof(ImVec2) + sizeof(ImU32));

template <typename T> bool gleiche_bytes(std::span<const T> a, std::span<const T> b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// Same commands, textures and indices and as many vertices: only vertices can differ.
bool gleiche_gestalt(const ListenSicht& a, const ListenSicht& b)
{
    return a.befehle.size() == b.befehle.size() &&
           std::equal(a.befehle.begin(), a.befehle.end(), b.befehle.begin(), gleicher_befehl) &&
           a.texturen == b.texturen && a.ecken.size() == b.ecken.size() &&
           gleiche_bytes(a.indizes, b.indizes);
}

// --- Damage -------------------------------------------------------------------------------

// Bounds in points of an area, growing; empty while x0 > x1.
struct Umriss
{
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;

    bool leer() const { return x0 > x1 || y0 > y1; }
    void dazu(const Umriss& u)
    {
        x0 = std::min(x0, u.x0);
        y0 = std::min(y0, u.y0);
        x1 = std::max(x1, u.x1);
        y1 = std::max(y1, u.y1);
    }
    void beschneiden(const ImVec4& clip)
    {
        x0 = std::max(x0, clip.x);
        y0 = std::max(y0, clip.y);
        x1 = std::min(x1, clip.z);
        y1 = std::min(y1, clip.w);
    }
};

// Adds the triangle at index to u, unless its three corners lie on one point: then it paints no
// pixel, wherever that is (the board keeps one in every cell as the place of the fill under the
// pointer).
void dreieck_dazu(Umriss& u, const ImDrawVert* ecken, const ImDrawIdx* index, unsigned int basis)
{
    const ImDrawVert& p = ecken[basis + index[0]];
    const ImDrawVert& q = ecken[basis + index[1]];
    const ImDrawVert& r = ecken[basis + index[2]];
    if (p.pos.x == q.pos.x && p.pos.y == q.pos.y && p.pos.x == r.pos.x && p.pos.y == r.pos.y)
    {
        return;
    }
    for (const ImDrawVert* v : {&p, &q, &r})
    {
        u.x0 = std::min(u.x0, v->pos.x);
        u.y0 = std::min(u.y0, v->pos.y);
        u.x1 = std::max(u.x1, v->pos.x);
        u.y1 = std::max(u.y1, v->pos.y);
    }
}

// More separate pieces than this in one list, and they become their common bounds.
constexpr std::size_t MAX_STUECKE = 16;

// The damage of two lists of the same shape: what the pointer changes is mostly a colour or a
// place in a list of thousands of corners. A triangle is then the same in both frames exactly when
// its three vertices are. Pieces that touch are gathered. False when no vertex differs.
bool schaden_gleicher_gestalt(const ListenSicht& a, const ListenSicht& b, std::vector<Umriss>& stuecke)
{
    const std::size_t n = a.ecken.size();
    const auto gleicher_vertex = [&](std::size_t v)
    { return std::memcmp(&a.ecken[v], &b.ecken[v], sizeof(ImDrawVert)) == 0; };
    // Whole blocks first: a memcmp over many vertices is much faster than one per vertex.
    constexpr std::size_t BLOCK = 64;
    std::size_t erster = 0;
    while (erster + BLOCK <= n &&
           std::memcmp(&a.ecken[erster], &b.ecken[erster], BLOCK * sizeof(ImDrawVert)) == 0)
    {
        erster += BLOCK;
    }
    while (erster < n && gleicher_vertex(erster))
    {
        ++erster;
    }
    if (erster == n)
    {
        return false;
    }
    std::size_t letzter = n - 1;
    while (letzter >= BLOCK && std::memcmp(&a.ecken[letzter + 1 - BLOCK], &b.ecken[letzter + 1 - BLOCK],
                                           BLOCK * sizeof(ImDrawVert)) == 0)
    {
        letzter -= BLOCK;
    }
    while (gleicher_vertex(letzter))
    {
        --letzter;
    }

    const std::size_t anfang = stuecke.size();
    const auto dazu = [&](Umriss u)
    {
        for (std::size_t i = anfang; i < stuecke.size(); ++i)
        {
            Umriss& stueck = stuecke[i];
            if (u.x0 <= stueck.x1 && stueck.x0 <= u.x1 && u.y0 <= stueck.y1 && stueck.y0 <= u.y1)
            {
                stueck.dazu(u);
                return;
            }
        }
        if (stuecke.size() - anfang < MAX_STUECKE)
        {
            stuecke.push_back(u);
            return;
        }
        for (std::size_t i = anfang + 1; i < stuecke.size(); ++i)
        {
            stuecke[anfang].dazu(stuecke[i]);
        }
        stuecke.resize(anfang + 1);
        stuecke[anfang].dazu(u);
    };
    for (const ImDrawCmd& befehl : a.befehle)
    {
        const ImDrawIdx* index = a.indizes.data() + befehl.IdxOffset;
        for (unsigned int k = 0; k + 3 <= befehl.ElemCount; k += 3)
        {
            bool anders = false;
            for (unsigned int e = 0; e < 3 && !anders; ++e)
            {
                const std::size_t v = befehl.VtxOffset + index[k + e];
                anders = v >= erster && v <= letzter && !gleicher_vertex(v);
            }
            if (!anders)
            {
                continue;
            }
            Umriss u;
            dreieck_dazu(u, a.ecken.data(), index + k, befehl.VtxOffset);
            dreieck_dazu(u, b.ecken.data(), index + k, befehl.VtxOffset);
            u.beschneiden(befehl.ClipRect);
            if (!u.leer())
            {
                dazu(u);
            }
        }
    }
    return true;
}

// The bounds of everything a list draws.
Umriss umriss_der_liste(const ListenSicht& liste)
{
    Umriss gesamt;
    for (const ImDrawCmd& befehl : liste.befehle)
    {
        const ImDrawIdx* index = liste.indizes.data() + befehl.IdxOffset;
        Umriss teil;
        for (unsigned int k = 0; k + 3 <= befehl.ElemCount; k += 3)
        {
            dreieck_dazu(teil, liste.ecken.data(), index + k, befehl.VtxOffset);
        }
        teil.beschneiden(befehl.ClipRect);
        if (!teil.leer())
        {
            gesamt.dazu(teil);
        }
    }
    return gesamt;
}

// --- Gathering into rectangles --------------------------------------------------------------

// Anti-aliased edges reach half a pixel beyond their vertices; rounding outwards covers them,
// and one pixel more keeps clear of any rounding in the rasteriser.
constexpr int SAUM = 1;

// More rectangles than this, or more than this share of the window, and the whole frame is drawn.
constexpr std::size_t MAX_RECHTECKE = 8;
constexpr double MAX_ANTEIL = 0.6;

Rechteck in_pixel(const Umriss& u, const BildSicht& bild)
{
    const auto px = [&](float punkt, float ursprung, float skalierung)
    { return (punkt - ursprung) * skalierung; };
    const Rechteck& f = bild.flaeche;
    return {std::max(f.x0, static_cast<int>(std::floor(px(u.x0, bild.ursprung.x, bild.skalierung.x))) - SAUM),
            std::max(f.y0, static_cast<int>(std::floor(px(u.y0, bild.ursprung.y, bild.skalierung.y))) - SAUM),
            std::min(f.x1, static_cast<int>(std::ceil(px(u.x1, bild.ursprung.x, bild.skalierung.x))) + SAUM),
            std::min(f.y1, static_cast<int>(std::ceil(px(u.y1, bild.ursprung.y, bild.skalierung.y))) + SAUM)};
}

bool ueberlappen(const Rechteck& a, const Rechteck& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Rectangles close together are drawn as one: a command that reaches two of them is drawn twice,
// which costs more than the few pixels between them.
bool nah(const Rechteck& a, const Rechteck& b)
{
    return vereinigung(a, b).flaeche() <= 2 * (a.flaeche() + b.flaeche());
}

// Overlapping rectangles, and those close together, become their bounds, until none overlap:
// every pixel is drawn once.
void zusammenlegen(std::vector<Rechteck>& rechtecke)
{
    for (bool weiter = true; weiter;)
    {
        weiter = false;
        for (std::size_t i = 0; i < rechtecke.size() && !weiter; ++i)
        {
            for (std::size_t j = i + 1; j < rechtecke.size(); ++j)
            {
                if (ueberlappen(rechtecke[i], rechtecke[j]) || nah(rechtecke[i], rechtecke[j]))
                {
                    rechtecke[i] = vereinigung(rechtecke[i], rechtecke[j]);
                    rechtecke.erase(rechtecke.begin() + static_cast<std::ptrdiff_t>(j));
                    weiter = true;
                    break;
                }
            }
        }
    }
}

// The textures and callbacks of the lists walked so far.
struct Befehlsarten
{
    std::vector<ImTextureID> texturen;
    bool rueckruf = false;

    void dazu(const ListenSicht& liste)
    {
        for (const ImTextureID textur : liste.texturen)
        {
            if (std::find(texturen.begin(), texturen.end(), textur) == texturen.end())
            {
                texturen.push_back(textur);
            }
        }
        for (const ImDrawCmd& befehl : liste.befehle)
        {
            rueckruf = rueckruf || befehl.UserCallback != nullptr;
        }
    }
};

} // namespace

Unterschied vergleichen(const BildSicht& alt, const BildSicht& neu, bool texturen_neu)
{
    const Unterschied ganz{Unterschied::Art::Ganz, {}};
    if (texturen_neu || !gleicher_rahmen(alt, neu))
    {
        return ganz;
    }
    // A list of the same shape uses the old textures and callbacks; only the others can bring new
    // ones.
    Befehlsarten vorher;
    Befehlsarten neu_gestaltet;
    bool anders = false;
    std::vector<Rechteck> rechtecke;
    std::vector<Umriss> stuecke;
    for (std::size_t i = 0; i < neu.listen.size(); ++i)
    {
        const ListenSicht& a = alt.listen[i];
        const ListenSicht& b = neu.listen[i];
        vorher.dazu(a);
        stuecke.clear();
        if (gleiche_gestalt(a, b))
        {
            anders = schaden_gleicher_gestalt(a, b, stuecke) || anders;
        }
        else
        {
            anders = true;
            neu_gestaltet.dazu(b);
            Umriss schaden = umriss_der_liste(a);
            schaden.dazu(umriss_der_liste(b));
            if (!schaden.leer())
            {
                stuecke.push_back(schaden);
            }
        }
        for (const Umriss& stueck : stuecke)
        {
            if (const Rechteck r = in_pixel(stueck, neu); !r.leer())
            {
                rechtecke.push_back(r);
            }
        }
    }
    if (!anders)
    {
        return {Unterschied::Art::Gleich, {}};
    }
    if (vorher.rueckruf || neu_gestaltet.rueckruf)
    {
        return ganz; // a callback may draw anything
    }
    // A texture the last frame did not use may hold new pixels under an old name.
    for (const ImTextureID textur : neu_gestaltet.texturen)
    {
        if (std::find(vorher.texturen.begin(), vorher.texturen.end(), textur) == vorher.texturen.end())
        {
            return ganz;
        }
    }
    zusammenlegen(rechtecke);
    long long summe = 0;
    for (const Rechteck& r : rechtecke)
    {
        summe += r.flaeche();
    }
    if (rechtecke.size() > MAX_RECHTECKE ||
        static_cast<double>(summe) > MAX_ANTEIL * static_cast<double>(neu.flaeche.flaeche()))
    {
        return ganz;
    }
    return {Unterschied::Art::Teile, std::move(rechtecke)};
}
