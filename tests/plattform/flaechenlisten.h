// Hand-made draw lists for the comparison and plan tests: rectangles of four vertices and two
// triangles each, one command per rectangle.
#pragma once

#include "fassung/imgui_fassung.h"
#include "plattform/unterschied.h"
#include "plattform/zeichendaten.h"

#include <ostream>
#include <vector>

// Turns plain rectangles into the vertex, index and command arrays of an ImGui draw list and
// presents them as the views the comparison reads. A Liste fills its arrays once, in its
// constructor; sicht() and bild() then wrap them without rebuilding anything.
inline constexpr ImU32 ROT = 0xFF0000FF;
inline constexpr ImU32 GRUEN = 0xFF00FF00;

struct Flaeche
{
    float x0, y0, x1, y1;
    ImU32 farbe = ROT;
    ImTextureID textur = textur_id(0);
    // The default clip covers the whole default picture of bild(), 100 x 100, so it cuts nothing
    // inside it.
    ImVec4 clip{0, 0, 100, 100};
};

// One draw list owned by the test.
struct Liste
{
    std::vector<ImDrawCmd> befehle;
    std::vector<ImDrawVert> ecken;
    std::vector<ImDrawIdx> indizes;

    explicit Liste(const std::vector<Flaeche>& flaechen)
    {
        for (const Flaeche& f : flaechen)
        {
            ImDrawCmd befehl;
            befehl.ClipRect = f.clip;
            setze_textur(befehl, f.textur);
            befehl.VtxOffset = 0;
            // Taken before this rectangle's indices are appended: 0 for the first, 6 for the
            // second.
            befehl.IdxOffset = static_cast<unsigned int>(indizes.size());
            befehl.ElemCount = 6;
            befehle.push_back(befehl);
            // VtxOffset stays 0, so indices count from the start of the list: the second rectangle
            // has n = 4 and gets 4, 5, 6, 4, 6, 7. The vertex count must fit ImDrawIdx.
            const auto n = static_cast<ImDrawIdx>(ecken.size());
            for (const ImVec2 p :
                 {ImVec2(f.x0, f.y0), ImVec2(f.x1, f.y0), ImVec2(f.x1, f.y1), ImVec2(f.x0, f.y1)})
            {
                ecken.push_back({p, ImVec2(0, 0), f.farbe});
            }
            for (const int i : {0, 1, 2, 0, 2, 3})
            {
                indizes.push_back(static_cast<ImDrawIdx>(n + i));
            }
        }
    }
    ListenSicht sicht() const
    {
        ListenSicht sicht{befehle, ecken, indizes, {}};
        for (const ImDrawCmd& befehl : befehle)
        {
            // One texture per command, in command order, so both share an index.
            sicht.texturen.push_back(textur_von(befehl));
        }
        return sicht;
    }
};

// The frame borrows the lists: they must outlive it.
inline BildSicht bild(const std::vector<Liste>& listen, float skalierung = 1.0f, ImVec2 groesse = {100, 100})
{
    BildSicht b(ImVec2(0, 0), groesse, ImVec2(skalierung, skalierung));
    for (const Liste& l : listen)
    {
        b.listen.push_back(l.sicht());
    }
    return b;
}

inline void PrintTo(const Rechteck& r, std::ostream* aus)
{
    *aus << "(" << r.x0 << ", " << r.y0 << ") - (" << r.x1 << ", " << r.y1 << ")";
}

inline void PrintTo(const Unterschied& u, std::ostream* aus)
{
    *aus << (u.art == Unterschied::Art::Gleich ? "Gleich"
             : u.art == Unterschied::Art::Ganz ? "Ganz"
                                               : "Teile");
    // Printed whatever the kind, so rectangles left in a Gleich or Ganz result show up too.
    for (const Rechteck& r : u.rechtecke)
    {
        *aus << " ";
        PrintTo(r, aus);
    }
}
