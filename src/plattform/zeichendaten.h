// What one frame asks the renderer to draw, kept after it was presented: the next frame is
// compared with it, so that a frame that looks the same is not presented again, and one that
// differs is drawn again only where it differs. Plain data and functions, no OpenGL.
#pragma once

#include <imgui.h>

#include <span>
#include <vector>

// One draw list, borrowed from ImGui's draw data or from a kept copy.
struct ListenSicht
{
    std::span<const ImDrawCmd> befehle;
    std::span<const ImDrawVert> ecken;
    std::span<const ImDrawIdx> indizes;
};

// One frame's draw data, borrowed. Positions in points; pixels = (point - ursprung) * skalierung.
struct BildSicht
{
    ImVec2 ursprung;
    ImVec2 groesse;
    ImVec2 skalierung;
    std::vector<ListenSicht> listen;
};

BildSicht sicht_auf(const ImDrawData& daten);

// True when both frames draw exactly the same: same size and scale, and every list with the same
// commands (clip rectangle, texture, ranges), vertices and indices.
bool gleich(const BildSicht& a, const BildSicht& b);

// A rectangle of framebuffer pixels, y downwards as in ImGui, ends exclusive.
struct Rechteck
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool leer() const { return x1 <= x0 || y1 <= y0; }
    long long flaeche() const { return leer() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const Rechteck&) const = default;
};

// The bounds of both.
Rechteck vereinigung(const Rechteck& a, const Rechteck& b);

// The framebuffer of a frame, as the OpenGL backend sizes it.
Rechteck bildflaeche(const BildSicht& bild);

// Where the picture of neu differs from that of alt, in framebuffer pixels: disjoint rectangles
// that together cover every pixel that either frame draws differently. One rectangle over the
// whole framebuffer when the two cannot be compared piece by piece (size, scale or the number of
// draw lists changed, a texture is new) or when the pieces would cover most of it anyway.
std::vector<Rechteck> schaeden(const BildSicht& alt, const BildSicht& neu);

// A copy of the last presented frame, reusing its memory from frame to frame.
class Zeichendaten
{
  public:
    void uebernehmen(const BildSicht& bild);
    BildSicht sicht() const;
    bool leer() const { return !gueltig_; }

  private:
    struct Liste
    {
        std::vector<ImDrawCmd> befehle;
        std::vector<ImDrawVert> ecken;
        std::vector<ImDrawIdx> indizes;
    };
    bool gueltig_ = false;
    ImVec2 ursprung_;
    ImVec2 groesse_;
    ImVec2 skalierung_;
    std::vector<Liste> listen_;
};
