// Symbols are drawn from glyphs rasterised at the size they are shown at, at every zoom, on
// every board type and on scaled displays: never a small bitmap stretched.
#include "ansichten.h"
#include "kopflos.h"

#include <gtest/gtest.h>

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
        const float bitmap = glyph->X1 - glyph->X0;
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
    EXPECT_FLOAT_EQ(k.schriften->text()->FontSize, 2 * Schriften::TEXTGROESSE);
    // Drawn at half its pixel size, the text keeps its size in points.
    EXPECT_FLOAT_EQ(k.schriften->text()->FontSize * k.schriften->text()->Scale, Schriften::TEXTGROESSE);
    // The German texts, the ellipsis and the cross are all in the font.
    for (const ImWchar zeichen : {ImWchar{0x00E4}, ImWchar{0x00F6}, ImWchar{0x00FC}, ImWchar{0x00DF},
                                  ImWchar{0x00DC}, ImWchar{0x2026}, ImWchar{0x2716}})
    {
        EXPECT_NE(k.schriften->text()->FindGlyphNoFallback(zeichen), nullptr) << zeichen;
    }
}
