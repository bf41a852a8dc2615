// When the window builds a frame and how it waits in between: frames while something changes and
// the few ImGui needs to settle, none for a pointer move that cannot change the picture, none at
// all while idle. Plain values in, decisions out; Fenster::laufen waits and builds as it says.
#pragma once

#include "view/zeigerzone.h"

#include <optional>

class Bildtakt
{
  public:
    // Input other than pointer motion, or a change of the window (size, focus, uncovered, closing).
    void ereignis() { anlass_ = Anlass::Anderes; }
    // A move that reaches the loop while it is still settling is part of what it settles.
    void zeiger_bewegt() { anlass_ = anlass_ == Anlass::Keiner ? Anlass::NurZeiger : anlass_; }

    // How the loop waits next: it polls (a frame is due), waits for an event or until the clock
    // reads bis, or only for an event.
    struct Warten
    {
        enum Art
        {
            Sofort,
            Bis,
            Ereignisse
        } art;
        double bis = 0.0;
    };
    Warten warten() const;

    // Once woken: whether to build a frame now. wartend: input still queued (Eingaben::wartend);
    // zeiger: where the pointer was last reported, in points.
    bool bauen(double jetzt, bool wartend, ImVec2 zeiger);

    // What the frame that bauen() asked for came to.
    struct Frame
    {
        bool vollstaendig = true;         // false: it asked for a font size the atlas still lacked
        bool neue_schrift = false;        // the atlas was rebuilt for it
        bool anders = false;              // it looked different from the picture before it
        bool gehalten = false;            // an item active or a mouse button down
        std::optional<double> imgui{};    // ImguiRuhe: at once (0), in so many seconds, never
        std::optional<Zeigerzone> zone{}; // where the pointer may move without changing it
    };
    void gebaut(const Frame& frame, double jetzt);

  private:
    // What asks for the next frame: nothing, pointer motion alone after a settled frame, or more.
    enum class Anlass
    {
        Keiner,
        NurZeiger,
        Anderes
    };
    Anlass anlass_ = Anlass::Keiner;
    double wecker_ = 0.0;            // when ImGui wants a frame without input; 0: never
    std::optional<Zeigerzone> zone_; // of the last frame built
    // The frame being built: whether only the pointer asked for it, and whether input was queued.
    bool nur_zeiger_ = false;
    bool wartend_ = false;
};
