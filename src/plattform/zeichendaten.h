// The draw data of one frame in the one form the way to the screen works on: a borrowed view of
// ImGui's lists with each command's texture by name, built once per frame, and the copy kept of the frame on
// the screen, with the same view of it. Plain data, no OpenGL.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <span>
#include <vector>

// A rectangle of framebuffer pixels, y downwards as in ImGui, ends exclusive.
struct Rechteck
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool leer() const { return x1 <= x0 || y1 <= y0; }
    long long flaeche() const { return leer() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const Rechteck&) const = default;
};

// The bounds of both.
inline Rechteck vereinigung(const Rechteck& a, const Rechteck& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// One draw list, borrowed from ImGui's draw data or from a kept copy.
struct ListenSicht
{
    std::span<const ImDrawCmd> befehle;
    std::span<const ImDrawVert> ecken;
    std::span<const ImDrawIdx> indizes;
    // The texture of each command by its renderer's name, read when the view is made: a kept
    // command's own reference is never read (from Dear ImGui 1.92 on it can point at a texture
    // record that a later frame frees).
    std::vector<ImTextureID> texturen;
};

// One frame's draw data, borrowed. Positions in points; pixels = (point - ursprung) * skalierung.
struct BildSicht
{
    BildSicht(ImVec2 ursprung, ImVec2 groesse, ImVec2 skalierung);

    ImVec2 ursprung;
    ImVec2 groesse;
    ImVec2 skalierung;
    // The framebuffer the OpenGL backend draws into, from the bottom left of the window's: size
    // times scale, truncated. Repeated from the OpenGL3 backend (fassung/uebernommene_regeln.h).
    Rechteck flaeche;
    std::vector<ListenSicht> listen;
};

BildSicht sicht_auf(const ImDrawData& daten);

// A copy of the last presented frame, reusing its memory from frame to frame.
class Zeichendaten
{
  public:
    Zeichendaten() = default;
    Zeichendaten(const Zeichendaten&) = delete; // the view points into the copy's own lists
    Zeichendaten& operator=(const Zeichendaten&) = delete;

    void uebernehmen(const BildSicht& bild);
    // Valid until the next uebernehmen.
    const BildSicht& sicht() const { return sicht_; }
    bool leer() const { return !gueltig_; }

  private:
    struct Liste
    {
        std::vector<ImDrawCmd> befehle;
        std::vector<ImDrawVert> ecken;
        std::vector<ImDrawIdx> indizes;
    };
    bool gueltig_ = false;
    std::vector<Liste> listen_;
    BildSicht sicht_{{}, {}, {}};
};
