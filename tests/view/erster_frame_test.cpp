// What the application object says its first frame needs, before there is a window: the first
// window size shows the start game whole, and the first frame finds every symbol size it asks
// for already in a font atlas built with the sizes it named. At the scales of a plain and of
// a 192-dpi display.
#include "kopflos.h"

#include "view/seitenleisten.h"

#include <gtest/gtest.h>

namespace
{

constexpr float SKALIERUNGEN[] = {1.0f, 1.5f, 2.0f};

TEST(ErsterFrame, ErsteGroesseZeigtDasStartspielGanz)
{
    for (const float skalierung : SKALIERUNGEN)
    {
        SCOPED_TRACE(skalierung);
        Kopflos k(SudokuView::erste_groesse(), skalierung);
        k.frame();
        k.frame();

        ImGuiWindow* brett = Kopflos::brett_fenster();
        ASSERT_NE(brett, nullptr);
        EXPECT_FALSE(brett->ScrollbarX);
        EXPECT_FALSE(brett->ScrollbarY);
        EXPECT_EQ(brett->ScrollMax.x, 0);
        EXPECT_EQ(brett->ScrollMax.y, 0);
        // The control panel opens at the width the first window size counted with.
        ImGuiWindow* rechts = Kopflos::fenster("right_panel");
        ASSERT_NE(rechts, nullptr);
        EXPECT_FLOAT_EQ(rechts->Size.x, STEUERUNG_ERSTE_BREITE);
    }
}

TEST(ErsterFrame, FindetSeineSymbolgroessenImAtlas)
{
    for (const float skalierung : SKALIERUNGEN)
    {
        SCOPED_TRACE(skalierung);
        Kopflos k(SudokuView::erste_groesse(), skalierung);
        for (const float punkte : SudokuView::erste_symbolgroessen())
        {
            k.schriften->symbol(punkte);
        }
        k.schriften->neu_bauen();

        ImGui::NewFrame();
        k.view->aktualisiere();
        ImGui::Render();

        EXPECT_FALSE(k.schriften->neu_bauen_noetig()) << "the first frame asked for a size it did not name";
    }
}

} // namespace
