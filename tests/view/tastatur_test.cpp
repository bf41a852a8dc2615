// The window from the keyboard, with the pointer away: a visible mark on the focused square or
// button, Enter and keypad Enter activating like Space, the focus staying on a cell that fills or
// empties, and German names in the Ctrl+Tab window list.
#include "kopflos.h"

#include "fassung/imgui_fassung.h"
#include "view/seitenleisten.h"
#include "view/sudokuzelle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

constexpr ImGuiKey TAB = ImGuiKey_Tab;
constexpr ImGuiKey RECHTS = ImGuiKey_RightArrow;
constexpr ImGuiKey LINKS = ImGuiKey_LeftArrow;
constexpr ImGuiKey RUNTER = ImGuiKey_DownArrow;
constexpr ImGuiKey HOCH = ImGuiKey_UpArrow;
constexpr ImGuiKey LEERTASTE = ImGuiKey_Space;

struct Taste
{
    const char* name;
    ImGuiKey code;
};
void PrintTo(const Taste& taste, std::ostream* aus)
{
    *aus << taste.name;
}

constexpr Taste AKTIVIEREN[] = {
    {"Leertaste", LEERTASTE}, {"Enter", ImGuiKey_Enter}, {"Ziffernblock-Enter", TASTE_ZIFFERNBLOCK_ENTER}};

class Tastatur : public ::testing::Test
{
  protected:
    Tastatur()
    {
        melde_zeiger(ImGui::GetIO(), ImVec2(-FLT_MAX, -FLT_MAX)); // the pointer is outside the window
        k.frame();
    }

    // One key pressed in one frame and released in the next.
    void druecken(ImGuiKey taste)
    {
        ImGuiIO& io = ImGui::GetIO();
        melde_taste(io, taste, true);
        k.frame();
        melde_taste(io, taste, false);
        k.frame();
    }

    static ImGuiContext& g() { return *ImGui::GetCurrentContext(); }

    // The focused item's rectangle on the screen.
    static ImRect fokus_rechteck()
    {
        const ImGuiWindow* w = g().NavWindow;
        ImRect r = w->NavRectRel[0];
        r.Translate(w->Pos);
        return r;
    }

    // Ctrl held, Tab pressed until the window is the one chosen, Ctrl let go: it has the focus.
    void fenster_fokussieren(const ImGuiWindow* fenster)
    {
        ImGuiIO& io = ImGui::GetIO();
        if (g().NavWindow != nullptr && g().NavWindow->RootWindow == fenster)
        {
            return;
        }
        melde_modifikatoren(io, true, false, false, false);
        for (int i = 0; i < 10 && g().NavWindowingTarget != fenster; ++i)
        {
            druecken(TAB);
        }
        melde_modifikatoren(io, false, false, false, false);
        k.frame();
        ASSERT_EQ(g().NavWindow->RootWindow, fenster);
    }

    // Moves the keyboard focus onto the board's first square, then right and down: Ctrl+Tab to
    // "Brett", where the first arrow lands on a square; there, left and up to the end.
    void auf_brett(int rechts, int runter)
    {
        fenster_fokussieren(Kopflos::fenster("central_panel"));
        ASSERT_EQ(g().NavWindow, Kopflos::brett_fenster());
        if (g().NavId == 0)
        {
            druecken(RECHTS);
        }
        for (const ImGuiKey taste : {LINKS, HOCH})
        {
            for (ImGuiID vorher = 0; vorher != g().NavId;)
            {
                vorher = g().NavId;
                druecken(taste);
            }
        }
        ASSERT_EQ(fokus_rechteck().Min.x, k.zelle(0, 0).x);
        ASSERT_EQ(fokus_rechteck().Min.y, k.zelle(0, 0).y);
        for (int i = 0; i < rechts; ++i)
        {
            druecken(RECHTS);
        }
        for (int i = 0; i < runter; ++i)
        {
            druecken(RUNTER);
        }
    }

    // Quads of the board's focus frame colour painted within a rectangle of a window.
    static int markierungen(const ImGuiWindow* fenster, ImRect bereich)
    {
        const ImU32 farbe = fokusfarbe();
        int n = 0;
        for (const Quad& q : Kopflos::quads(fenster))
        {
            if (q.farbe == farbe && bereich.Contains(ImRect(q.min, q.max)))
            {
                ++n;
            }
        }
        return n;
    }

    // Vertices of the theme's keyboard-focus colour in a window around a rectangle (ImGui frames a
    // focused button with a stroked rectangle a few points outside it).
    static int fokusfarbige_ecken(const ImGuiWindow* fenster, ImRect um)
    {
        const ImU32 farbe = ImGui::GetColorU32(ImGuiCol_NavHighlight);
        um.Expand(6.0f);
        int n = 0;
        for (const ImDrawVert& v : fenster->DrawList->VtxBuffer)
        {
            n += v.col == farbe && um.Contains(v.pos) ? 1 : 0;
        }
        return n;
    }

    Kopflos k;
};

} // namespace

TEST_F(Tastatur, FokussiertesQuadratUndFokussierteZelleSindMarkiert)
{
    auf_brett(1, 0); // the first cell's "2"
    const ImRect quadrat = fokus_rechteck();
    const ImVec2 zelle = k.zelle(0, 0);
    EXPECT_FLOAT_EQ(quadrat.Min.x, zelle.x + 20);
    EXPECT_FLOAT_EQ(quadrat.Min.y, zelle.y);
    EXPECT_GT(markierungen(Kopflos::brett_fenster(), quadrat), 0);
    // Nothing else on the board carries the mark.
    ImRect brett = Kopflos::brett_fenster()->Rect();
    EXPECT_EQ(markierungen(Kopflos::brett_fenster(), brett), markierungen(Kopflos::brett_fenster(), quadrat));

    // A filled cell is one square: it carries the mark all round.
    druecken(LEERTASTE);
    ASSERT_EQ(k.view->spiel_modelview.wert(0, 0), 2u);
    const ImRect ganze_zelle(zelle, ImVec2(zelle.x + 60, zelle.y + 60));
    EXPECT_GT(markierungen(Kopflos::brett_fenster(), ganze_zelle), 0);
    EXPECT_EQ(markierungen(Kopflos::brett_fenster(), brett),
              markierungen(Kopflos::brett_fenster(), ganze_zelle));

    // The pointer in use again (a click on an empty place of the left panel): the mark goes.
    k.klick(ImVec2(5, 900));
    EXPECT_EQ(markierungen(Kopflos::brett_fenster(), brett), 0);
}

TEST_F(Tastatur, EnterUndZiffernblockEnterAktivierenWieDieLeertaste)
{
    for (const Taste& taste : AKTIVIEREN)
    {
        SCOPED_TRACE(taste.name);
        k.view->spiel_modelview.neues_spiel(SpielTyp::Typ3x3);
        k.view->nur_moegliche = false;
        k.frame();
        // A square: enters its symbol, the "5" of cell (1, 1) here.
        auf_brett(4, 4);
        druecken(taste.code);
        EXPECT_EQ(k.view->spiel_modelview.wert(1, 1), 5u);
        // The filled cell: empties it.
        druecken(taste.code);
        EXPECT_EQ(k.view->spiel_modelview.wert(1, 1), 0u);

        // A button: the candidate toggle of the control panel.
        ImGuiWindow* rechts = Kopflos::fenster("right_panel");
        fenster_fokussieren(rechts);
        const ImGuiID umschalter = rechts->GetID(UMSCHALTER);
        for (int i = 0; i < 5 && g().NavId != umschalter; ++i)
        {
            druecken(RUNTER);
        }
        ASSERT_EQ(g().NavId, umschalter);
        EXPECT_GT(fokusfarbige_ecken(rechts, fokus_rechteck()), 0) << "the focused button is framed";
        druecken(taste.code);
        EXPECT_TRUE(k.view->nur_moegliche);
    }
}

TEST_F(Tastatur, NachEintragenUndLeerenBleibtDerFokusAufDerZelle)
{
    auf_brett(5, 0); // cell (0, 1), its "3"
    const ImVec2 zelle = k.zelle(0, 1);
    const ImRect ganze_zelle(zelle, ImVec2(zelle.x + 60, zelle.y + 60));
    druecken(LEERTASTE);
    ASSERT_EQ(k.view->spiel_modelview.wert(0, 1), 3u);
    EXPECT_TRUE(ganze_zelle.Contains(fokus_rechteck())) << "focus after entering";
    // Space again acts on the same cell: it empties it, and the focus is on the square of the 3,
    // so a third Space enters the 3 again.
    druecken(LEERTASTE);
    ASSERT_EQ(k.view->spiel_modelview.wert(0, 1), 0u);
    const ImRect drei(ImVec2(zelle.x + 40, zelle.y), ImVec2(zelle.x + 60, zelle.y + 20));
    EXPECT_TRUE(drei.Contains(fokus_rechteck())) << "focus after emptying";
    druecken(LEERTASTE);
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 1), 3u);
    // And the arrows go on from there.
    druecken(RECHTS);
    EXPECT_FLOAT_EQ(fokus_rechteck().Min.x, zelle.x + 60);
}

TEST_F(Tastatur, FensterlisteZeigtDeutscheNamen)
{
    ImGuiIO& io = ImGui::GetIO();
    melde_modifikatoren(io, true, false, false, false);
    melde_taste(io, TAB, true);
    k.frame();
    melde_taste(io, TAB, false);
    for (int i = 0; i < 30; ++i) // the list appears after a short delay
    {
        k.frame();
    }
    const ImGuiWindow* liste = ImGui::GetCurrentContext()->NavWindowingListWindow;
    ASSERT_NE(liste, nullptr);
    ASSERT_TRUE(liste->Active);
    const std::string text = Kopflos::text_in(liste);
    for (const char* name : {"Menü", "Auswahl", "Brett", "Steuerung"})
    {
        EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
    }
    for (const char* id : {"menu_bar", "left_panel", "central_panel", "right_panel"})
    {
        EXPECT_EQ(text.find(id), std::string::npos) << id << " in\n" << text;
    }
    melde_modifikatoren(io, false, false, false, false);
    k.frame();
    // The panels keep their ids.
    for (const char* id : {"menu_bar", "left_panel", "central_panel", "right_panel"})
    {
        EXPECT_NE(Kopflos::fenster(id), nullptr) << id;
    }
}

// The candidate toggle changes its caption when it flips; the focus stays on it, framed, and a
// second press flips it back.
TEST_F(Tastatur, UmschalterBehaeltDenFokus)
{
    ImGuiWindow* rechts = Kopflos::fenster("right_panel");
    fenster_fokussieren(rechts);
    // The toggle is the panel's last button.
    druecken(RUNTER);
    for (ImGuiID vorher = 0; vorher != g().NavId;)
    {
        vorher = g().NavId;
        druecken(RUNTER);
    }
    const ImGuiID umschalter = g().NavId;
    ASSERT_NE(umschalter, 0u);
    for (const bool danach : {true, false, true})
    {
        SCOPED_TRACE(danach ? "to Alle Anzeigen" : "to Nur Mögliche Anzeigen");
        druecken(LEERTASTE);
        EXPECT_EQ(k.view->nur_moegliche, danach);
        EXPECT_EQ(g().NavWindow, rechts);
        EXPECT_EQ(g().NavId, umschalter);
        EXPECT_GT(fokusfarbige_ecken(rechts, fokus_rechteck()), 0) << "the toggle is framed";
    }
}

namespace
{

bool ueberlappen(const Quad& a, const Quad& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

} // namespace

// The focus frame is 2 points wide inside the focused square and nothing painted after it covers
// any of it: not the cell's outline or box lines, nor the next cells' fills and outlines.
TEST_F(Tastatur, FokusrahmenLiegtGanzUeberDenLinien)
{
    const struct
    {
        const char* name;
        int rechts;
        int runter;
        bool fuellen; // Space first: the focus is on the filled cell's one square
    } faelle[] = {
        {"Quadrat oben links", 0, 0, false},
        {"Quadrat am rechten Zellrand", 2, 0, false},
        {"Quadrat am unteren Zellrand", 0, 2, false},
        {"Quadrat unten rechts", 2, 2, false},
        {"Gefüllte Zelle", 4, 4, true},
        {"Gefüllte Zelle am Blockrand", 8, 8, true},
    };
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        k.view->spiel_modelview.neues_spiel(SpielTyp::Typ3x3);
        k.frame();
        auf_brett(fall.rechts, fall.runter);
        if (fall.fuellen)
        {
            druecken(LEERTASTE);
        }
        const ImRect r = fokus_rechteck();
        const std::vector<Quad> quads = Kopflos::quads(Kopflos::brett_fenster());
        const ImU32 farbe = fokusfarbe();
        const auto erstes =
            std::find_if(quads.begin(), quads.end(), [&](const Quad& q) { return q.farbe == farbe; });
        ASSERT_NE(erstes, quads.end()) << "no focus frame";
        // The four sides, 2 points inside the square: top and bottom whole, left and right between.
        const ImRect seiten[] = {{r.Min, {r.Max.x, r.Min.y + 2}},
                                 {{r.Min.x, r.Max.y - 2}, r.Max},
                                 {{r.Min.x, r.Min.y + 2}, {r.Min.x + 2, r.Max.y - 2}},
                                 {{r.Max.x - 2, r.Min.y + 2}, {r.Max.x, r.Max.y - 2}}};
        for (const ImRect& seite : seiten)
        {
            const bool gefunden = std::any_of(
                erstes, quads.end(),
                [&](const Quad& q)
                {
                    return q.farbe == farbe && ImRect(q.min, q.max)
                                                   .Contains(ImRect(seite.Min.x + 0.5f, seite.Min.y + 0.5f,
                                                                    seite.Max.x - 0.5f, seite.Max.y - 0.5f));
                });
            EXPECT_TRUE(gefunden) << "a side of the frame is missing at " << seite.Min.x << ","
                                  << seite.Min.y;
        }
        for (auto q = erstes; q != quads.end(); ++q)
        {
            if (q->farbe == farbe)
            {
                continue;
            }
            for (auto f = erstes; f != q; ++f)
            {
                if (f->farbe == farbe)
                {
                    EXPECT_FALSE(ueberlappen(*q, *f)) << "painted over the frame: " << q->min.x << ","
                                                      << q->min.y << " - " << q->max.x << "," << q->max.y;
                }
            }
        }
    }
}

// A cell that fills or empties by something else than its own square (solving, a new game) while
// the focus is to come back to it: back on the board, the focus is on the square that took the
// place of the one it had, framed, and Space acts on that cell.
TEST_F(Tastatur, FokusFolgtDerZelleDieSichAndersFuellt)
{
    const struct
    {
        const char* name;
        const char* panel;
        const char* knopf;
        bool vorher_gefuellt;  // the focus on the filled cell's square, or on its "1"
        std::uint32_t nachher; // the cell after the button
        std::uint32_t danach;  // the cell after Space on the board
    } faelle[] = {
        {"Spiel Lösen füllt die Zelle", "right_panel", "Spiel Lösen", false, 1, 0},
        {"Neues Spiel leert die Zelle", "left_panel", "3x3", true, 0, 1},
    };
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        k.view->spiel_modelview.neues_spiel(SpielTyp::Typ3x3);
        // Row 0 holds 2 to 9 but for its first cell, which can then only take the 1.
        for (std::uint32_t spalte = 1; spalte < 9; ++spalte)
        {
            k.view->spiel_modelview.setze_wert(0, spalte, spalte + 1);
        }
        k.frame();
        auf_brett(0, 0);
        if (fall.vorher_gefuellt)
        {
            druecken(LEERTASTE);
            ASSERT_EQ(k.view->spiel_modelview.wert(0, 0), 1u);
        }
        ImGuiWindow* panel = Kopflos::fenster(fall.panel);
        fenster_fokussieren(panel);
        const ImGuiID knopf = panel->GetID(fall.knopf);
        // From the panel's first item down to the button.
        druecken(HOCH);
        for (ImGuiID vorher = 0; vorher != g().NavId;)
        {
            vorher = g().NavId;
            druecken(HOCH);
        }
        for (int i = 0; i < 12 && g().NavId != knopf; ++i)
        {
            druecken(RUNTER);
        }
        ASSERT_EQ(g().NavId, knopf);
        druecken(LEERTASTE);
        ASSERT_EQ(k.view->spiel_modelview.wert(0, 0), fall.nachher);

        fenster_fokussieren(Kopflos::fenster("central_panel"));
        ASSERT_EQ(g().NavWindow, Kopflos::brett_fenster());
        const ImVec2 zelle = k.zelle(0, 0);
        const ImRect ganze_zelle(zelle, ImVec2(zelle.x + 60, zelle.y + 60));
        EXPECT_TRUE(ganze_zelle.Contains(fokus_rechteck()));
        EXPECT_GT(markierungen(Kopflos::brett_fenster(), ganze_zelle), 0) << "no focus frame";
        druecken(LEERTASTE);
        EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), fall.danach);
    }
}

namespace
{

// The first key of a fresh window: it lands on the first cell's first square, framed, and Space
// there enters the "1".
class ErsteTaste : public Tastatur, public ::testing::WithParamInterface<Taste>
{
};

} // namespace

TEST_P(ErsteTaste, LandetAufDemErstenQuadrat)
{
    druecken(GetParam().code);
    ASSERT_EQ(g().NavWindow, Kopflos::brett_fenster());
    const ImVec2 zelle = k.zelle(0, 0);
    EXPECT_EQ(fokus_rechteck().Min.x, zelle.x);
    EXPECT_EQ(fokus_rechteck().Min.y, zelle.y);
    EXPECT_EQ(fokus_rechteck().GetWidth(), 20.0f);
    EXPECT_GT(markierungen(Kopflos::brett_fenster(), fokus_rechteck()), 0) << "no focus frame";
    druecken(LEERTASTE);
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tasten, ErsteTaste,
                         ::testing::Values(Taste{"Tab", TAB}, Taste{"PfeilRechts", RECHTS},
                                           Taste{"PfeilRunter", RUNTER}, Taste{"PfeilLinks", LINKS},
                                           Taste{"PfeilHoch", HOCH}),
                         [](const ::testing::TestParamInfo<Taste>& fall)
                         { return std::string(fall.param.name); });

// Tab goes from part to part in reading order, selection panel, board, control panel and round;
// Shift+Tab back. Each part keeps its focused item, and Tab never turns the zoom slider into its
// text field.
TEST_F(Tastatur, TabGehtVonTeilZuTeilInLesereihenfolge)
{
    ImGuiIO& io = ImGui::GetIO();
    ImGuiWindow* links = Kopflos::fenster("left_panel");
    ImGuiWindow* rechts = Kopflos::fenster("right_panel");
    const ImGuiID erstes_quadrat = [&]
    {
        druecken(TAB);
        return g().NavId;
    }();
    ASSERT_EQ(g().NavWindow, Kopflos::brett_fenster());
    druecken(RECHTS); // the "2": the board keeps it
    const ImGuiID zwei = g().NavId;
    ASSERT_NE(zwei, erstes_quadrat);

    const struct
    {
        const char* name;
        bool zurueck; // Shift+Tab
        ImGuiWindow* fenster;
        ImGuiID fokus;
    } schritte[] = {
        {"zur Steuerung", false, rechts, rechts->GetID("Spiel Lösen")},
        {"zur Auswahl", false, links, links->GetID("5x9")},
        {"zum Brett", false, Kopflos::brett_fenster(), zwei},
        {"zurück zur Auswahl", true, links, links->GetID("5x9")},
        {"zurück zur Steuerung", true, rechts, rechts->GetID("Spiel Lösen")},
        {"zurück zum Brett", true, Kopflos::brett_fenster(), zwei},
    };
    for (const auto& schritt : schritte)
    {
        SCOPED_TRACE(schritt.name);
        melde_modifikatoren(io, false, schritt.zurueck, false, false);
        druecken(TAB);
        melde_modifikatoren(io, false, false, false, false);
        k.frame();
        EXPECT_EQ(g().NavWindow, schritt.fenster);
        EXPECT_EQ(g().NavId, schritt.fokus);
        EXPECT_TRUE(fokus_sichtbar()) << "the focus shows";
        EXPECT_EQ(g().ActiveId, 0u) << "nothing turned into a text field";
    }
}

namespace
{

// Alt pressed and let go alone, or F10: either opens "Datei".
struct MenueTaste
{
    const char* name;
    bool alt;
};

void PrintTo(const MenueTaste& taste, std::ostream* aus)
{
    *aus << taste.name;
}

class MenueVonDerTastatur : public Tastatur, public ::testing::WithParamInterface<MenueTaste>
{
  protected:
    void menue_taste()
    {
        ImGuiIO& io = ImGui::GetIO();
        if (GetParam().alt)
        {
            melde_modifikatoren(io, false, false, true, false);
            k.frame();
            melde_modifikatoren(io, false, false, false, false);
            k.frame();
        }
        else
        {
            druecken(TASTE_F10);
        }
        k.frame(); // the menu's first item takes the focus in the frame after it appeared
    }

    // The open menu's window, or nullptr.
    static ImGuiWindow* menue()
    {
        ImGuiWindow* popup = Kopflos::fenster(ERSTES_MENUE_FENSTER);
        return popup != nullptr && popup->Active ? popup : nullptr;
    }

    // The focus is on that item of the open menu, framed.
    static void fokus_auf_eintrag(const char* eintrag)
    {
        ImGuiWindow* popup = menue();
        ASSERT_NE(popup, nullptr) << "no menu open";
        EXPECT_EQ(g().NavWindow, popup);
        EXPECT_EQ(g().NavId, popup->GetID(eintrag)) << eintrag;
        EXPECT_TRUE(fokus_sichtbar());
    }

    // The focus is back on the square it was on, framed.
    void fokus_wieder_auf(ImGuiID quadrat)
    {
        EXPECT_EQ(menue(), nullptr);
        EXPECT_EQ(g().NavWindow, Kopflos::brett_fenster());
        EXPECT_EQ(g().NavId, quadrat);
        EXPECT_GT(markierungen(Kopflos::brett_fenster(), fokus_rechteck()), 0) << "no focus frame";
    }
};

} // namespace

// From the board: the menu key opens "Datei" with the focus on "Neu", the arrows go down the
// menu and over to the next ones, Escape and every command give the focus back to the square it
// was on, and the next Space acts there.
// Alt+Tab to another window: the window loses the desktop's focus with Alt held, and ImGui lets
// go of every key. That Alt was not tapped: no menu is open when the player comes back.
TEST_F(Tastatur, AltTabZuEinemAnderenFensterOeffnetKeinMenue)
{
    auf_brett(1, 0);
    ImGuiIO& io = ImGui::GetIO();
    melde_modifikatoren(io, false, false, true, false);
    k.frame();
    k.plattform.fokus = false;
    io.AddFocusEvent(false);
    melde_modifikatoren(io, false, false, false, false);
    k.frame();
    k.frame();
    k.plattform.fokus = true;
    io.AddFocusEvent(true);
    k.frame();
    k.frame();
    EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
}

TEST_P(MenueVonDerTastatur, OeffnetDateiUndGibtDenFokusZurueck)
{
    auf_brett(1, 0); // the first cell's "2"
    const ImGuiID zwei = g().NavId;

    menue_taste();
    fokus_auf_eintrag("Neu");
    druecken(RUNTER);
    fokus_auf_eintrag("Beenden");
    druecken(ImGuiKey_Escape);
    fokus_wieder_auf(zwei);

    // "Neu" with Enter.
    menue_taste();
    druecken(ImGuiKey_Enter);
    EXPECT_EQ(k.view->status_text, "Neues Spiel");
    fokus_wieder_auf(zwei);

    // Right to "Ansicht", down to "Dunkles Theme", Space.
    menue_taste();
    druecken(RECHTS);
    fokus_auf_eintrag("Helles Theme");
    druecken(RUNTER);
    druecken(LEERTASTE);
    EXPECT_TRUE(k.view->dunkles_theme);
    fokus_wieder_auf(zwei);

    // Left from "Datei" round to "Hilfe", Enter on its one item: the about dialog, with the focus
    // on "Schließen"; Enter closes it, and the focus is back on the square.
    menue_taste();
    druecken(LINKS);
    fokus_auf_eintrag("Über dieses Programm …");
    druecken(ImGuiKey_Enter);
    ASSERT_TRUE(k.view->ueber_offen);
    k.frame();
    ImGuiWindow* dialog = Kopflos::fenster("Über dieses Programm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(g().NavId, dialog->GetID("Schließen"));
    druecken(ImGuiKey_Enter);
    EXPECT_FALSE(k.view->ueber_offen);
    fokus_wieder_auf(zwei);

    druecken(LEERTASTE);
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 2u);
}

// From a panel too; from the control panel's toggle the focus goes back to the toggle.
TEST_P(MenueVonDerTastatur, VomPanelZurueckZumPanel)
{
    ImGuiWindow* rechts = Kopflos::fenster("right_panel");
    fenster_fokussieren(rechts);
    druecken(RUNTER);
    const ImGuiID vorher = g().NavId;
    ASSERT_NE(vorher, 0u);
    menue_taste();
    fokus_auf_eintrag("Neu");
    druecken(ImGuiKey_Escape);
    EXPECT_EQ(menue(), nullptr);
    EXPECT_EQ(g().NavWindow, rechts);
    EXPECT_EQ(g().NavId, vorher);
    EXPECT_TRUE(fokus_sichtbar());
}

INSTANTIATE_TEST_SUITE_P(Tasten, MenueVonDerTastatur,
                         ::testing::Values(MenueTaste{"Alt", true}, MenueTaste{"F10", false}),
                         [](const ::testing::TestParamInfo<MenueTaste>& fall)
                         { return std::string(fall.param.name); });

// While the about dialog is open, no key reaches what lies below it: Ctrl+Tab picks no other
// window, Tab, the arrows, Alt and F10 stay in it, and Space twice leaves the board as it was. It
// opens with the focus on "Schließen"; closed, the focus is back on the board.
TEST_F(Tastatur, UeberDialogBehaeltDieTastatur)
{
    ImGuiIO& io = ImGui::GetIO();
    auf_brett(2, 0); // the first cell's "3"
    const ImGuiID drei = g().NavId;
    ASSERT_TRUE(k.menue("Hilfe", "Über dieses Programm …"));
    ASSERT_TRUE(k.view->ueber_offen);
    k.frame(); // its button takes the focus in the frame after it appeared
    ImGuiWindow* dialog = Kopflos::fenster("Über dieses Programm");
    ASSERT_NE(dialog, nullptr);
    const ImGuiID schliessen = dialog->GetID("Schließen");
    const ImGuiID kreuz = dialog->GetID("✖");
    EXPECT_EQ(g().NavWindow, dialog);
    EXPECT_EQ(g().NavId, schliessen);

    const struct
    {
        const char* name;
        std::function<void()> tasten;
    } versuche[] = {
        {"Strg+Tab einmal",
         [&]
         {
             melde_modifikatoren(io, true, false, false, false);
             druecken(TAB);
             melde_modifikatoren(io, false, false, false, false);
             k.frame();
         }},
        {"Strg+Tab gehalten, viermal",
         [&]
         {
             melde_modifikatoren(io, true, false, false, false);
             for (int i = 0; i < 4; ++i)
             {
                 druecken(TAB);
             }
             melde_modifikatoren(io, false, false, false, false);
             k.frame();
         }},
        {"Tab", [&] { druecken(TAB); }},
        {"Pfeile", [&] { druecken(RUNTER), druecken(LINKS), druecken(HOCH), druecken(RECHTS); }},
        {"Alt",
         [&]
         {
             melde_modifikatoren(io, false, false, true, false);
             k.frame();
             melde_modifikatoren(io, false, false, false, false);
             k.frame();
         }},
        {"F10", [&] { druecken(TASTE_F10); }},
        {"Escape", [&] { druecken(ImGuiKey_Escape); }},
    };
    for (const auto& versuch : versuche)
    {
        SCOPED_TRACE(versuch.name);
        versuch.tasten();
        EXPECT_TRUE(k.view->ueber_offen);
        ASSERT_NE(g().NavWindow, nullptr);
        EXPECT_EQ(g().NavWindow->RootWindow, dialog);
        EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << "a menu opened";
        // The reproduction: Space twice on whatever has the focus.
        const ImGuiID fokus = g().NavId;
        if (fokus != schliessen && fokus != kreuz)
        {
            druecken(LEERTASTE);
            druecken(LEERTASTE);
            EXPECT_TRUE(k.view->ueber_offen) << "only its own buttons close it";
        }
        EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 0u) << "the board behind the dialog took a key";
        if (!k.view->ueber_offen)
        {
            break;
        }
    }

    // Back to "Schließen" (the arrows go between the dialog's two buttons) and Enter.
    for (int i = 0; i < 4 && g().NavId != schliessen; ++i)
    {
        druecken(RUNTER);
    }
    ASSERT_EQ(g().NavId, schliessen);
    druecken(ImGuiKey_Enter);
    EXPECT_FALSE(k.view->ueber_offen);
    EXPECT_EQ(g().NavWindow, Kopflos::brett_fenster());
    EXPECT_EQ(g().NavId, drei);
    EXPECT_GT(markierungen(Kopflos::brett_fenster(), fokus_rechteck()), 0) << "no focus frame";
    druecken(LEERTASTE);
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 3u);
}

// Escape on the board leaves the focus on its square: the board's area as a whole, where ImGui
// would put it, is no place where arrows or Space do anything.
TEST_F(Tastatur, EscapeImBrettBleibtAufDemQuadrat)
{
    auf_brett(2, 0); // the first cell's "3"
    const ImGuiID quadrat = g().NavId;
    druecken(ImGuiKey_Escape);
    k.frame();
    EXPECT_EQ(g().NavWindow, Kopflos::brett_fenster());
    EXPECT_EQ(g().NavId, quadrat);
    druecken(RECHTS); // the next cell's "1"
    druecken(LEERTASTE);
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 1), 1u) << "the arrow and Space after Escape act on the board";
}
