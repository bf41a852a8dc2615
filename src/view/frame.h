// Building one frame with the fonts it asks for: the loop the window runner and the headless
// test window share. Knows the font atlas, not the renderer: the runner hands in how a frame
// starts, and there hands a newly built atlas to the renderer (Schriften::bauten says when).
#pragma once

#include "fassung/schriften.h"

#include <functional>

// A frame that keeps asking for new font sizes is built at most this many times more before it
// is shown as it is; the atlas catches up in the next frame.
inline constexpr int MAX_WIEDERHOLUNGEN = 2;

// Builds one frame: beginnen() starts it (ending in ImGui::NewFrame()), inhalt() lays it out,
// ImGui::Render() ends it. While the frame asked for a font size the atlas lacked, the atlas is
// rebuilt and the frame is built again. True when the draw data is complete and may be presented.
bool frame_bauen(Schriften& schriften, const std::function<void()>& beginnen,
                 const std::function<void()>& inhalt);
