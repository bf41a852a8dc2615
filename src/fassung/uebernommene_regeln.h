// Rules the program repeats instead of calling the code that has them: read from Dear ImGui, its
// OpenGL backend and Mesa, in the versions below, and listed here so that an update is checked
// in one place. Every file that repeats one includes this header; a Dear ImGui version the rules
// were not read from stops the build here. Mesa's version is not known when the program is built:
// its rule is checked by the end-to-end test e2e.teilbild, which compares every frame shown with
// the same frame drawn whole, on both ways of showing it.
//
// Read from Dear ImGui 1.86 (Debian 12) and 1.90.1 (Debian 13):
// - imgui.cpp, ItemAdd / KeepAliveID / IsClippedEx: which squares must stay ImGui items although
//   the pointer is not over them (active, focused, asked for by the navigation), and how an item
//   marks its window's navigation layer (view/symbol_knopf.cpp, als_item and symbol_knopf).
// - imgui.cpp, IsMouseHoveringRect: the hover test, widened by the style's touch padding
//   (view/symbol_knopf.cpp, als_item).
// - imgui.cpp, FindHoveredWindow: how far outside a resizable window the pointer still hovers it
//   (view/zeigerzone.cpp).
// - imgui.cpp, UpdateWindowManualResize: the size of a window's resize grip, from the font size
//   (view/seitenleisten.cpp, the panels' empty zones).
// - imgui.cpp, WINDOWS_RESIZE_FROM_EDGES_FEEDBACK_TIMER: how long the pointer rests on a panel's
//   edge before ImGui highlights it (plattform/imgui_ruhe.cpp).
// - backends/imgui_impl_opengl3.cpp, ImGui_ImplOpenGL3_RenderDrawData: the framebuffer size and
//   the rounding of a command's clip rectangle to its scissor box (plattform/schaden.h and
//   plattform/teilbild.cpp, which draw a frame in parts exactly as the backend draws it whole).
//
// Read from Mesa's llvmpipe 22.3 (Debian 12) and 25.0 (Debian 13):
// - a draw whose triangles come in pairs is filled as rectangles, with other rounding than single
//   triangles: a command that reaches a damaged part is drawn whole, cut by the scissor box, never
//   split into its triangles (plattform/teilbild.cpp).
#pragma once

// The versions these rules were read from are the gate's of fassung/imgui_fassung.h.
#include "fassung/imgui_fassung.h"
