// The two side panels: type buttons, zoom slider, solving, the candidate toggle, widths.
#include "kopflos.h"

#include "view/seitenleisten.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Panels : public ::testing::Test
{
  protected:
    Panels() { k.frame(); }
    Kopflos k;
};

// The line of the type label, right below the heading.
std::string typ_zeile(const std::string& text)
{
    const auto start = text.find("Auswahl");
    if (start == std::string::npos)
    {
        return {};
    }
    const auto anfang = text.find('\n', start) + 1;
    return text.substr(anfang, text.find('\n', anfang) - anfang);
}

} // namespace

TEST_F(Panels, TypKnopfLeertBrettUndBezeichnungFolgtImNaechstenFrame)
{
    EXPECT_EQ(typ_zeile(k.texte()), "3x3");
    k.view->spiel_modelview.setze_wert(0, 0, 3);
    ASSERT_TRUE(k.klick_auf("left_panel", "2x2"));
    EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ2x2);
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 0u);
    EXPECT_EQ(typ_zeile(k.texte()), "2x2");
}

TEST_F(Panels, KnopfDesAktuellenTypsVerwirftAlleEintraege)
{
    k.view->spiel_modelview.setze_wert(4, 4, 7);
    ASSERT_TRUE(k.klick_auf("left_panel", "3x3"));
    EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ3x3);
    EXPECT_EQ(k.view->spiel_modelview.wert(4, 4), 0u);
}

TEST_F(Panels, UmschalterWechseltBeschriftungUndZustand)
{
    ASSERT_TRUE(k.klick_auf("right_panel", UMSCHALTER));
    EXPECT_TRUE(k.view->nur_moegliche);
    EXPECT_NE(k.texte().find("Alle Anzeigen"), std::string::npos);
    ASSERT_TRUE(k.klick_auf("right_panel", UMSCHALTER));
    EXPECT_FALSE(k.view->nur_moegliche);
    EXPECT_NE(k.texte().find("Nur Mögliche Anzeigen"), std::string::npos);
}

TEST_F(Panels, SpielLoesenFuelltEinzigeKandidaten)
{
    // A "2x2" board with one symbol missing: solving fills it.
    k.view->spiel_modelview.neues_spiel(SpielTyp::Typ2x2);
    const std::uint32_t loesung[4][4] = {{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 1}};
    for (std::uint32_t r = 0; r < 4; ++r)
    {
        for (std::uint32_t c = 0; c < 4; ++c)
        {
            if (r != 2 || c != 2)
            {
                k.view->spiel_modelview.setze_wert(r, c, loesung[r][c]);
            }
        }
    }
    ASSERT_TRUE(k.klick_auf("right_panel", "Spiel Lösen"));
    EXPECT_EQ(k.view->spiel_modelview.wert(2, 2), 4u);
}

TEST_F(Panels, ZoomReglerKlemmtAnBeidenEnden)
{
    ImGuiWindow* links = Kopflos::fenster("left_panel");
    const auto regler = k.suche(links, links->GetID("Zoom"), links->Rect());
    ASSERT_TRUE(regler);
    ImGuiIO& io = ImGui::GetIO();
    // Drag far beyond each end of the slider.
    for (const auto& [ziel_x, erwartet] : {std::pair{-500.0f, 0.8}, std::pair{3000.0f, 3.0}})
    {
        k.zeiger(regler->GetCenter());
        melde_knopf(io, 0, true);
        k.frame();
        k.zeiger({ziel_x, regler->GetCenter().y});
        melde_knopf(io, 0, false);
        k.frame();
        EXPECT_DOUBLE_EQ(k.view->layout_modelview.zoom(), erwartet);
    }
}

// Ctrl+click turns the slider into a text field; the text, typed or pasted, replaces what it
// shows and Enter takes it. A German decimal comma counts as the decimal point either way.
TEST_F(Panels, EingetippterZoom)
{
    struct Fall
    {
        const char* text;
        double zoom;
        bool eingefuegt; // pasted with Ctrl+V rather than typed
    };
    const Fall faelle[] = {
        {"7", 3.0, false},   // clamped into the range
        {"0.1", 0.8, false}, // likewise at the other end
        {"2.5", 2.5, false}, // decimal point
        {"2,5", 2.5, false}, // decimal comma
        {"1,25", 1.25, false}, {"2,5", 2.5, true}, {"1,75", 1.75, true},
        {"2.25", 2.25, true},  {"9", 3.0, true},
    };
    ImGuiWindow* links = Kopflos::fenster("left_panel");
    const auto regler = k.suche(links, links->GetID("Zoom"), links->Rect());
    ASSERT_TRUE(regler);
    ImGuiIO& io = ImGui::GetIO();
    const auto mit_strg = [&](ImGuiKey taste)
    {
        melde_modifikatoren(io, true, false, false, false);
        melde_taste(io, taste, true);
        k.frame();
        melde_taste(io, taste, false);
        melde_modifikatoren(io, false, false, false, false);
        k.frame();
    };
    for (const Fall& fall : faelle)
    {
        SCOPED_TRACE(std::string(fall.text) + (fall.eingefuegt ? " pasted" : " typed"));
        melde_modifikatoren(io, true, false, false, false);
        k.klick(regler->GetCenter());
        mit_strg(ImGuiKey_A);
        if (fall.eingefuegt)
        {
            ImGui::SetClipboardText(fall.text);
            mit_strg(ImGuiKey_V);
        }
        else
        {
            for (const char* c = fall.text; *c != 0; ++c)
            {
                melde_zeichen(io, static_cast<unsigned char>(*c));
                k.frame();
            }
        }
        melde_taste(io, ImGuiKey_Enter, true);
        k.frame();
        melde_taste(io, ImGuiKey_Enter, false);
        k.frame();
        EXPECT_DOUBLE_EQ(k.view->layout_modelview.zoom(), fall.zoom);
    }
}

// Both panels open 150 points wide, the control panel's widest caption whole on its button
// inside the panel; dragged narrower, either stops at 96 points, and wider it goes as far as the
// player drags.
TEST_F(Panels, BreiteAnfangs150UndNichtSchmalerAls96)
{
    ImGuiIO& io = ImGui::GetIO();
    const struct
    {
        const char* id;
        bool links; // the inner edge is the right one
    } panels[] = {{"left_panel", true}, {"right_panel", false}};
    for (const auto& panel : panels)
    {
        SCOPED_TRACE(panel.id);
        ImGuiWindow* fenster = Kopflos::fenster(panel.id);
        ASSERT_NE(fenster, nullptr);
        EXPECT_FLOAT_EQ(fenster->Size.x, PANEL_BREITE);
        const float y = fenster->Pos.y + fenster->Size.y / 2;
        // Grabs the panel's inner edge and drags it over x_ueber to x_bis.
        const auto rand_ziehen = [&](float x_ueber, float x_bis)
        {
            k.zeiger({panel.links ? fenster->Pos.x + fenster->Size.x - 1 : fenster->Pos.x, y});
            melde_knopf(io, 0, true);
            k.frame();
            k.zeiger({x_ueber, y});
            k.zeiger({x_bis, y});
            melde_knopf(io, 0, false);
            k.frame();
        };
        const float rechts = io.DisplaySize.x;
        rand_ziehen(panel.links ? 10 : rechts - 10, panel.links ? 5 : rechts - 5);
        EXPECT_FLOAT_EQ(fenster->Size.x, PANEL_MIN_BREITE);
        rand_ziehen(panel.links ? 400 : rechts - 400, panel.links ? 401 : rechts - 401);
        EXPECT_NEAR(fenster->Size.x, 401, 2);
    }
}

TEST(Steuerung, BeschriftungenPassenInDieAnfangsbreite)
{
    Kopflos k;
    k.frame();
    ImGuiWindow* rechts = Kopflos::fenster("right_panel");
    ASSERT_NE(rechts, nullptr);
    ASSERT_FLOAT_EQ(rechts->Size.x, PANEL_BREITE);
    const float innen = rechts->Pos.x + rechts->Size.x - ImGui::GetStyle().WindowPadding.x;
    const std::pair<const char*, const char*> knoepfe[] = {{"Spiel Lösen", "Spiel Lösen"},
                                                           {"Nur Mögliche Anzeigen", UMSCHALTER}};
    for (const auto& [text, id] : knoepfe)
    {
        SCOPED_TRACE(text);
        const auto knopf = k.suche("right_panel", id);
        ASSERT_TRUE(knopf);
        EXPECT_GE(knopf->GetWidth(), ImGui::CalcTextSize(text).x + 2 * ImGui::GetStyle().FramePadding.x);
        EXPECT_LE(knopf->Max.x, innen + 0.5f) << "the button reaches past the panel's padding";
    }
    EXPECT_LE(steuerung_mindestbreite(), PANEL_BREITE);
}
