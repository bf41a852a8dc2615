// The Dear ImGui versions the program builds with, and everything that differs between them,
// decided here and nowhere else: 1.86 (Debian 12) and 1.90 (Debian 13).
//
// Input: from 1.87 on ImGui takes input as events and queues them itself, one change of a key or
// button per frame; 1.86 reads the state of io.KeysDown, io.MouseDown and io.MousePos as it is
// when a frame starts, so the platform keeps its own queue there (plattform/eingaben.h). Both
// reach ImGui through the melde_* functions below.
//
// What the next port touches, where the change is known (and with every version, the rules the
// program repeats from ImGui, listed in view/uebernommene_regeln.h):
// - 1.91.1: io.GetClipboardTextFn moves to ImGuiPlatformIO: the zoom field's reading of a pasted
//   decimal comma wraps it (view/seitenleisten.cpp).
// - 1.91.4: ImTextureID becomes a 64-bit integer by default: textur_id() and textur_name().
// - 1.91.4: g.NavDisableHighlight and g.NavDisableMouseHover become g.NavCursorVisible (inverted)
//   and g.NavHighlightItemUnderNav: the keyboard focus's state set in view/tastatur_fokus.cpp,
//   view/ueber_dialog.cpp and view/sudokuzelle.cpp.
// - 1.91.5: io.KeyMap, io.KeysDown and io.NavInputs are gone: only the 1.86 branches here use
//   them, and the tests' key map (tests/view/kopflos.cpp).
// - 1.92: fonts are rasterised by the atlas on demand, with textures the renderer creates and
//   updates itself: the font atlas and its sizes (view/schriften.h), the font texture calls of
//   the window (plattform/fenster.cpp) and the draw data's textures.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <span>
#include <type_traits>

static_assert(IMGUI_VERSION_NUM >= 18600 && IMGUI_VERSION_NUM < 19100,
              "built and tested with Dear ImGui 1.86 to 1.90: see the list above before a new version");

// ImGui queues input events itself and hands them to frames one change at a time.
inline constexpr bool IMGUI_EREIGNISSE = IMGUI_VERSION_NUM >= 18700;

#if IMGUI_VERSION_NUM >= 18700
inline constexpr ImGuiKey TASTE_ZIFFERNBLOCK_ENTER = ImGuiKey_KeypadEnter;
inline constexpr ImGuiKey TASTE_F10 = ImGuiKey_F10;
#else
inline constexpr ImGuiKey TASTE_ZIFFERNBLOCK_ENTER = ImGuiKey_KeyPadEnter;
// 1.86 names no function keys: its GLFW backend writes every key at GLFW's key code in io.KeysDown,
// F10 at 299 (GLFW_KEY_F10), past all the keys ImGui names.
inline constexpr ImGuiKey TASTE_F10 = 299;
#endif

// --- Input ---------------------------------------------------------------------------------
// Positions in points. Before 1.87 a key is written where io.KeyMap points (the GLFW key codes
// that the GLFW backend's initialisation fills in); only the keys ImGuiKey names there exist.

inline void melde_taste(ImGuiIO& io, ImGuiKey taste, bool unten)
{
#if IMGUI_VERSION_NUM >= 18700
    io.AddKeyEvent(taste, unten);
#else
    const int code = taste < ImGuiKey_COUNT ? io.KeyMap[taste] : taste;
    if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
    {
        io.KeysDown[code] = unten;
    }
#endif
}

inline void melde_modifikatoren(ImGuiIO& io, bool strg, bool umschalt, bool alt, bool super)
{
#if IMGUI_VERSION_NUM >= 18900
    io.AddKeyEvent(ImGuiMod_Ctrl, strg);
    io.AddKeyEvent(ImGuiMod_Shift, umschalt);
    io.AddKeyEvent(ImGuiMod_Alt, alt);
    io.AddKeyEvent(ImGuiMod_Super, super);
#elif IMGUI_VERSION_NUM >= 18700
    io.AddKeyEvent(ImGuiKey_ModCtrl, strg);
    io.AddKeyEvent(ImGuiKey_ModShift, umschalt);
    io.AddKeyEvent(ImGuiKey_ModAlt, alt);
    io.AddKeyEvent(ImGuiKey_ModSuper, super);
#else
    io.KeyCtrl = strg;
    io.KeyShift = umschalt;
    io.KeyAlt = alt;
    io.KeySuper = super;
#endif
}

// Off every window: ImVec2(-FLT_MAX, -FLT_MAX).
inline void melde_zeiger(ImGuiIO& io, ImVec2 punkt)
{
#if IMGUI_VERSION_NUM >= 18700
    io.AddMousePosEvent(punkt.x, punkt.y);
#else
    io.MousePos = punkt;
#endif
}

inline void melde_knopf(ImGuiIO& io, int knopf, bool unten)
{
#if IMGUI_VERSION_NUM >= 18700
    io.AddMouseButtonEvent(knopf, unten);
#else
    if (knopf >= 0 && knopf < static_cast<int>(IM_ARRAYSIZE(io.MouseDown)))
    {
        io.MouseDown[knopf] = unten;
    }
#endif
}

inline void melde_rad(ImGuiIO& io, float x, float y)
{
#if IMGUI_VERSION_NUM >= 18700
    io.AddMouseWheelEvent(x, y);
#else
    io.MouseWheelH += x;
    io.MouseWheel += y;
#endif
}

inline void melde_zeichen(ImGuiIO& io, unsigned int zeichen)
{
    io.AddInputCharacter(zeichen);
}

// Whether ImGui takes the key as held in the frame being built.
inline bool ist_unten(ImGuiKey taste)
{
#if IMGUI_VERSION_NUM >= 18700
    return ImGui::IsKeyDown(taste);
#else
    return ImGui::IsKeyDown(ImGui::GetKeyIndex(taste));
#endif
}

// Whether the key went down for the frame being built (no repeats).
inline bool ist_gedrueckt(ImGuiKey taste)
{
#if IMGUI_VERSION_NUM >= 18700
    return ImGui::IsKeyPressed(taste, false);
#else
    return ImGui::IsKeyPressed(taste < ImGuiKey_COUNT ? ImGui::GetKeyIndex(taste) : taste, false);
#endif
}

// Whether any key but Alt went down for the frame being built: Alt pressed and let go alone is a
// key of its own.
bool andere_taste_als_alt_gedrueckt();

// For a context without the GLFW backend (the tests): before 1.87 each of ImGui's keys is written
// at its own index of io.KeysDown, where the backend would use GLFW's key codes.
inline void tastenbelegung_ohne_backend(ImGuiIO& io)
{
#if IMGUI_VERSION_NUM < 18700
    for (int taste = 0; taste < ImGuiKey_COUNT; ++taste)
    {
        io.KeyMap[taste] = taste;
    }
#else
    (void)io;
#endif
}

// Enter and keypad Enter activate the focused button, menu item or square as Space does, and
// turn a focused slider into its text field. Before ImGui::NewFrame(), after the frame's keys.
void enter_wie_leertaste(ImGuiIO& io);

// Presses, keys and characters ImGui has queued but not handed to a frame yet: each needs a
// frame of its own. Pointer positions, wheel turns and focus changes do not count.
bool imgui_eingaben_wartend();

// --- Draw data and textures ----------------------------------------------------------------

// The draw lists of a frame, in drawing order (an ImVector from 1.89 on, a pointer before).
inline std::span<ImDrawList* const> zeichenlisten(const ImDrawData& daten)
{
#if IMGUI_VERSION_NUM >= 18900
    return {daten.CmdLists.Data, static_cast<std::size_t>(daten.CmdLists.Size)};
#else
    return {daten.CmdLists, static_cast<std::size_t>(daten.CmdListsCount > 0 ? daten.CmdListsCount : 0)};
#endif
}

// A frame's draw data with the one list given instead of the frame's own, for drawing part of it.
// liste must outlive the copy.
inline ImDrawData mit_liste(const ImDrawData& daten, ImDrawList*& liste)
{
    ImDrawData teil = daten;
#if IMGUI_VERSION_NUM >= 18900
    teil.CmdLists.resize(0);
    teil.CmdLists.push_back(liste);
#else
    teil.CmdLists = &liste;
#endif
    teil.CmdListsCount = 1;
    teil.TotalVtxCount = liste->VtxBuffer.Size;
    teil.TotalIdxCount = liste->IdxBuffer.Size;
    return teil;
}

// The renderer's texture name as ImGui's texture id, and back: a pointer-sized value until
// 1.91.4, a 64-bit integer after.
template <typename Id = ImTextureID> Id textur_id(std::uintptr_t name)
{
    if constexpr (std::is_pointer_v<Id>)
    {
        return reinterpret_cast<Id>(name);
    }
    else
    {
        return static_cast<Id>(name);
    }
}

template <typename Id = ImTextureID> std::uintptr_t textur_name(Id id)
{
    if constexpr (std::is_pointer_v<Id>)
    {
        return reinterpret_cast<std::uintptr_t>(id);
    }
    else
    {
        return static_cast<std::uintptr_t>(id);
    }
}
