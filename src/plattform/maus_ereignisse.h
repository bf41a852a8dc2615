// The mouse as ImGui 1.86 needs it: one button change per frame, each at the position where it
// happened. GLFW reports a quick click (press and release) and the move that follows it in one
// batch of events, and ImGui would see the button only as it is at the next frame, at the
// pointer's position of that moment. Here the changes wait in order and reach ImGui one per frame.
#pragma once

#include <imgui.h>

#include <array>
#include <cfloat>
#include <cstddef>
#include <deque>

class MausEreignisse
{
  public:
    static constexpr int KNOEPFE = 5;

    // Positions in window coordinates, as GLFW reports them.
    void bewegt(ImVec2 position) { position_ = position; }
    void knopf(int knopf, bool gedrueckt);

    // After the backend's NewFrame: the next waiting change, if any, with the position it happened
    // at; the buttons as they are after it. Without a waiting change the backend's position stays.
    void auf_frame_anwenden(ImGuiIO& io);

    // Changes still waiting, each of which needs a frame of its own.
    std::size_t wartend() const { return wartend_.size(); }

  private:
    struct Aenderung
    {
        ImVec2 position;
        int knopf;
        bool gedrueckt;
    };
    ImVec2 position_{-FLT_MAX, -FLT_MAX};
    std::deque<Aenderung> wartend_;
    std::array<bool, KNOEPFE> unten_{};
};
