// Rules the program repeats instead of calling the code that has them: read from Dear ImGui, its
// OpenGL backend and Mesa, in the versions below, and listed here so that an update is checked
// in one place. Every file that repeats one includes this header; a Dear ImGui version the rules
// were not read from stops the build (the gate in fassung/imgui_fassung.h). Mesa's version is not
// known when the program is built: its rule is checked by the end-to-end test e2e.teilbild, which
// compares every frame shown with the same frame drawn whole, on both ways of showing it.
//
// Read from Dear ImGui 1.86 (Debian 12), 1.90.1 (Debian 13) and 1.92.2b (Debian testing); where
// 1.92.2b differs, it says so:
// - imgui.cpp, ItemAdd / KeepAliveID / IsClippedEx: which squares must stay ImGui items although
//   the pointer is not over them (active, focused, asked for by the navigation), and how an item
//   marks its window's navigation layer (view/symbol_knopf.cpp, als_item and symbol_knopf).
//   1.92 also keeps the item being activated by the keyboard (NavActivateId): that is always the
//   focused square (NavId), which is kept already.
// - imgui.cpp, IsMouseHoveringRect: the hover test, widened by the style's touch padding
//   (view/symbol_knopf.cpp, als_item). 1.92: the same test (ContainsWithPad).
// - imgui.cpp, FindHoveredWindow: how far outside a resizable window the pointer still hovers it
//   (view/zeigerzone.cpp, through fensterrand_zum_greifen). 1.92: no longer the fixed 4 points of
//   WINDOWS_HOVER_PADDING but style.WindowBorderHoverPadding, public, read from the style.
// - imgui.cpp, UpdateWindowManualResize: the size of a window's resize grip, from the font size
//   (view/seitenleisten.cpp, the panels' empty zones). 1.92: unchanged (1.35 font sizes).
// - imgui.cpp, WINDOWS_RESIZE_FROM_EDGES_FEEDBACK_TIMER: how long the pointer rests on a panel's
//   edge before ImGui highlights it (plattform/imgui_ruhe.cpp). 1.92: unchanged (0.04 s).
// - imgui.cpp, NavHighlightActivated (new in 1.92's line, not in 1.90.1): an item activated by
//   the keyboard is drawn highlighted until g.NavHighlightActivatedTimer, counted down by the
//   frames' time, runs out; nothing else asks for the frame that takes it away
//   (plattform/imgui_ruhe.cpp).
// - imgui.cpp, Begin: a window's scroll bars are decided from the content size of the frame
//   before; 1.86 decides the vertical one, after the horizontal one, without the height that bar
//   takes (view/view.cpp, bildlaufleisten, which decides the board's from its size).
// - imgui.cpp, SetFocusID: the focused item's rectangle is taken from the last item drawn only;
//   a square that gets the focus before it is drawn has its rectangle set with it
//   (view/sudokuzelle.cpp, fokus_setzen). 1.92 starts an arrow's move from the rectangle the focus
//   had when the frame began, so that it must be right by then.
// - imgui.cpp, EndGroup (new in 1.92): a group ends at its last item's rectangle too, and with no
//   item of its own that is whatever came before (view/spielfeld.cpp, the board's group).
// - imgui_draw.cpp, ImFont::GetFontBaked (new in 1.92): a size is rounded to whole points before
//   it is baked, at the window's density (fassung/schriften.cpp, in_pixeln).
// - backends/imgui_impl_opengl3.cpp, ImGui_ImplOpenGL3_RenderDrawData: the framebuffer size and
//   the rounding of a command's clip rectangle to its scissor box (plattform/zeichendaten.h and
//   plattform/zeichenplan.h, which plan a frame in parts drawn exactly as the backend draws it
//   whole).
//   1.92: unchanged; the textures are updated first (fassung/texturen.cpp does it before the
//   frame is compared, so the backend finds nothing left to update).
//
// Internal state still touched (imgui_internal.h), because the public API has no way to it:
// - the input queue (g.InputEventsQueue): whether a key or press waits for a frame of its own
//   (fassung/imgui_fassung.cpp);
// - the keyboard focus (g.NavId, NavWindow, NavLastIds, NavAnyRequest, NavCursorVisible and
//   NavHighlightItemUnderNav, NavWindowingTarget) and the active item (g.ActiveId): Tab between the
//   window's parts, the focus given back after a menu or dialog, and the squares kept as items
//   (view/tastatur_fokus.cpp, view/sudokuzelle.cpp, view/symbol_knopf.cpp, view/ueber_dialog.cpp).
//   1.92 has SetNavCursorVisible, which the program uses to show or hide the focus; reading it,
//   and the hover's wait for the pointer, have no public form;
// - the window being built (ImGuiWindow: InnerClipRect, DC.CursorMaxPos, DC.NavLayerCurrent,
//   StateStorage, SkipItems) and ItemAdd/ItemSize for the squares, which are not ImGui widgets
//   (view/symbol_knopf.cpp, view/spielfeld.cpp, view/seitenleisten.cpp, view/zeigerzone.cpp);
// - the hovered item and window, open popups, drags and moves (g.HoveredId, HoveredWindow,
//   OpenPopupStack, DragDropActive, MovingWindow): whether the pointer rests where nothing follows
//   it (view/zeigerzone.cpp, plattform/imgui_ruhe.cpp);
// - what a frame hands to the next (each window's Pos, Size, SizeFull, ContentSize,
//   ContentSizeIdeal, Scroll, ScrollMax, ScrollbarX/Y, Hidden, Collapsed, hidden and auto-fit
//   frames; the open popups, NavId, NavWindow, NavLayer): whether the frame after may look
//   different (plattform/imgui_ruhe.cpp); the windows in front of the one under the pointer (the
//   order of g.Windows, IsFallbackWindow: view/zeigerzone.cpp); a press on a panel's outer edge
//   let go (GetActiveID, ClearActiveID, GetWindowResizeBorderID, GetWindowResizeCornerID:
//   view/seitenleisten.cpp);
// - from 1.92, the density of the window being built (GetFontRasterizerDensity), to bake a symbol
//   at its exact pixel size (fassung/schriften.cpp); the tests read the atlas's baked sizes
//   (atlas_glyphen).
//
// Read from Mesa's llvmpipe 22.3 (Debian 12), 25.0 (Debian 13) and 26.1 (Debian testing):
// - a draw whose triangles come in pairs is filled as rectangles, with other rounding than single
//   triangles: a command that reaches a damaged part is drawn whole, cut by the scissor box, never
//   split into its triangles (plattform/zeichenplan.cpp).
// Read from Mesa's EGL on Wayland, the software path (wl_shm buffers), 25.0 and 26.1:
// - the back buffer is taken when the context is made current and again after each swap; a
//   resize of the EGL window while one is taken reaches only the buffer after the next swap, and
//   eglQuerySurface tells the size of the one taken (plattform/zeichenplan.cpp, Bildstand's
//   puffer_breite). Checked by the desktops' Wayland tests, at a scale sent before the first
//   picture (GNOME Shell, KWin).
#pragma once

// The versions these rules were read from are the gate's of fassung/imgui_fassung.h.
#include "fassung/imgui_fassung.h"
