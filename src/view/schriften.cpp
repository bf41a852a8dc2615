#include "view/schriften.h"

#include <imgui_freetype.h>

#include <cmath>

namespace
{

// Latin-1 for the German texts, plus the ellipsis and the heavy cross of the about dialog. No
// replacement character: the window shows no text that is not valid UTF-8 (a file name that is
// none appears only in GTK's dialogs), and ImGui sizes a font's lookup tables by its highest
// character, 0.4 MB a font for U+FFFD.
constexpr ImWchar TEXT_ZEICHEN[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0x2716, 0x2716, 0};
// The space and the 16 symbols "1".."9", "A".."G".
constexpr ImWchar SYMBOL_ZEICHEN[] = {0x0020, 0x0020, 0x0031, 0x0039, 0x0041, 0x0047, 0};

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
    neu_bauen();
}

void Schriften::setze_skalierung(float skalierung)
{
    if (skalierung != skalierung_)
    {
        skalierung_ = skalierung;
        for (const auto& [pixel, font] : symbole_)
        {
            angefragt_.insert(pixel); // keep as many sizes; they are re-derived on the next frame
        }
        neu_bauen_noetig_ = true;
    }
}

int Schriften::pixel_fuer(float punkte) const
{
    // At or just above the shown size; the small tolerance keeps 16.0000001 from becoming 17.
    return std::max(1, static_cast<int>(std::ceil(punkte * skalierung_ - 0.01f)));
}

ImFont* Schriften::symbol(float punkte)
{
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
}

void Schriften::neu_bauen()
{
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
    // 0.75 MB each; a later frame needs only the rasterised glyphs, and the next rebuild adds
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
}
