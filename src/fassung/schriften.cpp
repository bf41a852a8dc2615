#include "fassung/schriften.h"

#include <imgui_freetype.h>
// The density of the window being built (GetFontRasterizerDensity, from 1.92 on).
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

// Latin-1 for the German texts, plus the ellipsis and the heavy cross of the about dialog. No
// replacement character: the window shows no text that is not valid UTF-8 (a file name that is
// none appears only in GTK's dialogs), and ImGui sizes a font's lookup tables by its highest
// character, 0.4 MB a font for U+FFFD.
constexpr ImWchar TEXT_ZEICHEN[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0x2716, 0x2716, 0};
#if IMGUI_VERSION_NUM < 19200
// The space and the 16 symbols "1".."9", "A".."G".
constexpr ImWchar SYMBOL_ZEICHEN[] = {0x0020, 0x0020, 0x0031, 0x0039, 0x0041, 0x0047, 0};
#endif

ImFont* schrift_hinzufuegen(ImFontAtlas& atlas, std::span<const unsigned char> ttf, float pixel,
                            const ImWchar* zeichen)
{
    ImFontConfig konfiguration;
    konfiguration.FontDataOwnedByAtlas = false; // the font lives in the program's read-only data
    konfiguration.OversampleH = 1;              // glyphs are drawn 1:1 on whole pixels
    konfiguration.OversampleV = 1;
    konfiguration.PixelSnapH = true;
    // ImGui takes a non-const pointer but does not write through it when it does not own the data.
    auto* daten = const_cast<unsigned char*>(ttf.data());
    return atlas.AddFontFromMemoryTTF(daten, static_cast<int>(ttf.size()), pixel, &konfiguration, zeichen);
}

} // namespace

Schriften::Schriften(std::span<const unsigned char> ttf, float skalierung)
    : ttf_(ttf), skalierung_(skalierung)
{
#if IMGUI_VERSION_NUM >= 19200
    // One font for texts, headings and symbols; ImGui rasterises each size a frame asks for, at the
    // framebuffer's pixels per point, as the frame is built. Nothing is built here. Not a second
    // font for the symbols: ImGui keeps a copy of the font file for every font it holds (73 KB, the
    // font being cut down to what the window draws), and glyphs are made one by one as they are
    // asked for anyway.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlas = *io.Fonts;
    atlas.SetFontLoader(ImGuiFreeType::GetFontLoader());
    // Coverage only, one byte a pixel: the window's font textures are a quarter of RGBA's
    // (fassung/texturen.cpp uploads them).
    atlas.TexDesiredFormat = ImTextureFormat_Alpha8;
    atlas.FontLoaderFlags = ImGuiFreeTypeLoaderFlags_LightHinting;
    text_ = schrift_hinzufuegen(atlas, ttf_, TEXTGROESSE, TEXT_ZEICHEN);
    ueberschrift_ = text_;
    symbol_ = text_;
    io.FontDefault = text_;
    ImGui::GetStyle().FontSizeBase = TEXTGROESSE;
    bauten_ = 1;
#else
    neu_bauen();
#endif
}

void Schriften::setze_skalierung(float skalierung)
{
    if (skalierung != skalierung_)
    {
        skalierung_ = skalierung;
#if IMGUI_VERSION_NUM < 19200
        for (const auto& [pixel, font] : symbole_)
        {
            angefragt_.insert(pixel); // keep as many sizes; they are re-derived on the next frame
        }
        neu_bauen_noetig_ = true;
#endif
    }
}

int Schriften::pixel_fuer(float punkte) const
{
    // At or just above the shown size; the small tolerance keeps 16.0000001 from becoming 17.
    return std::max(1, static_cast<int>(std::ceil(punkte * skalierung_ - 0.01f)));
}

ImFont* Schriften::symbol(float punkte)
{
#if IMGUI_VERSION_NUM >= 19200
    (void)punkte; // the glyphs of a size are made when they are first looked up (glyphe)
    return symbol_;
#else
    const int pixel = pixel_fuer(punkte);
    angefragt_.insert(pixel);
    if (const auto genau = symbole_.find(pixel); genau != symbole_.end())
    {
        return genau->second;
    }
    neu_bauen_noetig_ = true;
    // Until the rebuild, a larger font shrunk is sharper than a smaller one stretched.
    if (const auto groesser = symbole_.lower_bound(pixel); groesser != symbole_.end())
    {
        return groesser->second;
    }
    return symbole_.empty() ? text_ : symbole_.rbegin()->second;
#endif
}

void Schriften::neu_bauen()
{
#if IMGUI_VERSION_NUM < 19200
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlas = *io.Fonts;
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;

    text_ = schrift_hinzufuegen(atlas, ttf_, std::round(TEXTGROESSE * skalierung_), TEXT_ZEICHEN);
    ueberschrift_ =
        schrift_hinzufuegen(atlas, ttf_, std::round(UEBERSCHRIFTGROESSE * skalierung_), TEXT_ZEICHEN);

    symbole_.clear();
    for (const int pixel : angefragt_)
    {
        symbole_[pixel] = schrift_hinzufuegen(atlas, ttf_, static_cast<float>(pixel), SYMBOL_ZEICHEN);
    }
    atlas.Build();
    // ImGui copied the font file for every size it added (it copies what it does not own), some
    // 73 KB each; a later frame needs only the rasterised glyphs, and the next rebuild adds
    // every size anew.
    atlas.ClearInputData();

    // Text fonts are built at the physical size and drawn at 1/skalierung, so that text in
    // logical points lands 1:1 on the screen's pixels.
    text_->Scale = 1.0f / skalierung_;
    ueberschrift_->Scale = 1.0f / skalierung_;
    io.FontDefault = text_;
    angefragt_.clear();
    neu_bauen_noetig_ = false;
    ++bauten_;
#endif
}

void schrift_beginnen(ImFont* font, float punkte)
{
#if IMGUI_VERSION_NUM >= 19200
    ImGui::PushFont(font, punkte);
#else
    (void)punkte; // the font was built at its size
    ImGui::PushFont(font);
#endif
}

namespace
{

#if IMGUI_VERSION_NUM >= 19200
// ImGui rounds a font size to whole points before it bakes it, and bakes it at the window's
// density. A symbol is drawn at a whole number of physical pixels that is seldom a whole number of
// points: baked at that many points with a density of one, it keeps its pixels.
ImFontBaked& in_pixeln(ImFont& font, float groesse)
{
    const float pixel = std::round(groesse * ImGui::GetFontRasterizerDensity());
    return *font.GetFontBaked(std::max(1.0f, pixel), 1.0f);
}
#endif

} // namespace

ImVec2 zeichengroesse(ImFont& font, float groesse, char zeichen)
{
#if IMGUI_VERSION_NUM >= 19200
    ImFontBaked& gebacken = in_pixeln(font, groesse);
    return {gebacken.GetCharAdvance(static_cast<ImWchar>(zeichen)) * (groesse / gebacken.Size), groesse};
#else
    const char text[2] = {zeichen, '\0'};
    return font.CalcTextSizeA(groesse, FLT_MAX, 0.0f, text);
#endif
}

std::optional<Glyphe> glyphe(ImFont& font, float groesse, char zeichen)
{
#if IMGUI_VERSION_NUM >= 19200
    ImFontBaked& gebacken = in_pixeln(font, groesse);
    const ImFontGlyph* g = gebacken.FindGlyph(static_cast<ImWchar>(zeichen));
    const float mass = groesse / gebacken.Size;
#else
    const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(zeichen));
    const float mass = groesse / font.FontSize;
#endif
    if (g == nullptr || g->Visible == 0)
    {
        return std::nullopt;
    }
    return Glyphe{{g->X0 * mass, g->Y0 * mass}, {g->X1 * mass, g->Y1 * mass}, {g->U0, g->V0}, {g->U1, g->V1}};
}
