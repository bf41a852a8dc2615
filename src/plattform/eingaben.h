// Mouse buttons, keys and typed characters as ImGui 1.86 needs them: one change per frame, at
// the pointer position where it happened. GLFW often reports a quick click or keystroke (press
// and release) in one batch of events, and ImGui 1.86 looks at buttons and keys only as they are
// when a frame starts: it would miss the keystroke, and see the click where the pointer has gone
// since. Here the changes wait in order and reach ImGui one per frame.
#pragma once

#include <imgui.h>

#include <array>
#include <cfloat>
#include <cstddef>
#include <deque>

class Eingaben
{
  public:
    static constexpr int KNOEPFE = 5;
    static constexpr int TASTEN = 512; // ImGuiIO::KeysDown, indexed by GLFW key codes

    // Positions in window coordinates, as GLFW reports them. While a button is held the window
    // keeps getting the pointer's moves outside it too. GLFW reports no position when the pointer
    // comes back in where it was last reported.
    void bewegt(ImVec2 position)
    {
        position_ = position;
        drinnen_ = true;
    }
    void verlassen() { drinnen_ = false; }
    void betreten() { drinnen_ = true; }
    void knopf(int knopf, bool gedrueckt);
    void taste(int taste, bool gedrueckt);
    void zeichen(unsigned int zeichen);

    // Before ImGui's NewFrame: the next waiting change, if any, with the position it happened at;
    // buttons and keys as they are after it. Without a waiting change the pointer is where it was
    // last reported (nowhere once it has left the window). modifikatoren: the key codes of Ctrl,
    // Shift, Alt and Super, left and right.
    struct Modifikatoren
    {
        std::array<int, 2> strg, umschalt, alt, super;
    };
    void auf_frame_anwenden(ImGuiIO& io, const Modifikatoren& modifikatoren);

    // Changes still waiting, each of which needs a frame of its own.
    std::size_t wartend() const { return wartend_.size(); }

    // Where the pointer was last reported, in window coordinates; off every window once it left.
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
        unsigned int code; // button, key or character
        bool gedrueckt;
    };
    ImVec2 aktuell() const { return drinnen_ ? position_ : ImVec2(-FLT_MAX, -FLT_MAX); }

    ImVec2 position_{-FLT_MAX, -FLT_MAX}; // last reported
    bool drinnen_ =
        false; // ... and still counts: no leaving since (moves outside come while a button is held)
    std::deque<Aenderung> wartend_;
    std::array<bool, KNOEPFE> knoepfe_{};
    std::array<bool, TASTEN> tasten_{};
};
