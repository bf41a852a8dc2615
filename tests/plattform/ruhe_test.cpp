// The picture the loop stops on is the picture it would show if it kept drawing. The real view
// on a headless ImGui context runs through the window's own decisions (Bildtakt, what ImGui still
// wants, the comparison of draw data) under seeded input, scripted and random; after every step,
// once the loop waits for events, more frames are built and each must draw what was last shown.
//
// Settings (environment): SUDOKU_RUHE_SCHRITTE (default 3000) random steps, SUDOKU_RUHE_SEED the
// seed (default: a fresh one). A failure names the seed and the steps before it; the same seed
// and step count replay the same run.
//
// Sections: the loop as the window runs it, the scripted cases, the random run.
#include "kopflos.h"

#include "fassung/imgui_fassung.h"
#include "plattform/bildtakt.h"
#include "plattform/imgui_ruhe.h"
#include "plattform/unterschied.h"
#include "plattform/zeichendaten.h"
#include "view/frame.h"
#include "view/menue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// ---- the loop as the window runs it ----------------------------------------------------------

constexpr double FRAMEZEIT = 1.0 / 60.0;
// Frames a loop may build after one step before it must have settled: more is a loop that
// never goes idle.
constexpr int HOECHSTENS_FRAMES = 120;
// Frames built after it stopped, to see whether it stopped too early: some at once, then one
// after a long pause (what a timer would bring).
constexpr int NACHFRAMES = 4;
constexpr double PAUSE = 1.0;

std::string punkt_text(ImVec2 p)
{
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ")";
    return text.str();
}

// The windows whose draw lists differ from the ones shown, by name.
std::string andere_listen(const BildSicht& alt, const ImDrawData& daten)
{
    const BildSicht neu = sicht_auf(daten);
    const std::span<ImDrawList* const> listen = zeichenlisten(daten);
    std::string namen;
    for (std::size_t i = 0; i < neu.listen.size(); ++i)
    {
        const ListenSicht& n = neu.listen[i];
        const bool gleich =
            i < alt.listen.size() && alt.listen[i].ecken.size() == n.ecken.size() &&
            alt.listen[i].indizes.size() == n.indizes.size() &&
            std::memcmp(alt.listen[i].ecken.data(), n.ecken.data(), n.ecken.size_bytes()) == 0 &&
            std::memcmp(alt.listen[i].indizes.data(), n.indizes.data(), n.indizes.size_bytes()) == 0;
        if (!gleich)
        {
            namen += std::string(namen.empty() ? "" : ", ") +
                     (listen[i]->_OwnerName ? listen[i]->_OwnerName : "?");
        }
    }
    return namen.empty() ? "no list (commands or textures only)" : namen;
}

// The real view, and the decisions Fenster::laufen makes between its frames, with the input
// reaching ImGui as Eingaben hands it over (one change a frame), and a clock of its own.
class Lauf
{
  public:
    explicit Lauf(ImVec2 groesse) : kopf_(groesse)
    {
        einstellungen_setzen(ImGui::GetIO()); // as the window has it
        takt_.ereignis();
    }

    Kopflos& kopf() { return kopf_; }
    ImVec2 zeiger_ort() const { return zeiger_; }
    bool knopf_unten() const { return knopf_unten_; }

    // ---- input, as GLFW's callbacks report it
    void zeiger(ImVec2 punkt)
    {
        zeiger_ = punkt;
        if constexpr (IMGUI_EREIGNISSE)
        {
            melde_zeiger(ImGui::GetIO(), punkt);
        }
        takt_.zeiger_bewegt();
    }
    void verlassen() // the pointer left the window
    {
        zeiger(ImVec2(-FLT_MAX, -FLT_MAX));
        takt_.ereignis();
    }
    void knopf(bool unten)
    {
        knopf_unten_ = unten;
        aendern([unten](ImGuiIO& io) { melde_knopf(io, 0, unten); });
    }
    void taste(ImGuiKey taste, bool unten)
    {
        aendern([taste, unten](ImGuiIO& io) { melde_taste(io, taste, unten); });
    }
    void alt(bool unten)
    {
        aendern(
            [unten](ImGuiIO& io)
            {
#if IMGUI_VERSION_NUM >= 18700
                melde_taste(io, ImGuiKey_LeftAlt, unten);
#endif
                melde_modifikatoren(io, false, false, unten, false);
            });
    }
    void rad(float y)
    {
        melde_rad(ImGui::GetIO(), 0.0f, y);
        takt_.ereignis();
    }
    void groesse(ImVec2 groesse)
    {
        ImGui::GetIO().DisplaySize = groesse;
        takt_.ereignis();
    }
    void fokus(bool fokus)
    {
        kopf_.plattform.fokus = fokus;
        ImGui::GetIO().AddFocusEvent(fokus);
        takt_.ereignis();
    }

    // Runs the loop until it waits for input alone; false (with warum) when it never does.
    bool bis_ruhe(std::string& warum)
    {
        for (int n = 0; n < HOECHSTENS_FRAMES; ++n)
        {
            const Bildtakt::Warten warten = takt_.warten();
            if (warten.art == Bildtakt::Warten::Ereignisse)
            {
                return true;
            }
            jetzt_ = warten.art == Bildtakt::Warten::Bis ? std::max(jetzt_ + FRAMEZEIT, warten.bis)
                                                         : jetzt_ + FRAMEZEIT;
            if (!takt_.bauen(jetzt_, wartend(), zeiger_))
            {
                continue;
            }
            frame_zeigen();
            if (!kopf_.plattform.danach.empty())
            {
                // A dialog chosen: as the window does, the next frame at once with the input held
                // back, then the dialog over it.
                const std::vector<std::function<void()>> befehle = std::move(kopf_.plattform.danach);
                kopf_.plattform.danach.clear();
                halten_ = true;
                imgui_eingaben_zurueckhalten(true);
                jetzt_ += FRAMEZEIT;
                frame_zeigen();
                imgui_eingaben_zurueckhalten(false);
                halten_ = false;
                for (const std::function<void()>& befehl : befehle)
                {
                    befehl();
                }
                takt_.ereignis();
            }
        }
        warum = "the loop did not settle within " + std::to_string(HOECHSTENS_FRAMES) + " frames";
        return false;
    }

    // Frames built on although the loop stopped: none may draw other than the picture shown.
    bool bleibt_gleich(std::string& warum)
    {
        for (int n = 0; n <= NACHFRAMES; ++n)
        {
            jetzt_ += n == NACHFRAMES ? PAUSE : FRAMEZEIT;
            frame_bauen();
            const Unterschied unterschied = vergleichen_mit_gezeigtem();
            if (unterschied.art != Unterschied::Art::Gleich)
            {
                std::ostringstream text;
                text << "frame " << n + 1 << " after the loop stopped ("
                     << (n == NACHFRAMES ? "after a pause" : "at once") << ") draws ";
                if (unterschied.art == Unterschied::Art::Ganz)
                {
                    text << "another picture (whole) ";
                }
                for (const Rechteck& r : unterschied.rechtecke)
                {
                    text << "[" << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1 << ") ";
                }
                text << "than the one shown, in " << andere_listen(gezeigt_.sicht(), *ImGui::GetDrawData());
                warum = text.str();
                return false;
            }
        }
        return true;
    }

    // Where a window's content is larger than its area, the scroll bar that reaches the rest is
    // there (the wheel alone does not scroll sideways).
    static bool alles_erreichbar(std::string& warum)
    {
        for (const ImGuiWindow* f : ImGui::GetCurrentContext()->Windows)
        {
            if (!f->Active || f->Hidden || (f->Flags & ImGuiWindowFlags_NoScrollbar) != 0)
            {
                continue;
            }
            const bool senkrecht_fehlt = f->ScrollMax.y > 0.5f && !f->ScrollbarY;
            const bool waagrecht_fehlt = (f->Flags & ImGuiWindowFlags_HorizontalScrollbar) != 0 &&
                                         f->ScrollMax.x > 0.5f && !f->ScrollbarX;
            if (senkrecht_fehlt || waagrecht_fehlt)
            {
                warum = std::string(f->Name) + " can scroll " + (senkrecht_fehlt ? "down" : "sideways") +
                        " by " + std::to_string(senkrecht_fehlt ? f->ScrollMax.y : f->ScrollMax.x) +
                        " points but has no scroll bar for it";
                return false;
            }
        }
        return true;
    }

  private:
    // A press, release or key: straight into ImGui's queue, which hands one change to each frame
    // (1.87 on), or here in a queue of changes, one a frame, as Eingaben does for 1.86.
    void aendern(std::function<void(ImGuiIO&)> aenderung)
    {
        if constexpr (IMGUI_EREIGNISSE)
        {
            aenderung(ImGui::GetIO());
        }
        else
        {
            wartend_.push_back(std::move(aenderung));
        }
        takt_.ereignis();
    }
    bool wartend() const
    {
        return !wartend_.empty() || imgui_eingaben_wartend();
    }

    void frame_zeigen()
    {
        const bool vollstaendig = frame_bauen();
        const Unterschied unterschied = vergleichen_mit_gezeigtem();
        const bool anders = unterschied.art != Unterschied::Art::Gleich;
        if (anders)
        {
            gezeigt_.uebernehmen(sicht_auf(*ImGui::GetDrawData()));
        }
        const bool gehalten = ImGui::IsAnyItemActive() || ImGui::IsAnyMouseDown();
        takt_.gebaut(
            {vollstaendig, neue_schrift_, anders, gehalten, ruhe_.braucht_frame(), kopf_.plattform.ruhezone},
            jetzt_);
    }

    bool frame_bauen()
    {
        ImGuiIO& io = ImGui::GetIO();
        double dt = jetzt_ - letzter_frame_;
        letzter_frame_ = jetzt_;
        const unsigned int bauten = kopf_.schriften->bauten();
        const bool vollstaendig = ::frame_bauen(
            *kopf_.schriften,
            [&]
            {
                // A frame built again after a font rebuild follows at once.
                io.DeltaTime = static_cast<float>(std::max(dt, 1e-6));
                dt = 0.0;
                if (!IMGUI_EREIGNISSE && !halten_)
                {
                    melde_zeiger(io, zeiger_);
                    if (!wartend_.empty())
                    {
                        wartend_.front()(io);
                        wartend_.pop_front();
                    }
                }
                enter_wie_leertaste(io);
                ImGui::NewFrame();
            },
            [this] { kopf_.view->aktualisiere(); });
        neue_schrift_ = ohne_renderer_texturen(io) || kopf_.schriften->bauten() != bauten;
        return vollstaendig;
    }

    Unterschied vergleichen_mit_gezeigtem() const
    {
        const BildSicht bild = sicht_auf(*ImGui::GetDrawData());
        return gezeigt_.leer() ? Unterschied{} : vergleichen(gezeigt_.sicht(), bild, neue_schrift_);
    }

    Kopflos kopf_;
    Bildtakt takt_;
    ImguiRuhe ruhe_;
    Zeichendaten gezeigt_;
    double jetzt_ = 1.0;
    double letzter_frame_ = 1.0 - FRAMEZEIT;
    ImVec2 zeiger_{-FLT_MAX, -FLT_MAX};
    bool knopf_unten_ = false;
    bool neue_schrift_ = false;
    bool halten_ = false;                               // no input for the frame built now
    std::deque<std::function<void(ImGuiIO&)>> wartend_; // ImGui 1.86 only
};

// A step: what it did, for the report, and the input it gives.
struct Schritt
{
    std::string was;
    std::function<void(Lauf&)> tun;
};

// Runs the steps, each followed by the loop going idle and the check; the first failure is
// reported with the steps up to it.
void durchlaufen(Lauf& lauf, const std::function<std::optional<Schritt>(Lauf&, std::size_t)>& naechster,
                 const std::string& kopfzeile)
{
    std::deque<std::string> zuletzt;
    std::string warum;
    ASSERT_TRUE(lauf.bis_ruhe(warum)) << kopfzeile << ": at start-up: " << warum;
    for (std::size_t i = 0;; ++i)
    {
        const std::optional<Schritt> schritt = naechster(lauf, i);
        if (!schritt)
        {
            return;
        }
        zuletzt.push_back(std::to_string(i) + ": " + schritt->was);
        if (zuletzt.size() > 12)
        {
            zuletzt.pop_front();
        }
        schritt->tun(lauf);
        const std::vector<std::string>& ueber_menue = lauf.kopf().plattform.dialog_ueber_menue;
        if (!lauf.bis_ruhe(warum) || !lauf.bleibt_gleich(warum) || !Lauf::alles_erreichbar(warum) ||
            (!ueber_menue.empty() &&
             (warum = "a dialog opened over the picture with " + ueber_menue.front() + " open", true)))
        {
            std::string schritte;
            for (const std::string& s : zuletzt)
            {
                schritte += "\n  " + s;
            }
            FAIL() << kopfzeile << ": after step " << i << ", " << warum << "; the last steps:" << schritte;
        }
    }
}

// ---- the scripted cases ----------------------------------------------------------------------

Schritt zeige(ImVec2 p)
{
    return {"pointer to " + punkt_text(p), [p](Lauf& l) { l.zeiger(p); }};
}
Schritt druecke()
{
    return {"press", [](Lauf& l) { l.knopf(true); }};
}
Schritt lasse_los()
{
    return {"release", [](Lauf& l) { l.knopf(false); }};
}

// Where a menu of the menu bar is, found before the run (by probing with the pointer).
ImVec2 menue_ort(Kopflos& kopf, const char* name)
{
    ImGuiWindow* leiste = Kopflos::fenster("menu_bar");
    EXPECT_NE(leiste, nullptr);
    if (leiste == nullptr)
    {
        return {};
    }
    const ImGuiID menueleiste = ImHashStr(MENUELEISTEN_ID, 0, leiste->ID);
    const std::optional<ImVec2> ort = kopf.treffer(leiste, ImHashStr(name, 0, menueleiste), leiste->Rect());
    EXPECT_TRUE(ort) << name;
    return ort.value_or(ImVec2());
}

void skript(Lauf& lauf, const std::vector<Schritt>& schritte, const std::string& name)
{
    durchlaufen(
        lauf,
        [&](Lauf&, std::size_t i) { return i < schritte.size() ? std::optional(schritte[i]) : std::nullopt; },
        name);
}

// A menu open, the pointer moved onto another menu of the bar: that one's items are drawn
// in the picture the loop stops on, in either direction along the bar.
TEST(Ruhe, MenueWechseltBeimDarueberfahren)
{
    Lauf lauf(ImVec2(800, 700));
    lauf.kopf().frame(); // the windows made, to be probed
    const ImVec2 datei = menue_ort(lauf.kopf(), "Datei");
    const ImVec2 ansicht = menue_ort(lauf.kopf(), "Ansicht");
    const ImVec2 hilfe = menue_ort(lauf.kopf(), "Hilfe");
    lauf.zeiger(ImVec2(400, 400));
    skript(lauf,
           {zeige(datei), druecke(), lasse_los(), zeige(ansicht), zeige(hilfe), zeige(datei), zeige(hilfe),
            druecke(), lasse_los(), zeige(ImVec2(400, 400))},
           "menus by hovering");
}

// The board larger than its area in both directions: after a change of type, of size or of the
// scale, both scroll bars are there once the loop stops, not only the one ImGui decided first.
TEST(Ruhe, BildlaufleistenNachTypUndGroesse)
{
    Lauf lauf(ImVec2(800, 700));
    lauf.kopf().frame();
    const std::optional<ImRect> knopf = lauf.kopf().suche("left_panel", "3x3");
    ASSERT_TRUE(knopf);
    const ImVec2 typ = knopf->GetCenter();
    lauf.zeiger(ImVec2(400, 400));
    skript(lauf,
           {{"window 700 x 584", [](Lauf& l) { l.groesse(ImVec2(700, 584)); }},
            zeige(typ),
            druecke(),
            lasse_los(),
            {"window 640 x 500", [](Lauf& l) { l.groesse(ImVec2(640, 500)); }},
            {"window 1200 x 900", [](Lauf& l) { l.groesse(ImVec2(1200, 900)); }},
            {"window 700 x 584", [](Lauf& l) { l.groesse(ImVec2(700, 584)); }}},
           "scroll bars");
}

// Where an item of a menu of the bar is, found before the run: the menu opened, the item
// probed for, the menu closed again.
ImVec2 eintrag_ort(Kopflos& kopf, ImVec2 menue, const char* eintrag)
{
    kopf.klick(menue);
    ImGuiWindow* popup = Kopflos::fenster(ERSTES_MENUE_FENSTER);
    EXPECT_TRUE(popup != nullptr && popup->Active) << eintrag;
    const std::optional<ImVec2> ort =
        popup != nullptr ? kopf.treffer(popup, popup->GetID(eintrag), popup->Rect()) : std::nullopt;
    EXPECT_TRUE(ort) << eintrag;
    kopf.klick(menue);
    return ort.value_or(ImVec2());
}

// A file dialog chosen from the menu, by pointer and by keyboard: it opens over the game
// without the menu (the fake platform notes a menu drawn then), and the game settles after it.
TEST(Ruhe, DialogNachDemMenue)
{
    Lauf lauf(ImVec2(800, 700));
    lauf.kopf().frame();
    const ImVec2 datei = menue_ort(lauf.kopf(), "Datei");
    const ImVec2 oeffnen = eintrag_ort(lauf.kopf(), datei, "Datei öffnen…");
    const ImVec2 speichern = eintrag_ort(lauf.kopf(), datei, "Speichern unter…");
    lauf.zeiger(ImVec2(400, 400));
    const auto taste = [](const char* name, ImGuiKey k)
    {
        return Schritt{name, [k](Lauf& l)
                       {
                           l.taste(k, true);
                           l.taste(k, false);
                       }};
    };
    skript(lauf,
           {zeige(datei), druecke(), lasse_los(), zeige(oeffnen), druecke(), lasse_los(), zeige(datei),
            druecke(), lasse_los(), zeige(speichern), druecke(), lasse_los(), zeige(ImVec2(400, 400)),
            taste("F10", TASTE_F10), taste("Down", ImGuiKey_DownArrow), taste("Down", ImGuiKey_DownArrow),
            taste("Enter", ImGuiKey_Enter)},
           "dialogs from the menu");
    EXPECT_EQ(lauf.kopf().plattform.dialoge.size(), 3u);
}

// ---- the random run --------------------------------------------------------------------------

std::uint64_t einstellung(const char* name, std::uint64_t vorgabe)
{
    const char* wert = std::getenv(name);
    return wert == nullptr || *wert == '\0' ? vorgabe : std::strtoull(wert, nullptr, 10);
}

// A point within a rectangle, uniformly.
ImVec2 in(std::mt19937_64& zufall, const ImRect& r)
{
    std::uniform_real_distribution<float> x(r.Min.x, std::max(r.Min.x, r.Max.x - 1.0f));
    std::uniform_real_distribution<float> y(r.Min.y, std::max(r.Min.y, r.Max.y - 1.0f));
    return ImVec2(std::floor(x(zufall)), std::floor(y(zufall)));
}

// Where the pointer goes: mostly onto what reacts to it (the menu bar, an open menu or dialog,
// the panels' buttons and slider, the board), sometimes anywhere.
ImVec2 ziel(std::mt19937_64& zufall)
{
    std::vector<ImRect> orte;
    for (const ImGuiWindow* f : ImGui::GetCurrentContext()->Windows)
    {
        if (f->Active && f->ParentWindow == nullptr)
        {
            orte.push_back(f->Rect());
            if ((f->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_Modal)) != 0)
            {
                orte.push_back(f->Rect()); // twice as often: what is open is what is tried
            }
        }
    }
    const ImVec2 groesse = ImGui::GetIO().DisplaySize;
    if (orte.empty() || std::uniform_int_distribution<int>(0, 9)(zufall) == 0)
    {
        return in(zufall, ImRect(ImVec2(0, 0), groesse));
    }
    return in(zufall, orte[std::uniform_int_distribution<std::size_t>(0, orte.size() - 1)(zufall)]);
}

struct TastenName
{
    const char* name;
    ImGuiKey taste;
};
const TastenName TASTEN[] = {
    {"Left", ImGuiKey_LeftArrow}, {"Right", ImGuiKey_RightArrow}, {"Up", ImGuiKey_UpArrow},
    {"Down", ImGuiKey_DownArrow}, {"Tab", ImGuiKey_Tab},          {"Space", ImGuiKey_Space},
    {"Enter", ImGuiKey_Enter},    {"Escape", ImGuiKey_Escape},    {"F10", TASTE_F10},
};

Schritt zufaelliger_schritt(std::mt19937_64& zufall, const Lauf& lauf)
{
    const int art = std::uniform_int_distribution<int>(0, 99)(zufall);
    if (art < 45)
    {
        // One move, or a few reported before the loop wakes.
        const int anzahl = std::uniform_int_distribution<int>(0, 3)(zufall) == 0 ? 3 : 1;
        std::vector<ImVec2> punkte;
        std::string was = "pointer to";
        for (int i = 0; i < anzahl; ++i)
        {
            punkte.push_back(ziel(zufall));
            was += " " + punkt_text(punkte.back());
        }
        return {was, [punkte](Lauf& l)
                {
                    for (const ImVec2& p : punkte)
                    {
                        l.zeiger(p);
                    }
                }};
    }
    if (art < 55)
    {
        // A nudge of one point: a move within what the pointer is over.
        const ImVec2 p = lauf.zeiger_ort();
        if (p.x > -1e6f)
        {
            const ImVec2 q(p.x + 1.0f, p.y);
            return {"pointer nudged to " + punkt_text(q), [q](Lauf& l) { l.zeiger(q); }};
        }
        return {"pointer nowhere, left alone", [](Lauf&) {}};
    }
    if (art < 68)
    {
        return lauf.knopf_unten() ? lasse_los() : druecke();
    }
    if (art < 75)
    {
        // A quick click, press and release reported together.
        return {"click (press and release at once)", [](Lauf& l)
                {
                    l.knopf(true);
                    l.knopf(false);
                }};
    }
    if (art < 86)
    {
        const TastenName& t =
            TASTEN[std::uniform_int_distribution<std::size_t>(0, std::size(TASTEN) - 1)(zufall)];
        return {std::string("key ") + t.name, [t](Lauf& l)
                {
                    l.taste(t.taste, true);
                    l.taste(t.taste, false);
                }};
    }
    if (art < 88)
    {
        return {"Alt alone", [](Lauf& l)
                {
                    l.alt(true);
                    l.alt(false);
                }};
    }
    if (art < 92)
    {
        const float y = std::uniform_int_distribution<int>(0, 1)(zufall) == 0 ? -1.0f : 1.0f;
        return {"wheel " + std::to_string(static_cast<int>(y)), [y](Lauf& l) { l.rad(y); }};
    }
    if (art < 96)
    {
        const ImVec2 g(static_cast<float>(std::uniform_int_distribution<int>(200, 2000)(zufall)),
                       static_cast<float>(std::uniform_int_distribution<int>(150, 1400)(zufall)));
        return {"window " + punkt_text(g), [g](Lauf& l) { l.groesse(g); }};
    }
    if (art < 98)
    {
        return {"pointer left the window", [](Lauf& l) { l.verlassen(); }};
    }
    const bool fokus = std::uniform_int_distribution<int>(0, 1)(zufall) == 0;
    return {fokus ? "focus back" : "focus lost", [fokus](Lauf& l) { l.fokus(fokus); }};
}

TEST(Ruhe, ZufaelligeEingaben)
{
    const std::uint64_t schritte = einstellung("SUDOKU_RUHE_SCHRITTE", 3000);
    const std::uint64_t seed = einstellung("SUDOKU_RUHE_SEED", std::random_device{}());
    std::mt19937_64 zufall(seed);
    Lauf lauf(ImVec2(800, 700));
    durchlaufen(
        lauf,
        [&](Lauf& l, std::size_t i)
        { return i < schritte ? std::optional(zufaelliger_schritt(zufall, l)) : std::nullopt; },
        "SUDOKU_RUHE_SEED=" + std::to_string(seed) + " SUDOKU_RUHE_SCHRITTE=" + std::to_string(schritte));
}

} // namespace
