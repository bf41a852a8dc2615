#include "plattform/zeichendaten.h"

#include "view/imgui_fassung.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

bool gleich(ImVec2 a, ImVec2 b)
{
    return a.x == b.x && a.y == b.y;
}

bool gleich(const ImVec4& a, const ImVec4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Everything of a command that decides what it draws (ImDrawCmd has padding; no memcmp).
bool gleicher_befehl(const ImDrawCmd& a, const ImDrawCmd& b)
{
    return gleich(a.ClipRect, b.ClipRect) && a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset &&
           a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount && a.UserCallback == b.UserCallback &&
           a.UserCallbackData == b.UserCallbackData;
}

// ImDrawVert is 20 bytes without padding: two positions, two texture coordinates, one colour.
static_assert(sizeof(ImDrawVert) == 2 * sizeof(ImVec2) + sizeof(ImU32));

template <typename T> bool gleiche_bytes(std::span<const T> a, std::span<const T> b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

} // namespace

BildSicht sicht_auf(const ImDrawData& daten)
{
    BildSicht bild{daten.DisplayPos, daten.DisplaySize, daten.FramebufferScale, {}};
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

bool gleich(const BildSicht& a, const BildSicht& b)
{
    if (!gleich(a.ursprung, b.ursprung) || !gleich(a.groesse, b.groesse) ||
        !gleich(a.skalierung, b.skalierung) || a.listen.size() != b.listen.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.listen.size(); ++i)
    {
        const ListenSicht& la = a.listen[i];
        const ListenSicht& lb = b.listen[i];
        if (la.befehle.size() != lb.befehle.size() ||
            !std::equal(la.befehle.begin(), la.befehle.end(), lb.befehle.begin(), gleicher_befehl) ||
            !gleiche_bytes(la.indizes, lb.indizes) || !gleiche_bytes(la.ecken, lb.ecken))
        {
            return false;
        }
    }
    return true;
}

void Zeichendaten::uebernehmen(const BildSicht& bild)
{
    ursprung_ = bild.ursprung;
    groesse_ = bild.groesse;
    skalierung_ = bild.skalierung;
    listen_.resize(bild.listen.size());
    for (std::size_t i = 0; i < bild.listen.size(); ++i)
    {
        listen_[i].befehle.assign(bild.listen[i].befehle.begin(), bild.listen[i].befehle.end());
        listen_[i].ecken.assign(bild.listen[i].ecken.begin(), bild.listen[i].ecken.end());
        listen_[i].indizes.assign(bild.listen[i].indizes.begin(), bild.listen[i].indizes.end());
    }
    gueltig_ = true;
}

BildSicht Zeichendaten::sicht() const
{
    BildSicht bild{ursprung_, groesse_, skalierung_, {}};
    bild.listen.reserve(listen_.size());
    for (const Liste& liste : listen_)
    {
        bild.listen.push_back({liste.befehle, liste.ecken, liste.indizes});
    }
    return bild;
}

// --- Damage --------------------------------------------------------------------------------
//
// A draw list is a sequence of triangles, each drawn with its command's clip rectangle and
// texture, in order. Where two frames' lists share a run of triangles at the front and at the
// back, the pixels that no triangle in between touches (in either frame) come out the same: they
// see the same triangles in the same order. So the damage of a list is the bounds of its
// differing middle triangles in both frames, clipped to their commands' clip rectangles.

namespace
{

// A triangle corner as the renderer sees it: the vertex and the state of its command.
struct Ecke
{
    const ImDrawVert* vertex;
    const ImDrawCmd* befehl;
};

bool gleiche_ecke(const Ecke& a, const Ecke& b)
{
    return std::memcmp(a.vertex, b.vertex, sizeof(ImDrawVert)) == 0 &&
           gleich(a.befehl->ClipRect, b.befehl->ClipRect) && a.befehl->TextureId == b.befehl->TextureId;
}

// The corners of a list in drawing order, one command at a time.
class Ecken
{
  public:
    explicit Ecken(const ListenSicht& liste) : liste_(liste)
    {
        for (const ImDrawCmd& befehl : liste.befehle)
        {
            anzahl_ += befehl.ElemCount;
        }
    }
    std::size_t anzahl() const { return anzahl_; }

    // Corner i; i goes up or down by one between calls, so the command is found by stepping.
    Ecke bei(std::size_t i)
    {
        while (i < anfang_)
        {
            --befehl_;
            anfang_ -= liste_.befehle[befehl_].ElemCount;
        }
        while (i >= anfang_ + liste_.befehle[befehl_].ElemCount)
        {
            anfang_ += liste_.befehle[befehl_].ElemCount;
            ++befehl_;
        }
        const ImDrawCmd& befehl = liste_.befehle[befehl_];
        const std::size_t index = befehl.IdxOffset + (i - anfang_);
        const std::size_t vertex = befehl.VtxOffset + liste_.indizes[index];
        return {&liste_.ecken[vertex], &befehl};
    }

    bool hat_rueckruf() const
    {
        return std::any_of(liste_.befehle.begin(), liste_.befehle.end(),
                           [](const ImDrawCmd& befehl) { return befehl.UserCallback != nullptr; });
    }

  private:
    const ListenSicht& liste_;
    std::size_t anzahl_ = 0;
    std::size_t befehl_ = 0; // command holding corner anfang_
    std::size_t anfang_ = 0;
};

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
};

// The bounds of corners [von, bis) of a list, each command's part clipped to its clip rectangle.
Umriss umriss_der_ecken(Ecken& ecken, std::size_t von, std::size_t bis)
{
    Umriss gesamt;
    Umriss teil;
    const ImDrawCmd* befehl = nullptr;
    const auto teil_abschliessen = [&]
    {
        if (befehl != nullptr && !teil.leer())
        {
            teil.x0 = std::max(teil.x0, befehl->ClipRect.x);
            teil.y0 = std::max(teil.y0, befehl->ClipRect.y);
            teil.x1 = std::min(teil.x1, befehl->ClipRect.z);
            teil.y1 = std::min(teil.y1, befehl->ClipRect.w);
            if (!teil.leer())
            {
                gesamt.dazu(teil);
            }
        }
        teil = Umriss{};
    };
    for (std::size_t i = von; i < bis; ++i)
    {
        const Ecke ecke = ecken.bei(i);
        if (ecke.befehl != befehl)
        {
            teil_abschliessen();
            befehl = ecke.befehl;
        }
        teil.x0 = std::min(teil.x0, ecke.vertex->pos.x);
        teil.y0 = std::min(teil.y0, ecke.vertex->pos.y);
        teil.x1 = std::max(teil.x1, ecke.vertex->pos.x);
        teil.y1 = std::max(teil.y1, ecke.vertex->pos.y);
    }
    teil_abschliessen();
    return gesamt;
}

// How many corners at the front and at the back of two lists are the same.
struct GleicheEnden
{
    std::size_t vorn = 0;
    std::size_t hinten = 0;
};

GleicheEnden gleiche_enden(Ecken& a, Ecken& b)
{
    const std::size_t kuerzer = std::min(a.anzahl(), b.anzahl());
    GleicheEnden enden;
    while (enden.vorn < kuerzer && gleiche_ecke(a.bei(enden.vorn), b.bei(enden.vorn)))
    {
        ++enden.vorn;
    }
    while (enden.vorn + enden.hinten < kuerzer &&
           gleiche_ecke(a.bei(a.anzahl() - 1 - enden.hinten), b.bei(b.anzahl() - 1 - enden.hinten)))
    {
        ++enden.hinten;
    }
    return enden;
}

// Whether a triangle's three corners lie on one point: it paints no pixel, wherever that is.
bool ohne_flaeche(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c)
{
    return gleich(a.pos, b.pos) && gleich(a.pos, c.pos);
}

// More separate pieces than this in one list, and they become their common bounds.
constexpr std::size_t MAX_STUECKE = 16;

// The damage of two lists with the same commands and indices and as many vertices: what the
// pointer changes is mostly a colour or a place in a list of thousands of corners. A triangle is
// then the same in both frames exactly when its three vertices are, and a pixel that no differing
// triangle covers, in either frame, sees the same triangles in the same order. So the damage is
// the bounds of the differing triangles, each in both frames, clipped to its command's rectangle;
// pieces that touch are gathered. A triangle without area adds nothing (the board keeps one in
// every cell as the place of the fill under the pointer).
void schaden_gleicher_gestalt(const ListenSicht& a, const ListenSicht& b, std::vector<Umriss>& stuecke)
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
        return;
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
    const auto dreieck_dazu =
        [](Umriss& u, const ImDrawVert* ecken, const ImDrawIdx* index, unsigned int basis)
    {
        const ImDrawVert& p = ecken[basis + index[0]];
        const ImDrawVert& q = ecken[basis + index[1]];
        const ImDrawVert& r = ecken[basis + index[2]];
        if (ohne_flaeche(p, q, r))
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
            u.x0 = std::max(u.x0, befehl.ClipRect.x);
            u.y0 = std::max(u.y0, befehl.ClipRect.y);
            u.x1 = std::min(u.x1, befehl.ClipRect.z);
            u.y1 = std::min(u.y1, befehl.ClipRect.w);
            if (!u.leer())
            {
                dazu(u);
            }
        }
    }
}

bool gleiche_gestalt(const ListenSicht& a, const ListenSicht& b)
{
    return a.befehle.size() == b.befehle.size() &&
           std::equal(a.befehle.begin(), a.befehle.end(), b.befehle.begin(), gleicher_befehl) &&
           a.ecken.size() == b.ecken.size() && gleiche_bytes(a.indizes, b.indizes);
}

// The damage of one pair of lists in points, in pieces; none when they draw the same.
void listenschaden(const ListenSicht& alt, const ListenSicht& neu, std::vector<Umriss>& stuecke)
{
    if (gleiche_gestalt(alt, neu))
    {
        schaden_gleicher_gestalt(alt, neu, stuecke);
        return;
    }
    Ecken a(alt);
    Ecken b(neu);
    GleicheEnden enden = gleiche_enden(a, b);
    // A triangle with one corner changed is a changed triangle.
    enden.vorn -= enden.vorn % 3;
    enden.hinten -= enden.hinten % 3;
    Umriss schaden = umriss_der_ecken(a, enden.vorn, a.anzahl() - enden.hinten);
    schaden.dazu(umriss_der_ecken(b, enden.vorn, b.anzahl() - enden.hinten));
    if (!schaden.leer())
    {
        stuecke.push_back(schaden);
    }
}

// Anti-aliased edges reach half a pixel beyond their vertices; rounding outwards covers them,
// and one pixel more keeps clear of any rounding in the rasteriser.
constexpr int SAUM = 1;

// More rectangles than this, or more than this share of the window, and the whole frame is drawn.
constexpr std::size_t MAX_RECHTECKE = 8;
constexpr double MAX_ANTEIL = 0.6;

Rechteck in_pixel(const Umriss& u, const BildSicht& bild, const Rechteck& flaeche)
{
    const auto px = [&](float punkt, float ursprung, float skalierung)
    { return (punkt - ursprung) * skalierung; };
    Rechteck r{static_cast<int>(std::floor(px(u.x0, bild.ursprung.x, bild.skalierung.x))) - SAUM,
               static_cast<int>(std::floor(px(u.y0, bild.ursprung.y, bild.skalierung.y))) - SAUM,
               static_cast<int>(std::ceil(px(u.x1, bild.ursprung.x, bild.skalierung.x))) + SAUM,
               static_cast<int>(std::ceil(px(u.y1, bild.ursprung.y, bild.skalierung.y))) + SAUM};
    r.x0 = std::max(r.x0, flaeche.x0);
    r.y0 = std::max(r.y0, flaeche.y0);
    r.x1 = std::min(r.x1, flaeche.x1);
    r.y1 = std::min(r.y1, flaeche.y1);
    return r;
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

} // namespace

Rechteck vereinigung(const Rechteck& a, const Rechteck& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Rechteck bildflaeche(const BildSicht& bild)
{
    return {0, 0, static_cast<int>(bild.groesse.x * bild.skalierung.x),
            static_cast<int>(bild.groesse.y * bild.skalierung.y)};
}

std::vector<Rechteck> schaeden(const BildSicht& alt, const BildSicht& neu)
{
    const Rechteck flaeche = bildflaeche(neu);
    const std::vector<Rechteck> alles{flaeche};
    if (!gleich(alt.ursprung, neu.ursprung) || !gleich(alt.groesse, neu.groesse) ||
        !gleich(alt.skalierung, neu.skalierung) || alt.listen.size() != neu.listen.size())
    {
        return alles;
    }
    // A texture the last frame did not use may hold new pixels under an old name.
    std::vector<ImTextureID> texturen;
    for (const ListenSicht& liste : alt.listen)
    {
        for (const ImDrawCmd& befehl : liste.befehle)
        {
            if (std::find(texturen.begin(), texturen.end(), befehl.TextureId) == texturen.end())
            {
                texturen.push_back(befehl.TextureId);
            }
        }
    }
    for (const ListenSicht& liste : neu.listen)
    {
        for (const ImDrawCmd& befehl : liste.befehle)
        {
            if (std::find(texturen.begin(), texturen.end(), befehl.TextureId) == texturen.end())
            {
                return alles;
            }
        }
    }
    std::vector<Rechteck> rechtecke;
    std::vector<Umriss> stuecke;
    for (std::size_t i = 0; i < neu.listen.size(); ++i)
    {
        if (Ecken(alt.listen[i]).hat_rueckruf() || Ecken(neu.listen[i]).hat_rueckruf())
        {
            return alles; // a callback may draw anything
        }
        stuecke.clear();
        listenschaden(alt.listen[i], neu.listen[i], stuecke);
        for (const Umriss& stueck : stuecke)
        {
            if (const Rechteck r = in_pixel(stueck, neu, flaeche); !r.leer())
            {
                rechtecke.push_back(r);
            }
        }
    }
    zusammenlegen(rechtecke);
    long long summe = 0;
    for (const Rechteck& r : rechtecke)
    {
        summe += r.flaeche();
    }
    if (rechtecke.size() > MAX_RECHTECKE ||
        static_cast<double>(summe) > MAX_ANTEIL * static_cast<double>(flaeche.flaeche()))
    {
        return alles;
    }
    return rechtecke;
}
