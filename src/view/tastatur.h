// The keyboard beyond what ImGui does by itself: Enter and keypad Enter activate the focused
// button, menu item or square as Space does. ImGui 1.86 gives Enter to text fields only.
#pragma once

#include <imgui.h>

// Before ImGui::NewFrame(), with the keys of the frame in io.KeysDown.
void tastatur_vor_frame(ImGuiIO& io);
