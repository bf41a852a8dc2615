// Whether ImGui has more to show although no input came: a window that measures itself in a
// hidden frame first, a menu that opened on hover and is drawn only in the frames after, a scroll
// bar decided from the content of the frame before, a highlight that appears after a short hover,
// the fading of the Ctrl+Tab window switcher. The loop asks after every frame, so that it may stop
// once nothing moves.
#pragma once

#include <imgui.h>

#include <array>
#include <optional>
#include <vector>

class ImguiRuhe
{
  public:
    // Seconds from now until ImGui needs another frame without new input (0: at once), or none
    // when the frame just built is what the window shows until something happens.
    std::optional<double> braucht_frame();

  private:
    // What ImGui carries from one frame into the next and lays the next one out by: the open
    // pop-ups, the keyboard focus and each window's place, size, content and scroll bars. A frame
    // after which any of it changed may be followed by one that looks different, even when the
    // frame itself repeated the picture or only followed the pointer.
    struct Fenster
    {
        ImGuiID id = 0;
        std::array<bool, 5> schalter{}; // active, hidden, collapsed, scroll bar x, scroll bar y
        std::array<int, 4> zaehler{};   // hidden frames (two kinds), auto-fit frames x, y
        std::array<float, 14>
            masse{}; // position, size, full size, content, scroll, scroll maximum, ideal content
        bool operator==(const Fenster&) const = default;
    };
    struct Stand
    {
        std::vector<std::array<ImGuiID, 2>> popups; // each open pop-up's id and its window's
        std::array<ImGuiID, 4> fokus{};             // navigation window, item, layer, moving window
        std::array<bool, 2> fokus_schalter{};       // focus frame visible, hover waits for a move
        std::vector<Fenster> fenster;
        bool operator==(const Stand&) const = default;
    };
    void lesen(Stand& stand) const;

    Stand vorher_;
    Stand jetzt_;
};
