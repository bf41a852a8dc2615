/*
 * Presents a frame's draw lists as borrowed spans, compares two such views and keeps a deep copy
 * of one frame. ImGui's data and the kept copy yield the same view type, so the same comparisons
 * serve both. They go from cheap to costly: frame values and list count, then commands and
 * indices, then vertex bytes. A view owns no commands, vertices or indices: it is good only until
 * the buffers behind it change, for a kept copy until the next uebernehmen().
 */
#include "plattform/zeichendaten.h"

#include "fassung/imgui_fassung.h"

#include <algorithm>
#include <cstring>

namespace
{

// Exact, without tolerance; a NaN equals nothing and so counts as a change.
bool gleich(ImVec2 a, ImVec2 b)
{
    return a.x == b.x && a.y == b.y;
}

// Everything of a command that decides what it draws (ImDrawCmd has padding; no memcmp).
bool gleicher_befehl(const ImDrawCmd& a, const ImDrawCmd& b)
{
    const ImVec4& p = a.ClipRect;
    const ImVec4& q = b.ClipRect;
    return p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w && textur_von(a) == textur_von(b) &&
           a.VtxOffset == b.VtxOffset && a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount &&
           a.UserCallback == b.UserCallback && a.UserCallbackData == b.UserCallbackData;
}

// ImDrawVert is 20 bytes without padding: two positions, two texture coordinates, one colour.
static_assert(sizeof(ImDrawVert) == 2 * sizeof(ImVec2) + sizeof(ImU32));

// Compares representations, not values: 0.0 and -0.0 differ here, which at worst reports a change
// that draws the same. Empty spans are settled first, since their pointers may be null.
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

// Equal list counts are what lets callers use one index for both frames.
bool gleicher_rahmen(const BildSicht& a, const BildSicht& b)
{
    return gleich(a.ursprung, b.ursprung) && gleich(a.groesse, b.groesse) &&
           gleich(a.skalierung, b.skalierung) && a.listen.size() == b.listen.size();
}

bool gleiche_gestalt(const ListenSicht& a, const ListenSicht& b)
{
    // The sizes come first because std::equal reads as many commands from b as a has. Vertices are
    // only counted: a quad moved by one pixel keeps its four vertices and passes here, but fails
    // in gleich().
    return a.befehle.size() == b.befehle.size() &&
           std::equal(a.befehle.begin(), a.befehle.end(), b.befehle.begin(), gleicher_befehl) &&
           a.ecken.size() == b.ecken.size() && gleiche_bytes(a.indizes, b.indizes);
}

bool gleich(const BildSicht& a, const BildSicht& b)
{
    if (!gleicher_rahmen(a, b))
    {
        return false;
    }
    for (std::size_t i = 0; i < a.listen.size(); ++i)
    {
        if (!gleiche_gestalt(a.listen[i], b.listen[i]) ||
            !gleiche_bytes(a.listen[i].ecken, b.listen[i].ecken))
        {
            return false;
        }
    }
    return true;
}

// assign() reuses the capacity of lists that remain. bild must not be this object's own sicht(),
// whose spans point into the vectors being overwritten.
void Zeichendaten::uebernehmen(const BildSicht& bild)
{
    ursprung_ = bild.ursprung;
    groesse_ = bild.groesse;
    skalierung_ = bild.skalierung;
    listen_.resize(bild.listen.size());
    for (std::size_t i = 0; i < bild.listen.size(); ++i)
    {
        listen_[i].befehle.assign(bild.listen[i].befehle.begin(), bild.listen[i].befehle.end());
        for (ImDrawCmd& befehl : listen_[i].befehle)
        {
            // Applied to the copied command; the borrowed one stays untouched.
            textur_festhalten(befehl);
        }
        listen_[i].ecken.assign(bild.listen[i].ecken.begin(), bild.listen[i].ecken.end());
        listen_[i].indizes.assign(bild.listen[i].indizes.begin(), bild.listen[i].indizes.end());
    }
    // Stays set from here on, so even a frame without lists makes leer() false.
    gueltig_ = true;
}

BildSicht Zeichendaten::sicht() const
{
    BildSicht bild{ursprung_, groesse_, skalierung_, {}};
    bild.listen.reserve(listen_.size());
    for (const Liste& liste : listen_)
    {
        // The vectors convert to spans; nothing is copied but pointers and sizes.
        bild.listen.push_back({liste.befehle, liste.ecken, liste.indizes});
    }
    return bild;
}
