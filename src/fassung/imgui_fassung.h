// The Dear ImGui versions the program builds with, and everything that differs between them,
// decided here and nowhere else: 1.86 (Debian 12), 1.90.1 (Debian 13) and 1.92.2b (Debian
// testing). With fassung/schriften.h (the fonts) and fassung/texturen.cpp (the OpenGL backend's
// textures), this target is the only code that asks which version it is built with; the rules the
// program repeats from ImGui are listed in fassung/uebernommene_regeln.h.
//
// Input: from 1.87 on ImGui takes input as events and queues them itself, one change of a key or
// button per frame; 1.86 reads the state of io.KeysDown, io.MouseDown and io.MousePos as it is
// when a frame starts, so the platform keeps its own queue there (plattform/eingaben.h). Both
// reach ImGui through the melde_* functions below.
//
// What changed on the way to 1.92.2b, and where it is met:
// - 1.91.1: io.GetClipboardTextFn moves to ImGuiPlatformIO: ZwischenablageFilter.
// - 1.91.4: ImTextureID becomes a 64-bit integer by default: textur_id() and textur_name().
// - 1.91.4: g.NavDisableHighlight and g.NavDisableMouseHover become g.NavCursorVisible (inverted)
//   and g.NavHighlightItemUnderNav: fokus_sichtbar() and hover_wartet().
// - 1.91.5: io.KeyMap, io.KeysDown and io.NavInputs are gone: only the 1.86 branches here use them.
// - 1.91.9: a menu's window is named "<label>###Menu_00": ERSTES_MENUE_FENSTER (the tests).
// - 1.92: a menu bar's ids are seeded with "##MenuBar": MENUELEISTEN_ID (the tests).
// - 1.92: a resizable window's hover margin is style.WindowBorderHoverPadding:
//   fensterrand_zum_greifen().
// - 1.92: fonts are rasterised by the atlas on demand, at any size, and glyphs are kept per size
//   (ImFontBaked): fassung/schriften.h, atlas_glyphen() and hat_glyphe().
// - 1.92: the renderer makes and updates the textures itself from ImDrawData::Textures, and a
//   draw command names its texture by an ImTextureRef: IMGUI_TEXTUREN_IM_FRAME,
//   backend_texturen_nachfuehren(), textur_von(), setze_textur().
#pragma once

#include <imgui.h>

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// The one gate: the versions everything here and in fassung/uebernommene_regeln.h was read from
// and tested with. Another version stops the build until both lists are checked against it.
static_assert(IMGUI_VERSION_NUM == 18600 || IMGUI_VERSION_NUM == 19010 || IMGUI_VERSION_NUM == 19222,
              "built and tested with Dear ImGui 1.86, 1.90.1 and 1.92.2b: check fassung/imgui_fassung.h and "
              "fassung/uebernommene_regeln.h against this version, then add it here");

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

// What the pointer's next events come from: a mouse, or a finger on a touch screen (no hover
// before the press). ImGui knows the difference from 1.89.5 on; before, a touch is a mouse.
inline void melde_beruehrung(ImGuiIO& io, bool beruehrung)
{
#if IMGUI_VERSION_NUM >= 18950
    io.AddMouseSourceEvent(beruehrung ? ImGuiMouseSource_TouchScreen : ImGuiMouseSource_Mouse);
#else
    (void)io;
    (void)beruehrung;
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

// What the window sets in ImGui before its first frame, beside its own flags: no blinking text
// cursor (it would need frames while nothing happens; it stays lit), and a click on a scroll
// bar's track moves it to that place, as on 1.86 and 1.90, where 1.92 would page on by itself,
// repeated for as long as the button is held.
void einstellungen_setzen(ImGuiIO& io);

// Enter and keypad Enter activate the focused button, menu item or square as Space does, and
// turn a focused slider into its text field. Before ImGui::NewFrame(), after the frame's keys.
void enter_wie_leertaste(ImGuiIO& io);

// Presses, keys and characters ImGui has queued but not handed to a frame yet: each needs a
// frame of its own. Pointer positions, wheel turns and focus changes do not count.
bool imgui_eingaben_wartend();
// Takes what ImGui has queued out of its queue (true), so that the frame built next handles no
// input, and puts it back in front of anything queued meanwhile (false). From 1.87 on; 1.86 has
// no queue of its own.
void imgui_eingaben_zurueckhalten(bool halten);

// --- Keyboard focus ------------------------------------------------------------------------
// ImGui keeps these in its context; 1.91.4 renamed both and inverted the first.

// Whether the keyboard focus shows its frame (it hides once the pointer is used).
bool fokus_sichtbar();
void setze_fokus_sichtbar(bool sichtbar);

// Whether the pointer's hover waits for its next move, because the keyboard moved the focus.
bool hover_wartet();
void setze_hover_wartet(bool wartet);

// How far outside a resizable window's edge the pointer still counts as over the window.
ImVec2 fensterrand_zum_greifen();

// --- Clipboard -----------------------------------------------------------------------------

// While it lives, text ImGui reads from the clipboard passes through aendern first. ImGui reads
// it through a function it holds: in ImGuiIO until 1.91.1, in ImGuiPlatformIO after.
class ZwischenablageFilter
{
  public:
    explicit ZwischenablageFilter(void (*aendern)(std::string& text));
    ~ZwischenablageFilter();
    ZwischenablageFilter(const ZwischenablageFilter&) = delete;
    ZwischenablageFilter& operator=(const ZwischenablageFilter&) = delete;

  private:
#if IMGUI_VERSION_NUM >= 19110
    using Lesen = const char* (*)(ImGuiContext*);
#else
    using Lesen = const char* (*)(void*);
#endif
    void (*aendern_)(std::string&);
    Lesen lesen_ = nullptr;
    void* daten_ = nullptr;
    std::string text_;
};

// --- Ids ------------------------------------------------------------------------------------

// The id a window's menu bar pushes before its menus' ids (BeginMenuBar), for finding a menu by
// its label: "##menubar" until 1.90, "##MenuBar" in 1.92.
#if IMGUI_VERSION_NUM >= 19200
inline constexpr const char* MENUELEISTEN_ID = "##MenuBar";
#else
inline constexpr const char* MENUELEISTEN_ID = "##menubar";
#endif

// The name of the window of the first open menu: "##Menu_00" until 1.91.9, "<label>###Menu_00"
// after, found by the part that names its id.
#if IMGUI_VERSION_NUM >= 19190
inline constexpr const char* ERSTES_MENUE_FENSTER = "###Menu_00";
#else
inline constexpr const char* ERSTES_MENUE_FENSTER = "##Menu_00";
#endif

// --- Glyphs in the atlas -------------------------------------------------------------------

// A glyph the atlas holds, as the tests read glyphs back out of draw data: its character, the
// pixel size its font was rasterised at, its bitmap's width in pixels, and its top-left texture
// coordinate (unique in the atlas). Before 1.92 a font is one size; from 1.92 on each size of a
// font is baked on its own.
struct AtlasGlyphe
{
    ImWchar zeichen = 0;
    float pixel = 0;
    float bitmap_breite = 0;
    ImVec2 uv_min;
    const ImFontGlyph* glyph = nullptr; // until the atlas changes
};
std::vector<AtlasGlyphe> atlas_glyphen(const ImFontAtlas& atlas);

// Whether the font has its own glyph for the character (no fallback).
bool hat_glyphe(ImFont& font, ImWchar zeichen);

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

// --- Font textures -------------------------------------------------------------------------
// Before 1.92 the atlas is built whole and the platform hands it to the renderer after every
// build; from 1.92 on the renderer makes and updates the textures itself, as the frame's draw
// data lists them (ImDrawData::Textures), glyph by glyph as the frame asks for them.
inline constexpr bool IMGUI_TEXTUREN_IM_FRAME = IMGUI_VERSION_NUM >= 19200;

// Before 1.92: the atlas's coverage, one byte a pixel, and the texture the backend made for it.
struct AtlasDeckung
{
    int breite = 0;
    int hoehe = 0;
    const unsigned char* pixel = nullptr;
    ImTextureID textur{};
};
AtlasDeckung atlas_deckung(ImFontAtlas& atlas);
// Frees the atlas's pixels on the CPU, once the renderer has them.
void atlas_pixel_freigeben(ImFontAtlas& atlas);

// Before 1.92: the OpenGL backend's font texture made anew from the atlas (fassung/texturen.cpp).
void backend_schrifttextur_neu();
// From 1.92: every texture the frame's draw data asks to make, update or destroy handed to the
// OpenGL backend now, before the frame is compared with the picture shown. True when any did:
// what was drawn with the old pixels may look different. Before 1.92, false.
bool backend_texturen_nachfuehren(const ImDrawData& daten);

// A context without a renderer (the headless tests and benchmarks) takes its font textures as
// made: before the first frame, ohne_renderer_beginnen; after every ImGui::Render() and every
// build of the atlas, ohne_renderer_texturen. Before 1.92 that builds the atlas's RGBA pixels, as
// the backend would ask for them; from 1.92 on it answers the frame's texture requests.
// ohne_renderer_texturen is true when a texture was made anew: from 1.92 on, the atlas grows into
// a new texture when a frame asks for more glyphs than fit, and moves every glyph; what was drawn
// before in that frame uses the old one.
void ohne_renderer_beginnen(ImGuiIO& io);
bool ohne_renderer_texturen(ImGuiIO& io);

// The texture a draw command draws with (an ImTextureRef from 1.92 on), and setting it.
inline ImTextureID textur_von(const ImDrawCmd& befehl)
{
    return befehl.GetTexID();
}

inline void setze_textur(ImDrawCmd& befehl, ImTextureID textur)
{
#if IMGUI_VERSION_NUM >= 19200
    befehl.TexRef = ImTextureRef(textur);
#else
    befehl.TextureId = textur;
#endif
}
