// Symbols are drawn from glyphs rasterised at the size they are shown at, at every zoom, on
// every board type and on scaled displays: never a small bitmap stretched.
#include "ansichten.h"
#include "kopflos.h"

#include "fassung/imgui_fassung.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class Scharf : public ::testing::TestWithParam<Ansicht>
{
};

} // namespace

TEST_P(Scharf, GlyphenLandenEinsZuEinsAufPixeln)
{
    const Ansicht fall = GetParam();
    Kopflos k(ImVec2(1600, 1000), fall.skalierung);
    k.view->spiel_modelview.neues_spiel(fall.typ);
    k.view->spiel_modelview.setze_wert(0, 0, 1); // one large symbol as well as the small ones
    k.view->layout_modelview.set_zoom(fall.zoom);
    k.frame();
    k.frame();
    const auto alle = Kopflos::glyphen(Kopflos::brett_fenster());
    ASSERT_FALSE(alle.empty());
    for (const GemalteGlyphe& quad : alle)
    {
        const ImFontGlyph* glyph = quad.glyph;
        // Painted size in physical pixels against the glyph's bitmap: shrunk by less than a
        // pixel at most (sizes round up), never stretched.
        const float breite = (quad.max.x - quad.min.x) * fall.skalierung;
        const float bitmap = quad.bitmap_breite;
        EXPECT_LE(breite, bitmap + 0.01f) << "glyph " << static_cast<char>(glyph->Codepoint);
        EXPECT_GE(breite, bitmap * 0.94f) << "glyph " << static_cast<char>(glyph->Codepoint);
        // On whole physical pixels, so the bitmap is not smeared across two.
        const float x = quad.min.x * fall.skalierung;
        EXPECT_NEAR(x, std::round(x), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(ZoomTypUndSkalierung, Scharf, ::testing::ValuesIn(ANSICHTEN), ansicht_name);

TEST(Schriften, TextWirdInPhysischerGroesseGebaut)
{
    Kopflos k(ImVec2(1600, 1000), 2.0f);
    k.frame();
    k.frame();
    // The panel's texts (12 points) and its heading (19 points), rasterised at twice their size
    // and drawn at their size in points.
    const auto alle = Kopflos::glyphen(Kopflos::fenster("left_panel"));
    ASSERT_FALSE(alle.empty());
    bool text = false;
    bool ueberschrift = false;
    for (const GemalteGlyphe& quad : alle)
    {
        text = text || quad.pixel == 2 * Schriften::TEXTGROESSE;
        ueberschrift = ueberschrift || quad.pixel == 2 * Schriften::UEBERSCHRIFTGROESSE;
        EXPECT_TRUE(quad.pixel == 2 * Schriften::TEXTGROESSE ||
                    quad.pixel == 2 * Schriften::UEBERSCHRIFTGROESSE)
            << "glyph " << static_cast<char>(quad.glyph->Codepoint) << " at " << quad.pixel << " pixels";
        EXPECT_NEAR((quad.max.x - quad.min.x) * 2.0f, quad.bitmap_breite, 0.01f)
            << "glyph " << static_cast<char>(quad.glyph->Codepoint);
    }
    EXPECT_TRUE(text);
    EXPECT_TRUE(ueberschrift);
    // Every printable Latin-1 character, the ellipsis and the cross are in the font built into
    // the program, which holds only what the window draws.
    std::vector<ImWchar> zeichen{0x2026, 0x2716};
    for (ImWchar z = 0x20; z <= 0xFF; ++z)
    {
        if (z < 0x7F || z >= 0xA0)
            zeichen.push_back(z);
    }
    for (const ImWchar z : zeichen)
    {
        EXPECT_TRUE(hat_glyphe(*k.schriften->text(), z)) << std::hex << z;
    }
}
