// The about dialog: opened from the menu, closed by its two buttons, and modal meanwhile.
#include "kopflos.h"

#include "fassung/imgui_fassung.h"

#include "view/ueber_dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Opens the dialog through the Hilfe menu before each test. The outcome goes into offen because a
// constructor can't use ASSERT macros, so each test asserts it first.
class Ueber : public ::testing::Test
{
  protected:
    Ueber()
    {
        k.frame();
        // Looked up while the dialog is still closed, so that the tests can later click where the
        // panel button lies.
        ziel_2x2 = k.suche("left_panel", "2x2");
        if (ziel_2x2 && k.menue("Hilfe", "Über dieses Programm …"))
        {
            offen = k.view->ueber_offen;
        }
        k.frame();
        k.frame();
    }
    Kopflos k;
    std::optional<ImRect> ziel_2x2;
    bool offen = false;
};

// "Build-Datum: " and a time as "YYYY-MM-DD HH:MM:SS UTC", a digit wherever the form has a 9.
// (Not std::regex: GCC 12 warns inside it in the sanitizer build.)
bool hat_build_datum(const std::string& text)
{
    const std::string vor = "Build-Datum: ";
    const std::string form = "9999-99-99 99:99:99 UTC";
    const auto stelle = text.find(vor);
    if (stelle == std::string::npos || text.size() < stelle + vor.size() + form.size())
    {
        return false;
    }
    const std::string datum = text.substr(stelle + vor.size(), form.size());
    for (std::size_t i = 0; i < form.size(); ++i)
    {
        const bool ziffer = datum[i] >= '0' && datum[i] <= '9';
        if (form[i] == '9' ? !ziffer : datum[i] != form[i])
        {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(Ueber, ZeigtVersionUndBuildDatum)
{
    ASSERT_TRUE(offen);
    const std::string text = k.texte();
    EXPECT_NE(text.find("Version: 0.0.1"), std::string::npos);
    EXPECT_TRUE(hat_build_datum(text)) << text;
    EXPECT_NE(text.find("Über dieses Programm"), std::string::npos);
}

TEST_F(Ueber, SchliessenUndKreuzSchliessen)
{
    ASSERT_TRUE(offen);
    for (const char* knopf : {"Schließen", "✖"})
    {
        // The previous pass closed the dialog, so the flag reopens it here without going through
        // the menu.
        k.view->ueber_offen = true;
        k.frame();
        k.frame();
        // "Schließen" sits at the left, the cross at the right end of the heading row.
        ImGuiWindow* dialog = Kopflos::fenster("Über dieses Programm");
        // The cross is searched for only in the top 38 pixels of the dialog, across its full
        // width; "Schließen" in the whole rectangle.
        const ImRect bereich = std::string(knopf) == "✖"
                                   ? ImRect(dialog->Pos, {dialog->Pos.x + dialog->Size.x, dialog->Pos.y + 38})
                                   : dialog->Rect();
        const auto ort = k.suche(dialog, dialog->GetID(knopf), bereich);
        ASSERT_TRUE(ort) << knopf;
        k.klick(ort->GetCenter());
        EXPECT_FALSE(k.view->ueber_offen) << knopf;
    }
    // Afterwards the panels take clicks again.
    k.frame();
    // Dereferenced without a check: offen is true only if the constructor found the button.
    k.klick(ziel_2x2->GetCenter());
    EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ2x2);
}

TEST_F(Ueber, SchluecktKlicksAufPanelsBrettUndMenue)
{
    ASSERT_TRUE(offen);
    ASSERT_TRUE(ziel_2x2);
    k.klick(ziel_2x2->GetCenter());
    EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ3x3);
    k.klick(k.quadrat(0, 0, 4));
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 0u);
    const ImGuiWindow* leiste = Kopflos::fenster("menu_bar");
    k.klick({leiste->Pos.x + 20, leiste->Pos.y + leiste->Size.y / 2}); // over "Datei"
    const ImGuiWindow* popup = Kopflos::fenster(ERSTES_MENUE_FENSTER);
    // ImGui keeps closed windows in its list, so the popup from the constructor's menu click may
    // still exist; it just must not be active.
    EXPECT_TRUE(popup == nullptr || !popup->Active);
    EXPECT_TRUE(k.view->ueber_offen);
}
