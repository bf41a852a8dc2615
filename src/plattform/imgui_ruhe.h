// Whether ImGui has more to show although no input came: a window that measures itself in a
// hidden frame first, a highlight that appears after a short hover, the fading of the Ctrl+Tab
// window switcher. The loop asks after every frame, so that it may stop once nothing moves.
#pragma once

#include <optional>

// Seconds from now until ImGui needs another frame without new input (0: at once), or none when
// the frame just built is what the window shows until something happens.
std::optional<double> imgui_braucht_frame();
