// The application object: start-up state, the frame's order and what each frame sets up.
#include "kopflos.h"

#include <gtest/gtest.h>

TEST(Start, ZeigtStartTexteUndZustand)
{
    Kopflos k;
    const std::string text = k.texte();
    EXPECT_NE(text.find("Auswahl"), std::string::npos);
    EXPECT_NE(text.find("Steuerung"), std::string::npos);
    EXPECT_NE(text.find("Spiel Status"), std::string::npos);
    EXPECT_NE(text.find("Nur Mögliche Anzeigen"), std::string::npos);
    EXPECT_NE(text.find("Spiel Lösen"), std::string::npos);
    EXPECT_NE(text.find("Datei"), std::string::npos);
    EXPECT_NE(text.find("Ansicht"), std::string::npos);
    EXPECT_NE(text.find("Hilfe"), std::string::npos);
    EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ3x3);
    // A fresh object holds these defaults, and other tests build on them: the dialog tests tell a
    // swallowed click on "2x2" by the type still being Typ3x3.
    EXPECT_FALSE(k.view->nur_moegliche);
    EXPECT_FALSE(k.view->dunkles_theme);
    EXPECT_FALSE(k.view->ueber_offen);
    EXPECT_FALSE(k.view->letzter_ordner);
    EXPECT_DOUBLE_EQ(k.view->layout_modelview.zoom(), 1.0);
}

TEST(Start, ProgrammbildWirdImErstenFrameEinmalRegistriert)
{
    Kopflos k;
    // Constructing the view registers nothing; the texture comes with the first frame.
    EXPECT_TRUE(k.plattform.texturen.empty());
    k.frame();
    ASSERT_EQ(k.plattform.texturen.size(), 1u);
    EXPECT_EQ(k.plattform.texturen[0].name, "about_icon");
    EXPECT_EQ(k.plattform.texturen[0].breite, 32);
    EXPECT_EQ(k.plattform.texturen[0].hoehe, 32);
    // A registration repeated in each frame would leave six entries here instead of one.
    for (int i = 0; i < 5; ++i)
    {
        k.frame();
    }
    EXPECT_EQ(k.plattform.texturen.size(), 1u);
    // Destroying the view must release the texture. The platform belongs to the fixture and
    // outlives the view, so its counter can still be read.
    k.view.reset();
    EXPECT_EQ(k.plattform.freigegeben, 1);
}

TEST(Start, PanelsTeilenDasFensterAuf)
{
    Kopflos k;
    k.frame();
    ImGuiWindow* oben = Kopflos::fenster("menu_bar");
    ImGuiWindow* links = Kopflos::fenster("left_panel");
    ImGuiWindow* rechts = Kopflos::fenster("right_panel");
    ImGuiWindow* mitte = Kopflos::fenster("central_panel");
    ASSERT_TRUE(oben && links && rechts && mitte);
    EXPECT_EQ(oben->Size.x, 1600);
    // Only a lower bound: the checks below use the measured height instead. With a bar 20 high,
    // the left panel would start at y = 20 and be 980 high.
    EXPECT_GE(oben->Size.y, 20);
    EXPECT_EQ(links->Pos.x, 0);
    EXPECT_EQ(links->Pos.y, oben->Size.y);
    EXPECT_EQ(links->Size.x, 150);
    EXPECT_EQ(links->Size.y, 1000 - oben->Size.y);
    // The right panel's width is left open; it must end at the window's edge, and the central
    // panel must fill the gap from x = 150 up to it.
    EXPECT_EQ(rechts->Pos.x + rechts->Size.x, 1600);
    EXPECT_EQ(mitte->Pos.x, links->Size.x);
    EXPECT_EQ(mitte->Pos.x + mitte->Size.x, rechts->Pos.x);
    EXPECT_EQ(mitte->Pos.y + mitte->Size.y, 1000);
}
