// The draw data of one frame: a borrowed view of ImGui's lists, the copy kept of the frame on the
// screen, and whether two frames draw the same. Plain data and functions, no OpenGL.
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

// Same origin, size, scale and number of lists: the frames can be compared list by list.
bool gleicher_rahmen(const BildSicht& a, const BildSicht& b);

// Same commands and indices and as many vertices: only vertices can differ.
bool gleiche_gestalt(const ListenSicht& a, const ListenSicht& b);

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
