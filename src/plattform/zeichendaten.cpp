#include "plattform/zeichendaten.h"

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
    bild.listen.reserve(static_cast<std::size_t>(std::max(0, daten.CmdListsCount)));
    for (int i = 0; i < daten.CmdListsCount; ++i)
    {
        const ImDrawList& liste = *daten.CmdLists[i];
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
