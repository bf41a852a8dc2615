// What one frame asks the renderer to draw, kept after it was presented: the next frame is
// compared with it, so that a frame that looks the same is not presented again. Plain data and functions, no
// OpenGL.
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

// A copy of the last presented frame, reusing its memory from frame to frame.
class Zeichendaten
{
  public:
    void uebernehmen(const BildSicht& bild);
    BildSicht sicht() const;
    bool leer() const { return !gueltig_; }
    void vergessen() { gueltig_ = false; }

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
