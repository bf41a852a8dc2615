// The menu bar's commands: what "Neu", "Beenden" and the themes do. The file commands behind
// "Datei" have their own tests (dateibefehle_test.cpp).
#include "kopflos.h"

#include <gtest/gtest.h>

namespace
{

// Each test picks a menu entry by its captions and checks what it changed in the view, the
// platform or ImGui's style, starting from a window that has already drawn one frame.
class Menue : public ::testing::Test
{
  protected:
    Menue() { k.frame(); }

    Kopflos k;
};

} // namespace

TEST_F(Menue, NeuAendertNurDenStatusText)
{
    // Gives "Neu" an entry it could wipe: the 9 must still be there afterwards.
    k.view->spiel_modelview.setze_wert(2, 2, 9);
    ASSERT_TRUE(k.menue("Datei", "Neu"));
    EXPECT_EQ(k.view->status_text, "Neues Spiel");
    EXPECT_EQ(k.view->spiel_modelview.wert(2, 2), 9u);
    EXPECT_NE(k.texte().find("Neues Spiel"), std::string::npos);
}

TEST_F(Menue, BeendenBittetUmSchliessen)
{
    ASSERT_TRUE(k.menue("Datei", "Beenden"));
    EXPECT_EQ(k.plattform.schliessen_anfragen, 1);
}

TEST_F(Menue, ThemaWechseltAbDemNaechstenFrame)
{
    const ImVec4 hell = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    ASSERT_TRUE(k.menue("Ansicht", "Dunkles Theme"));
    EXPECT_TRUE(k.view->dunkles_theme);
    // The flag flips with the command, but the style colours are compared only after one more
    // frame.
    k.frame();
    const ImVec4 dunkel = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    EXPECT_LT(dunkel.x, hell.x);
    ASSERT_TRUE(k.menue("Ansicht", "Helles Theme"));
    EXPECT_FALSE(k.view->dunkles_theme);
    k.frame();
    EXPECT_FLOAT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].x, hell.x);
}
