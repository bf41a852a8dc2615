/*
 * Checks a layout record's five default colours, its default zoom, and a symbol size that follows
 * whatever zoom was stored last. The colours run through a table that pairs a getter with its
 * expected value. Each test takes its layout from neu(), changes it through set_zoom alone and
 * reads the result back through the getters.
 */
#include "modelview/sudokulayout_modelview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

struct FarbFall
{
    std::string name;
    std::function<Farbe(const SudokuLayoutModelview&)> lesen;
    Farbe erwartet;
    std::uint32_t gepackt; // red in the lowest byte, alpha in the highest
};

const std::vector<FarbFall>& farben()
{
    // Member pointers stand in for the readers, so one loop can call them all on a layout. For the
    // packed form, {173, 216, 230, 255} is AD, D8, E6, FF in hex, which with red lowest reads
    // 0xFFE6D8AD.
    static const std::vector<FarbFall> faelle = {
        {"hintergrundfarbe", &SudokuLayoutModelview::hintergrundfarbe, {173, 216, 230, 255}, 0xFFE6D8AD},
        {"hintergrundfarbe_hover",
         &SudokuLayoutModelview::hintergrundfarbe_hover,
         {220, 220, 220, 255},
         0xFFDCDCDC},
        {"symbolfarbe", &SudokuLayoutModelview::symbolfarbe, {0, 0, 0, 255}, 0xFF000000},
        {"symbolfarbe_hover", &SudokuLayoutModelview::symbolfarbe_hover, {0, 0, 139, 255}, 0xFF8B0000},
        {"rahmenfarbe", &SudokuLayoutModelview::rahmenfarbe, {139, 0, 0, 255}, 0xFF00008B},
    };
    return faelle;
}

TEST(LayoutModelview, StandardWerte)
{
    const auto layout = SudokuLayoutModelview::neu();
    EXPECT_EQ(layout.zoom(), 1.0);
    EXPECT_EQ(layout.symbolgroesse(), 20.0f);
    for (const auto& f : farben())
    {
        SCOPED_TRACE(f.name);
        const Farbe farbe = f.lesen(layout);
        EXPECT_EQ(farbe, f.erwartet);
        EXPECT_EQ(farbe.gepackt(), f.gepackt);
    }
}

// The symbol size is the base size times the zoom. The slider keeps the zoom in 0.8 .. 3.0; the
// record stores whatever it is given, also outside that range.
TEST(LayoutModelview, SymbolgroesseFolgtDemZoom)
{
    struct Fall
    {
        double zoom;
        float symbolgroesse;
    };
    auto layout = SudokuLayoutModelview::neu();
    for (const auto& f : {Fall{0.8, 16.0f}, Fall{3.0, 60.0f}, Fall{1.5, 30.0f}, Fall{1.0, 20.0f}, // in range
                          Fall{0.5, 10.0f}, Fall{0.79, 15.8f}, Fall{3.01, 60.2f}, Fall{10.0, 200.0f},
                          Fall{0.0, 0.0f}, Fall{-1.0, -20.0f}})
    {
        SCOPED_TRACE(f.zoom);
        layout.set_zoom(f.zoom);
        EXPECT_EQ(layout.zoom(), f.zoom);
        // 20 times 0.79 need not be exactly the float 15.8, so sizes are compared with a
        // tolerance, while the zoom must come back unchanged.
        EXPECT_FLOAT_EQ(layout.symbolgroesse(), f.symbolgroesse);
    }
}

TEST(LayoutModelview, KopieTeiltDenDatensatz)
{
    auto layout = SudokuLayoutModelview::neu();
    auto kopie = layout;
    // Set through the copy and read through the original: a copy with a record of its own would
    // leave zoom 1.0 and size 20 here.
    kopie.set_zoom(2.0);
    EXPECT_EQ(layout.zoom(), 2.0);
    EXPECT_FLOAT_EQ(layout.symbolgroesse(), 40.0f);
}

} // namespace
