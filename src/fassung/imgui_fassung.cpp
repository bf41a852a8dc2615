#include "fassung/imgui_fassung.h"

// What ImGui keeps of its input between frames is known only to its context.
#include <imgui_internal.h>

#include <algorithm>

void enter_wie_leertaste(ImGuiIO& io)
{
#if IMGUI_VERSION_NUM < 18700
    if ((io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) == 0)
    {
        return;
    }
    // 1.86 gives Enter to text fields only. Activate presses a button; Input, which ImGui gives
    // Enter already, still turns a focused slider into its text field. An active text field
    // takes Enter before either counts. EndFrame() clears the navigation inputs, so a key that
    // is up counts for nothing.
    const auto unten = [&io](ImGuiKey taste)
    {
        const int code = io.KeyMap[taste];
        return code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)) && io.KeysDown[code];
    };
    if (unten(ImGuiKey_Enter) || unten(TASTE_ZIFFERNBLOCK_ENTER))
    {
        io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
        io.NavInputs[ImGuiNavInput_Input] = 1.0f;
    }
#else
    (void)io;
#endif
}

bool imgui_eingaben_wartend()
{
#if IMGUI_VERSION_NUM >= 18700
    // As the platform's own queue counts on 1.86: presses, keys and characters. A new pointer
    // position, a wheel turn or the focus is taken whole by the next frame, which the event
    // wakes anyway; counted here, every move of the pointer would have asked for a second frame
    // and never been found inside the zone where it changes nothing.
    for (const ImGuiInputEvent& ereignis : ImGui::GetCurrentContext()->InputEventsQueue)
    {
        if (ereignis.Type == ImGuiInputEventType_MouseButton || ereignis.Type == ImGuiInputEventType_Key ||
            ereignis.Type == ImGuiInputEventType_Text)
        {
            return true;
        }
    }
    return false;
#else
    return false;
#endif
}

#if IMGUI_VERSION_NUM >= 18700
namespace
{
ImVector<ImGuiInputEvent> zurueckgehalten; // what imgui_eingaben_zurueckhalten took from the queue
}
#endif

void imgui_eingaben_zurueckhalten(bool halten)
{
#if IMGUI_VERSION_NUM >= 18700
    ImVector<ImGuiInputEvent>& warteschlange = ImGui::GetCurrentContext()->InputEventsQueue;
    if (halten)
    {
        zurueckgehalten.swap(warteschlange);
        warteschlange.clear();
    }
    else
    {
        // What came meanwhile goes after what was held back.
        for (const ImGuiInputEvent& ereignis : warteschlange)
        {
            zurueckgehalten.push_back(ereignis);
        }
        warteschlange.swap(zurueckgehalten);
        zurueckgehalten.clear();
    }
#else
    (void)halten;
#endif
}

void einstellungen_setzen(ImGuiIO& io)
{
    io.ConfigInputTextCursorBlink = false;
#if IMGUI_VERSION_NUM >= 19200
    io.ConfigScrollbarScrollByPage = false;
#endif
}

bool andere_taste_als_alt_gedrueckt()
{
#if IMGUI_VERSION_NUM >= 18700
    for (int taste = ImGuiKey_NamedKey_BEGIN; taste < ImGuiKey_NamedKey_END; ++taste)
    {
        const auto k = static_cast<ImGuiKey>(taste);
        if (k != ImGuiKey_LeftAlt && k != ImGuiKey_RightAlt && k != ImGuiKey_ReservedForModAlt &&
            ImGui::IsKeyPressed(k, false))
        {
            return true;
        }
    }
    return false;
#else
    // io.KeysDown at GLFW's key codes; Alt is GLFW_KEY_LEFT_ALT (342) and GLFW_KEY_RIGHT_ALT (346).
    const ImGuiIO& io = ImGui::GetIO();
    for (int code = 0; code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)); ++code)
    {
        if (code != 342 && code != 346 && io.KeysDown[code] && io.KeysDownDuration[code] == 0.0f)
        {
            return true;
        }
    }
    return false;
#endif
}

bool fokus_sichtbar()
{
#if IMGUI_VERSION_NUM >= 19140
    return ImGui::GetCurrentContext()->NavCursorVisible;
#else
    return !ImGui::GetCurrentContext()->NavDisableHighlight;
#endif
}

void setze_fokus_sichtbar(bool sichtbar)
{
#if IMGUI_VERSION_NUM >= 19140
    ImGui::SetNavCursorVisible(sichtbar);
#else
    ImGui::GetCurrentContext()->NavDisableHighlight = !sichtbar;
#endif
}

bool hover_wartet()
{
#if IMGUI_VERSION_NUM >= 19140
    return ImGui::GetCurrentContext()->NavHighlightItemUnderNav;
#else
    return ImGui::GetCurrentContext()->NavDisableMouseHover;
#endif
}

void setze_hover_wartet(bool wartet)
{
#if IMGUI_VERSION_NUM >= 19140
    ImGui::GetCurrentContext()->NavHighlightItemUnderNav = wartet;
#else
    ImGui::GetCurrentContext()->NavDisableMouseHover = wartet;
#endif
}

ImVec2 fensterrand_zum_greifen()
{
#if IMGUI_VERSION_NUM >= 19200
    // Public from 1.92 on: FindHoveredWindowEx widens a resizable window by this, per axis.
    const ImGuiStyle& stil = ImGui::GetStyle();
    return ImMax(stil.TouchExtraPadding,
                 ImVec2(stil.WindowBorderHoverPadding, stil.WindowBorderHoverPadding));
#else
    return ImGui::GetCurrentContext()->WindowsHoverPadding;
#endif
}

ZwischenablageFilter::ZwischenablageFilter(void (*aendern)(std::string& text)) : aendern_(aendern)
{
#if IMGUI_VERSION_NUM >= 19110
    ImGuiPlatformIO& io = ImGui::GetPlatformIO();
    lesen_ = io.Platform_GetClipboardTextFn;
    daten_ = io.Platform_ClipboardUserData;
    io.Platform_GetClipboardTextFn = [](ImGuiContext*) -> const char*
    {
        auto& f = *static_cast<ZwischenablageFilter*>(ImGui::GetPlatformIO().Platform_ClipboardUserData);
        ImGui::GetPlatformIO().Platform_ClipboardUserData = f.daten_;
        const char* text = f.lesen_ != nullptr ? f.lesen_(ImGui::GetCurrentContext()) : nullptr;
        ImGui::GetPlatformIO().Platform_ClipboardUserData = &f;
#else
    ImGuiIO& io = ImGui::GetIO();
    lesen_ = io.GetClipboardTextFn;
    daten_ = io.ClipboardUserData;
    io.GetClipboardTextFn = [](void* selbst) -> const char*
    {
        auto& f = *static_cast<ZwischenablageFilter*>(selbst);
        const char* text = f.lesen_ != nullptr ? f.lesen_(f.daten_) : nullptr;
#endif
        f.text_ = text != nullptr ? text : "";
        f.aendern_(f.text_);
        return f.text_.c_str();
    };
#if IMGUI_VERSION_NUM >= 19110
    io.Platform_ClipboardUserData = this;
#else
    io.ClipboardUserData = this;
#endif
}

ZwischenablageFilter::~ZwischenablageFilter()
{
#if IMGUI_VERSION_NUM >= 19110
    ImGuiPlatformIO& io = ImGui::GetPlatformIO();
    io.Platform_GetClipboardTextFn = lesen_;
    io.Platform_ClipboardUserData = daten_;
#else
    ImGuiIO& io = ImGui::GetIO();
    io.GetClipboardTextFn = lesen_;
    io.ClipboardUserData = daten_;
#endif
}

AtlasDeckung atlas_deckung(ImFontAtlas& atlas)
{
#if IMGUI_VERSION_NUM >= 19200
    (void)atlas;
    return {};
#else
    return {atlas.TexWidth, atlas.TexHeight, atlas.TexPixelsAlpha8, atlas.TexID};
#endif
}

void atlas_pixel_freigeben(ImFontAtlas& atlas)
{
#if IMGUI_VERSION_NUM < 19200
    atlas.ClearTexData();
#else
    (void)atlas; // the atlas updates its textures from them
#endif
}

std::vector<AtlasGlyphe> atlas_glyphen(const ImFontAtlas& atlas)
{
    std::vector<AtlasGlyphe> glyphen;
#if IMGUI_VERSION_NUM >= 19200
    // Glyph corners are in points at the baked size; the bitmap has density pixels a point.
    const ImStableVector<ImFontBaked, 32>& gebacken = atlas.Builder->BakedPool;
    for (int i = 0; i < gebacken.Size; ++i)
    {
        const ImFontBaked& b = gebacken[i];
        if (b.WantDestroy)
        {
            continue;
        }
        for (const ImFontGlyph& g : b.Glyphs)
        {
            glyphen.push_back({static_cast<ImWchar>(g.Codepoint),
                               b.Size * b.RasterizerDensity,
                               (g.X1 - g.X0) * b.RasterizerDensity,
                               {g.U0, g.V0},
                               &g});
        }
    }
#else
    for (const ImFont* font : atlas.Fonts)
    {
        for (const ImFontGlyph& g : font->Glyphs)
        {
            glyphen.push_back(
                {static_cast<ImWchar>(g.Codepoint), font->FontSize, g.X1 - g.X0, {g.U0, g.V0}, &g});
        }
    }
#endif
    return glyphen;
}

bool hat_glyphe(ImFont& font, ImWchar zeichen)
{
#if IMGUI_VERSION_NUM >= 19200
    return font.IsGlyphInFont(zeichen);
#else
    return font.FindGlyphNoFallback(zeichen) != nullptr;
#endif
}

void ohne_renderer_beginnen(ImGuiIO& io)
{
#if IMGUI_VERSION_NUM >= 19200
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
#else
    ohne_renderer_texturen(io);
#endif
}

bool ohne_renderer_texturen(ImGuiIO& io)
{
#if IMGUI_VERSION_NUM >= 19200
    (void)io;
    bool neu = false;
    ImTextureID naechste = 1;
    for (ImTextureData* textur : ImGui::GetPlatformIO().Textures)
    {
        naechste = std::max(naechste, textur->TexID + 1);
    }
    for (ImTextureData* textur : ImGui::GetPlatformIO().Textures)
    {
        switch (textur->Status)
        {
        case ImTextureStatus_WantCreate:
            textur->SetTexID(naechste++);
            textur->SetStatus(ImTextureStatus_OK);
            neu = true;
            break;
        case ImTextureStatus_WantUpdates:
            textur->SetStatus(ImTextureStatus_OK);
            break;
        case ImTextureStatus_WantDestroy:
            textur->SetTexID(ImTextureID_Invalid);
            textur->SetStatus(ImTextureStatus_Destroyed);
            break;
        default:
            break;
        }
    }
    return neu;
#else
    unsigned char* pixel = nullptr;
    int breite = 0;
    int hoehe = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixel, &breite, &hoehe);
    return false;
#endif
}
