// The damage between two frames: the rectangles of framebuffer pixels that must be drawn again
// for the picture of the old frame to become that of the new one. Plain functions, no OpenGL.
#pragma once

#include "plattform/zeichendaten.h"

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
Rechteck vereinigung(const Rechteck& a, const Rechteck& b);

// The framebuffer of a frame, as the OpenGL backend sizes it: size times scale, truncated.
// Repeated from the OpenGL3 backend (fassung/uebernommene_regeln.h).
Rechteck bildflaeche(const BildSicht& bild);

// Where the picture of neu differs from that of alt, in framebuffer pixels: disjoint rectangles
// that together cover every pixel that either frame draws differently. A list that keeps its
// shape (gleiche_gestalt) is damaged where its triangles differ; one that changed shape over all
// it draws, in both frames. One rectangle over the whole framebuffer when the two cannot be
// compared list by list (size, scale or the number of draw lists changed, a texture is new) or
// when the pieces would cover most of it anyway.
std::vector<Rechteck> schaeden(const BildSicht& alt, const BildSicht& neu);
