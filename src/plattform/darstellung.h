// Puts each frame on the screen: compares its draw data with the picture shown (unterschied.h),
// plans what to draw and show (zeichenplan.h), has the kept picture (teilbild.h) carry that out,
// and keeps the frame's draw data for the next comparison (zeichendaten.h).
#pragma once

#include "plattform/teilbild.h"
#include "plattform/unterschied.h"
#include "plattform/zeichendaten.h"
#include "plattform/zeichenplan.h"

#include <imgui.h>

#include <array>
#include <functional>

class Darstellung
{
  public:
    // With the window's OpenGL context current; zeigeweg as for Teilbild.
    Darstellung(GLFWwindow* fenster, Zeigeweg zeigeweg) : teilbild_(fenster, zeigeweg) {}

    // Presents the frame just built, framebuffer pixels large, if it looks different from the
    // picture shown, or whole after ganz_zeigen(). texturen_neu: a texture was made or updated for
    // it, so that it is drawn whole. True when the frame looked different, or when it was the
    // first at a new size, which the window system may have shown cut: it is shown whole with the
    // next frame, which the caller builds in either case. klarfarbe: premultiplied RGBA.
    bool praesentieren(ImDrawData& daten, std::array<int, 2> framebuffer, ImVec4 klarfarbe,
                       bool texturen_neu);

    // The window system may have lost what the window showed: the next frame is presented whole,
    // even if it draws nothing new.
    void ganz_zeigen() { ganz_zeigen_ = true; }

    Zeigeweg weg() const { return teilbild_.weg(); }

    // While a modal dialog is up: the picture shown is kept, and shown again as it is whenever
    // the window system asks for it (Teilbild::vor_dem_dialog, sichern,
    // wieder_zeigen, nach_dem_dialog).
    void vor_dem_dialog() { teilbild_.vor_dem_dialog(); }
    void sichern() { teilbild_.sichern(); }
    void nach_dem_dialog() { teilbild_.nach_dem_dialog(); }
    void wieder_zeigen(std::array<int, 2> framebuffer, ImVec4 klarfarbe)
    {
        teilbild_.wieder_zeigen(framebuffer[0], framebuffer[1], klarfarbe);
    }

    // For the tests: runs after every frame that reached the screen, with the OpenGL context
    // current and ImGui's draw data of that frame, with the plan it was drawn and shown by.
    using Gezeigt = std::function<void(const Zeichenplan& plan)>;
    void nach_dem_zeigen(Gezeigt pruefen) { nach_dem_zeigen_ = std::move(pruefen); }

  private:
    Teilbild teilbild_;
    Zeichendaten gezeigt_; // the draw data of the picture on the screen
    bool ganz_zeigen_ = true;
    Gezeigt nach_dem_zeigen_;
};
