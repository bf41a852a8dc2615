// Puts each frame on the screen: compares its draw data with the picture shown (zeichendaten.h),
// has the kept picture (teilbild.h) draw and show only where they differ (schaden.h), and keeps
// the frame's draw data for the next comparison.
#pragma once

#include "plattform/schaden.h"
#include "plattform/teilbild.h"
#include "plattform/zeichendaten.h"

#include <imgui.h>

#include <array>
#include <functional>
#include <span>

class Darstellung
{
  public:
    // With the window's OpenGL context current; zeigeweg as for Teilbild.
    Darstellung(GLFWwindow* fenster, Zeigeweg zeigeweg) : teilbild_(fenster, zeigeweg) {}

    // Presents the frame just built, framebuffer pixels large, if it looks different from the
    // picture shown, or whole after ganz_zeigen(). neue_schrift: the font atlas was rebuilt, so
    // the frame is drawn whole. True when the frame looked different, or when it was the first at
    // a new size, which the window system may have shown cut: it is shown whole with the next
    // frame, which the caller builds in either case. klarfarbe: premultiplied RGBA.
    bool praesentieren(ImDrawData& daten, std::array<int, 2> framebuffer, ImVec4 klarfarbe,
                       bool neue_schrift);

    // The window system may have lost what the window showed: the next frame is presented whole,
    // even if it draws nothing new.
    void ganz_zeigen() { ganz_zeigen_ = true; }

    Zeigeweg weg() const { return teilbild_.weg(); }

    // For the tests: runs after every frame that reached the screen, with the OpenGL context
    // current, ImGui's draw data of that frame, and the rectangles that were drawn and shown
    // (none: the whole window).
    using Gezeigt = std::function<void(std::span<const Rechteck> bereiche)>;
    void nach_dem_zeigen(Gezeigt pruefen) { nach_dem_zeigen_ = std::move(pruefen); }

  private:
    Teilbild teilbild_;
    Zeichendaten gezeigt_; // the draw data of the picture on the screen
    bool ganz_zeigen_ = true;
    Gezeigt nach_dem_zeigen_;
};
