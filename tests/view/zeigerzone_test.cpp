// The zone in which the pointer may move without changing the frame, as the view reports it to the
// platform: checked by moving the pointer there and comparing what every window paints with the
// frame before, and by the states in which there is none.
#include "kopflos.h"

#include "fassung/imgui_fassung.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The zone's corners (just inside its open ends) and a grid of points over it.
std::vector<ImVec2> punkte_in(const Zeigerzone& zone)
{
    constexpr int N = 8;
    const float e = 0.01f;
    std::vector<ImVec2> punkte{zone.min,
                               {zone.max.x - e, zone.min.y},
                               {zone.min.x, zone.max.y - e},
                               {zone.max.x - e, zone.max.y - e}};
    for (int i = 0; i < N; ++i)
    {
        for (int j = 0; j < N; ++j)
        {
            punkte.emplace_back(zone.min.x + (zone.max.x - e - zone.min.x) * static_cast<float>(i) / (N - 1),
                                zone.min.y + (zone.max.y - e - zone.min.y) * static_cast<float>(j) / (N - 1));
        }
    }
    return punkte;
}

// What the frame paints, read back as the fixture reads it: in every window, the filled rectangles
// and the glyphs, with their places and colours.
std::string gemalt()
{
    std::ostringstream text;
    text << std::setprecision(9);
    for (const ImGuiWindow* fenster : ImGui::GetCurrentContext()->Windows)
    {
        if (!fenster->Active)
        {
            continue;
        }
        text << fenster->Name << '\n';
        for (const Quad& q : Kopflos::quads(fenster))
        {
            text << q.min.x << ' ' << q.min.y << ' ' << q.max.x << ' ' << q.max.y << ' ' << q.farbe << '\n';
        }
        for (const GemalteGlyphe& g : Kopflos::glyphen(fenster))
        {
            text << g.glyph->Codepoint << ' ' << g.min.x << ' ' << g.min.y << ' ' << g.max.x << ' ' << g.max.y
                 << ' ' << g.farbe << '\n';
        }
    }
    return text.str();
}

// Moves the pointer to the zone's corners and a grid over it: every frame paints what the one
// before painted, and there is a zone again; with bleibt, it is that zone (empty areas may overlap: there
// either one).
void bewegen_aendert_nichts(Kopflos& k, const Zeigerzone& zone, const std::string& vorher, bool bleibt)
{
    for (const ImVec2 p : punkte_in(zone))
    {
        k.zeiger(p);
        EXPECT_TRUE(gemalt() == vorher) << "pointer at " << p.x << ", " << p.y;
        const std::optional<Zeigerzone> danach = k.plattform.ruhezone;
        ASSERT_TRUE(danach);
        if (bleibt)
        {
            EXPECT_EQ(danach->min.x, zone.min.x);
            EXPECT_EQ(danach->max.y, zone.max.y);
        }
    }
}

struct Brettfall
{
    const char* name;
    SpielTyp typ;
    bool nur_moegliche;
    bool gefuellt; // the pointer over a filled cell
    double zoom;
    std::uint32_t zeile, spalte;
    bool am_rand = false; // the pointer near the right edge of the scroll area instead
};

void PrintTo(const Brettfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class ZoneUeberQuadrat : public testing::TestWithParam<Brettfall>
{
};

} // namespace

// Wherever the pointer goes inside the zone, corners and a grid over it, the frame paints the same.
TEST_P(ZoneUeberQuadrat, BewegungDarinAendertNichts)
{
    const Brettfall& fall = GetParam();
    Kopflos k;
    k.view->spiel_modelview.neues_spiel(fall.typ);
    k.view->nur_moegliche = fall.nur_moegliche;
    k.view->layout_modelview.set_zoom(fall.zoom);
    if (fall.gefuellt)
    {
        k.view->spiel_modelview.setze_wert(fall.zeile, fall.spalte, 1);
    }
    k.frame();
    k.frame();
    const ImVec2 ecke = k.zelle(fall.zeile, fall.spalte);
    const ImRect sichtbar = Kopflos::brett_fenster()->InnerClipRect;
    if (fall.am_rand)
    {
        k.zeiger(ImVec2(sichtbar.Max.x - 7, k.quadrat(fall.zeile, fall.spalte, 0).y));
    }
    else
    {
        k.zeiger(fall.gefuellt ? ImVec2(ecke.x + k.zellseite() / 2, ecke.y + k.zellseite() / 2)
                               : k.quadrat(fall.zeile, fall.spalte, 0));
    }
    const std::optional<Zeigerzone> zone = k.plattform.ruhezone;
    ASSERT_TRUE(zone);
    if (fall.am_rand)
    {
        EXPECT_LE(zone->max.x, sichtbar.Max.x); // where the square is cut, clear of the scroll bar
    }
    const std::string vorher = gemalt();
    bewegen_aendert_nichts(k, *zone, vorher, true);
    // Just outside, the frame changes: the zone is no larger than the square.
    if (!fall.am_rand)
    {
        k.zeiger(ImVec2(zone->max.x + 1, (zone->min.y + zone->max.y) / 2));
        EXPECT_FALSE(gemalt() == vorher);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bretter, ZoneUeberQuadrat,
    testing::Values(Brettfall{"DreiMalDreiLeer", SpielTyp::Typ3x3, false, false, 1.0, 4, 4},
                    Brettfall{"VierMalVierNurMoegliche", SpielTyp::Typ4x4, true, false, 1.0, 0, 0},
                    Brettfall{"GefuellteZelle", SpielTyp::Typ3x3, false, true, 1.0, 2, 7},
                    // A square cut by the edge of the scroll area: the zone ends where it is cut.
                    Brettfall{"AmRandDesSichtbaren", SpielTyp::Typ5x9, false, false, 2.0, 0, 0, true}),
    [](const testing::TestParamInfo<Brettfall>& fall) { return fall.param.name; });

namespace
{

// An area without items and a point in it, found from the windows' places.
struct Leerfall
{
    const char* name;
    SpielTyp typ;
    ImVec2 (*punkt)(Kopflos& k);
};

void PrintTo(const Leerfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class ZoneOhneWidget : public testing::TestWithParam<Leerfall>
{
};

} // namespace

// With no item under the pointer, moving it within the empty area, corners and a grid over it,
// changes nothing either.
TEST_P(ZoneOhneWidget, BewegungDarinAendertNichts)
{
    const Leerfall& fall = GetParam();
    Kopflos k;
    k.view->spiel_modelview.neues_spiel(fall.typ);
    k.frame();
    k.frame();
    k.zeiger(fall.punkt(k));
    const std::optional<Zeigerzone> zone = k.plattform.ruhezone;
    ASSERT_TRUE(zone);
    bewegen_aendert_nichts(k, *zone, gemalt(), false);
}

INSTANTIATE_TEST_SUITE_P(
    Flaechen, ZoneOhneWidget,
    testing::Values(Leerfall{"NebenDemBrett", SpielTyp::Typ2x3,
                             [](Kopflos& k) { return ImVec2(k.zelle(0, 6).x + 50, k.zelle(2, 0).y); }},
                    Leerfall{"UnterDemBrett", SpielTyp::Typ3x3,
                             [](Kopflos& k) { return ImVec2(k.zelle(0, 4).x, k.zelle(9, 0).y + 50); }},
                    Leerfall{"UnterDerLinkenLeiste", SpielTyp::Typ3x3,
                             [](Kopflos&)
                             {
                                 const ImRect r = Kopflos::fenster("left_panel")->Rect();
                                 return ImVec2(r.GetCenter().x, r.Max.y - 100);
                             }},
                    Leerfall{"UnterDerRechtenLeiste", SpielTyp::Typ3x3,
                             [](Kopflos&)
                             {
                                 const ImRect r = Kopflos::fenster("right_panel")->Rect();
                                 return ImVec2(r.GetCenter().x, r.Max.y - 100);
                             }},
                    Leerfall{"LinksNebenDenKnoepfen", SpielTyp::Typ3x3,
                             [](Kopflos&)
                             {
                                 const ImRect r = Kopflos::fenster("left_panel")->Rect();
                                 return ImVec2(r.Min.x + 5, r.GetCenter().y);
                             }},
                    Leerfall{"RechtsNebenDenKnoepfen", SpielTyp::Typ3x3,
                             [](Kopflos&)
                             {
                                 const ImRect r = Kopflos::fenster("right_panel")->Rect();
                                 return ImVec2(r.Max.x - 5, r.Min.y + 60);
                             }},
                    Leerfall{"UnterDerLeisteZwischenDenGriffen", SpielTyp::Typ3x3,
                             [](Kopflos&)
                             {
                                 const ImRect r = Kopflos::fenster("right_panel")->Rect();
                                 return ImVec2(r.GetCenter().x, r.Max.y - 5);
                             }},
                    Leerfall{"UnterDerScrollflaeche", SpielTyp::Typ3x3,
                             [](Kopflos&)
                             {
                                 const ImRect r = Kopflos::fenster("central_panel")->Rect();
                                 return ImVec2(r.GetCenter().x, r.Max.y - 5);
                             }},
                    Leerfall{"MenueleisteRechts", SpielTyp::Typ3x3,
                             [](Kopflos&)
                             {
                                 const ImRect r = Kopflos::fenster("menu_bar")->MenuBarRect();
                                 return ImVec2(r.Max.x - 100, r.GetCenter().y);
                             }}),
    [](const testing::TestParamInfo<Leerfall>& fall) { return fall.param.name; });

// Over a panel's button the zone is the button: moving on it, corners and a grid over it, changes
// nothing either.
TEST(Zeigerzone, UeberEinemKnopfIstEsDerKnopf)
{
    for (const auto& [leiste, text] :
         {std::pair{"left_panel", "4x4"}, std::pair{"right_panel", "Spiel Lösen"}})
    {
        SCOPED_TRACE(text);
        Kopflos k;
        k.frame();
        const auto knopf = k.suche(leiste, text);
        ASSERT_TRUE(knopf);
        k.zeiger(knopf->GetCenter());
        const std::optional<Zeigerzone> zone = k.plattform.ruhezone;
        ASSERT_TRUE(zone);
        const std::string vorher = gemalt();
        bewegen_aendert_nichts(k, *zone, vorher, true);
        // Just beside it, the button is no longer under the pointer: the zone is no larger.
        k.zeiger(ImVec2(zone->max.x + 1, (zone->min.y + zone->max.y) / 2));
        EXPECT_FALSE(gemalt() == vorher);
    }
}

// Where something besides the square may follow the pointer, there is no zone.
TEST(Zeigerzone, KeineWoAnderesDemZeigerFolgt)
{
    Kopflos k;
    k.frame();
    const ImVec2 quadrat = k.quadrat(0, 0, 4);

    k.zeiger(quadrat);
    ASSERT_TRUE(k.plattform.ruhezone);

    ImGuiIO& io = ImGui::GetIO();
    melde_knopf(io, 0, true); // held: the square is active, a drag may follow
    k.frame();
    EXPECT_FALSE(k.plattform.ruhezone);
    melde_knopf(io, 0, false);
    k.frame();

    const auto regler = k.suche("left_panel", "Zoom");
    ASSERT_TRUE(regler);
    k.zeiger(regler->GetCenter()); // over the zoom slider, an item that names no zone
    EXPECT_FALSE(k.plattform.ruhezone);

    ImGuiWindow* leiste = Kopflos::fenster("menu_bar");
    ASSERT_NE(leiste, nullptr);
    const auto datei =
        k.treffer(leiste, ImHashStr("Datei", 0, ImHashStr(MENUELEISTEN_ID, 0, leiste->ID)), leiste->Rect());
    ASSERT_TRUE(datei);
    k.klick(*datei); // the menu stays open while the pointer goes to the board
    k.zeiger(quadrat);
    k.frame();
    EXPECT_FALSE(k.plattform.ruhezone);
}
