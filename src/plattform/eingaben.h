// Mouse buttons, keys, the wheel and typed characters on their way from GLFW to ImGui, one change
// a frame, at the pointer position where it happened. GLFW often reports a quick click or
// keystroke (press and release) in one batch of events; a frame that saw only the state after it
// would miss the keystroke, and see the click where the pointer has gone since. From ImGui 1.87 on
// ImGui queues its input events itself and hands them to frames that way, and everything passes
// straight through; ImGui 1.86 looks at buttons and keys only as they are when a frame starts, so
// there the changes wait here in order and reach ImGui one per frame.
#pragma once

#include <imgui.h>

#include <cfloat>
#include <cstddef>
#include <deque>

struct GLFWwindow;

class Eingaben
{
  public:
    // fenster: the window whose GLFW backend translates keys (and reads their modifiers).
    explicit Eingaben(GLFWwindow* fenster) : fenster_(fenster) {}

    // Positions in points, in the window. While a button is held the window keeps getting the
    // pointer's moves outside it too. GLFW reports no position when the pointer comes back in
    // where it was last reported.
    void bewegt(ImVec2 punkt);
    // The pointer left or came in. ort_folgt: GLFW reports the place where it came in (or it is
    // where it was last reported); otherwise it is nowhere until its next motion, so that a click
    // before that acts nowhere rather than where the pointer left.
    void grenze(bool drinnen, bool ort_folgt);
    // A finger on the window, where the window system reports touches as touches (Wayland): it
    // acts as the left button at its place, pressed where it came down and released where it
    // lifted; then the pointer is nowhere, so that nothing stays hovered under a finger that has
    // gone. Points as for bewegt().
    void beruehrt(ImVec2 punkt);
    void beruehrung_bewegt(ImVec2 punkt);
    void beruehrung_endet();
    // The window system took the touch back (a gesture of its own): no click where it was.
    void beruehrung_abgebrochen();
    // GLFW's codes and actions, as its callbacks report them; a held key's repeats are dropped
    // (ImGui repeats by itself).
    void knopf(int knopf, int aktion);
    void taste(int taste, int scancode, int aktion, int modifikatoren);
    void zeichen(unsigned int zeichen);
    void rad(double x, double y);
    void fokus(bool fokus);
    // While the events queued during a modal dialog are read: presses, keys, characters and wheel
    // turns are dropped, releases pass, so that ImGui never keeps a key or button down that is up.
    bool verwerfen = false;
    // While set, frames get no input at all: what waits, here or in ImGui's queue, waits on, and
    // the pointer stays where ImGui has it.
    void zurueckhalten(bool halten);

    // Before ImGui's NewFrame: with ImGui 1.86, the next waiting change, if any, with the pointer
    // where it happened; without one, the pointer where it was last reported (nowhere once it
    // has left the window).
    void vor_frame(ImGuiIO& io);

    // Changes still waiting after the frame just started, here or in ImGui's queue, each of which
    // needs a frame of its own.
    bool wartend() const;

    // Where the pointer was last reported, in points; off every window once it left.
    ImVec2 zeiger() const { return aktuell(); }

  private:
    struct Aenderung
    {
        enum Art
        {
            Knopf,
            Taste,
            Zeichen,
        } art;
        ImVec2 position;
        int code; // button, key or character
        int scancode;
        int aktion;
        int modifikatoren;
    };
    ImVec2 aktuell() const { return drinnen_ && ort_bekannt_ ? position_ : ImVec2(-FLT_MAX, -FLT_MAX); }
    void einreihen(const Aenderung& aenderung);
    void zeiger_nach(ImVec2 punkt);
    void quelle(bool beruehrung);
    void anwenden(const Aenderung& aenderung);

    GLFWwindow* fenster_;
    ImVec2 position_{-FLT_MAX, -FLT_MAX}; // last reported
    // ... and still counts: no leaving since (moves outside come while a button is held)
    bool drinnen_ = false;
    bool ort_bekannt_ = true;       // position_ is where the pointer is, when it is inside
    bool beruehrung_ = false;       // ImGui was last told the pointer is a finger
    bool halten_ = false;           // zurueckhalten()
    std::deque<Aenderung> wartend_; // ImGui 1.86 only
};
