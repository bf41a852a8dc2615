// How the picture of a new frame differs from the one on the screen, from the two frames' draw
// data, in one pass: the same, whole, or the rectangles of framebuffer pixels that must be drawn
// again. Plain functions, no OpenGL.
#pragma once

#include "plattform/zeichendaten.h"

#include <vector>

struct Unterschied
{
    enum class Art
    {
        Gleich, // both draw exactly the same: nothing to present
        Ganz,   // drawn and shown whole
        Teile,  // drawn and shown in the rectangles only
    };
    Art art = Art::Ganz;
    // Teile: disjoint, within the framebuffer, together covering every pixel that either frame
    // draws differently. None when the draw data differs only where it paints no pixel.
    std::vector<Rechteck> rechtecke;

    bool operator==(const Unterschied&) const = default;
};

// Ganz when the frames cannot be compared list by list (origin, size, scale or the number of
// draw lists changed), when a command uses a texture the old frame did not use or a callback
// (which may draw anything), when texturen_neu (a texture was made or updated for neu: what was
// drawn with it may look different), or when the pieces would cover most of the window anyway.
// Else list by list: a list that keeps its shape (the same commands, indices and number of
// vertices) is damaged where its triangles differ; one that changed shape over all it draws, in
// both frames.
Unterschied vergleichen(const BildSicht& alt, const BildSicht& neu, bool texturen_neu = false);
