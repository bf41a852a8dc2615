// A long random game through the real view and the fake platform: clicks on symbol squares
// and filled cells, the type buttons, "Spiel Lösen", the candidate toggle, the zoom slider, the
// mouse wheel, and saving and loading through the file menu with scripted dialog answers, on
// every type. After every step the game is checked against the rules of the playing field,
// against a playing field kept beside it that gets the same commands, and against what the
// board painted.
//
// Settings (environment): SUDOKU_DAUERLAUF_FRAMES (default 20000) frames to run at least,
// SUDOKU_DAUERLAUF_SEED the seed (default: a fresh one). Every failure names the seed; the
// same seed and frame count replay the same run.
//
// Sections: settings and helpers, the plain candidate rule, reading the painted board, the
// run.
#include "kandidaten_regel.h"
#include "kopflos.h"

#include "fassung/imgui_fassung.h"
#include "temp_ordner.h"

#include "modelview/spielstand.h"
#include "view/menue.h"
#include "view/seitenleisten.h"
#include "view/sudokuzelle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// ---- settings and helpers ------------------------------------------------------------------

std::uint64_t einstellung(const char* name, std::uint64_t vorgabe)
{
    const char* wert = std::getenv(name);
    if (wert == nullptr || *wert == '\0')
    {
        return vorgabe;
    }
    return std::strtoull(wert, nullptr, 10);
}

using Werte = std::vector<std::vector<std::uint32_t>>;

struct Gespeichert
{
    SpielTyp typ{};
    Werte werte;
    std::string text;
};

constexpr std::array<SpielTyp, 6> ALLE_TYPEN = {SpielTyp::Typ2x2, SpielTyp::Typ3x2, SpielTyp::Typ2x3,
                                                SpielTyp::Typ3x3, SpielTyp::Typ4x4, SpielTyp::Typ5x9};

// The first lines of a long report; one broken rule tends to show in many cells.
std::string gekuerzt(const std::string& bericht)
{
    std::size_t ende = 0;
    for (int zeile = 0; zeile < 12 && ende != std::string::npos; ++zeile)
    {
        ende = bericht.find('\n', ende == 0 ? 0 : ende + 1);
    }
    return ende == std::string::npos ? bericht : bericht.substr(0, ende + 1) + "...\n";
}

// ---- the plain candidate rule --------------------------------------------------------------

// The sets themselves come from kandidaten_nach_regel (tests/gemeinsam/kandidaten_regel.h).

// What the last step did to the candidates, and so what must hold of them now.
enum class Zuletzt
{
    Leerung,   // a clearing or a new board: every set is the plain rule's
    Laden,     // a load: as after a clearing, except filled cells entered after the last empty one
    Eintraege, // entries since: empty cells as the rule says, filled cells a subset
};

// ---- reading the painted board -------------------------------------------------------------

struct Glyphe
{
    char32_t zeichen = 0;
    float schriftgroesse = 0; // pixel size of the font it comes from
    ImVec2 min;
    ImVec2 max;
};

std::vector<Glyphe> glyphen(const ImGuiWindow* fenster)
{
    std::vector<Glyphe> gefunden;
    for (const GemalteGlyphe& g : Kopflos::glyphen(fenster))
    {
        gefunden.push_back({static_cast<char32_t>(g.glyph->Codepoint), g.pixel, g.min, g.max});
    }
    return gefunden;
}

// Where the board lies on the screen in the current frame.
struct Geometrie
{
    ImVec2 ursprung; // top-left corner of cell (0, 0), scrolled
    float seite = 0; // side of a cell
    float u = 0;     // side of a small square
    ImRect sichtbar; // the board window's inner clip rectangle
    std::uint32_t n = 0, m = 0, zeilen = 0, spalten = 0;

    ImRect zelle(std::uint32_t r, std::uint32_t c) const
    {
        const ImVec2 a{ursprung.x + seite * static_cast<float>(c),
                       ursprung.y + seite * static_cast<float>(r)};
        return {a, {a.x + seite, a.y + seite}};
    }
    bool ganz_sichtbar(std::uint32_t r, std::uint32_t c) const
    {
        const ImRect z = zelle(r, c);
        return z.Min.x >= sichtbar.Min.x - 0.01f && z.Min.y >= sichtbar.Min.y - 0.01f &&
               z.Max.x <= sichtbar.Max.x + 0.01f && z.Max.y <= sichtbar.Max.y + 0.01f;
    }
};

Geometrie geometrie(const SudokuView& view)
{
    const ImGuiWindow* brett = Kopflos::brett_fenster();
    Geometrie g;
    g.n = view.spiel_modelview.block_zeilen();
    g.m = view.spiel_modelview.block_spalten();
    g.zeilen = view.spiel_modelview.zeilen();
    g.spalten = view.spiel_modelview.spalten();
    g.u = view.layout_modelview.symbolgroesse();
    g.seite = static_cast<float>(std::max(g.n, g.m)) * g.u;
    g.ursprung = {brett->Pos.x + LINIENBREITE - brett->Scroll.x,
                  brett->Pos.y + LINIENBREITE - brett->Scroll.y};
    g.sichtbar = brett->InnerClipRect;
    return g;
}

// A symbol font is rasterised at or just above the size it is shown at.
bool passende_groesse(float schriftgroesse, float quadratseite)
{
    const float soll = 0.8f * quadratseite;
    return schriftgroesse >= soll - 0.02f && schriftgroesse < soll + 1.0f;
}

// Compares every wholly visible cell with the modelview: a filled cell shows exactly its
// symbol, large; an empty one the small symbols of its squares (only its candidates while
// nur_moegliche is set), each in its own square. Returns what differs, or nothing.
std::string brett_vergleichen(const SudokuView& view)
{
    const Geometrie g = geometrie(view);
    const auto& spiel = view.spiel_modelview;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<Glyphe>> je_zelle;
    for (const Glyphe& gl : glyphen(Kopflos::brett_fenster()))
    {
        const ImVec2 mitte{(gl.min.x + gl.max.x) / 2, (gl.min.y + gl.max.y) / 2};
        const float fx = std::floor((mitte.x - g.ursprung.x) / g.seite);
        const float fy = std::floor((mitte.y - g.ursprung.y) / g.seite);
        if (fx < 0 || fy < 0 || fx >= static_cast<float>(g.spalten) || fy >= static_cast<float>(g.zeilen))
        {
            return "a glyph outside the board's cells";
        }
        je_zelle[{static_cast<std::uint32_t>(fy), static_cast<std::uint32_t>(fx)}].push_back(gl);
    }

    std::ostringstream fehler;
    for (std::uint32_t r = 0; r < g.zeilen; ++r)
    {
        for (std::uint32_t c = 0; c < g.spalten; ++c)
        {
            if (!g.ganz_sichtbar(r, c))
            {
                continue;
            }
            const ImRect zelle = g.zelle(r, c);
            const std::vector<Glyphe>& gezeigt = je_zelle[{r, c}];
            const std::uint32_t wert = spiel.wert(r, c);
            if (wert >= SYMBOLE.size())
            {
                fehler << "cell (" << r << "," << c << ") holds " << wert << ", which has no symbol\n";
                continue;
            }
            if (wert != 0)
            {
                const bool richtig = gezeigt.size() == 1 && gezeigt[0].zeichen == char32_t(SYMBOLE[wert]) &&
                                     passende_groesse(gezeigt[0].schriftgroesse, g.seite);
                if (!richtig)
                {
                    fehler << "cell (" << r << "," << c << ") holds " << wert << " but shows "
                           << gezeigt.size() << " glyph(s)" << (gezeigt.empty() ? "" : ", the first '")
                           << (gezeigt.empty() ? ""
                                               : std::string(1, static_cast<char>(gezeigt[0].zeichen)) + "'")
                           << "\n";
                }
                continue;
            }
            const std::uint32_t kandidaten = spiel.kandidaten(r, c);
            std::vector<std::uint32_t> erwartet;
            for (std::uint32_t j = 0; j < g.n * g.m; ++j)
            {
                if (!view.nur_moegliche || ((kandidaten >> j) & 1u) != 0)
                {
                    erwartet.push_back(j);
                }
            }
            std::vector<std::uint32_t> gesehen;
            for (const Glyphe& gl : gezeigt)
            {
                const ImVec2 mitte{(gl.min.x + gl.max.x) / 2, (gl.min.y + gl.max.y) / 2};
                const auto jx = static_cast<std::uint32_t>((mitte.x - zelle.Min.x) / g.u);
                const auto jy = static_cast<std::uint32_t>((mitte.y - zelle.Min.y) / g.u);
                const std::uint32_t j = g.m * jy + jx;
                if (jx >= g.m || jy >= g.n || gl.zeichen != char32_t(SYMBOLE[j + 1]) ||
                    !passende_groesse(gl.schriftgroesse, g.u))
                {
                    fehler << "empty cell (" << r << "," << c << ") shows '" << static_cast<char>(gl.zeichen)
                           << "' at square " << jx << "," << jy << " in a font of " << gl.schriftgroesse
                           << " px\n";
                    continue;
                }
                gesehen.push_back(j);
            }
            std::sort(gesehen.begin(), gesehen.end());
            if (gesehen != erwartet)
            {
                fehler << "empty cell (" << r << "," << c << ") shows " << gesehen.size() << " symbols, "
                       << erwartet.size() << " expected (candidates 0x" << std::hex << kandidaten << std::dec
                       << ")\n";
            }
        }
    }
    return fehler.str();
}

// ---- the run -------------------------------------------------------------------------------

class Dauerlauf
{
  public:
    Dauerlauf(std::uint64_t seed, const fs::path& ordner)
        : zufall_(seed), ordner_(ordner),
          schatten_(SudokuSpielfeld::neu(SudokuSpielDefinition::fuer_typ(SpielTyp::Typ3x3)))
    {
        k_.frame();
        orte_finden();
    }

    // One step, a random one unless a type button is named; returns what went wrong, or
    // nothing.
    std::string schritt(std::optional<SpielTyp> typ = std::nullopt)
    {
        ++schritte;
        zuletzt_ = Zuletzt::Eintraege;
        const int wahl = typ ? -1 : zahl(0, 99);
        if (typ)
        {
            typ_knopf(*typ);
        }
        else if (wahl < 58)
        {
            brett_klick();
        }
        else if (wahl < 66)
        {
            rad();
        }
        else if (wahl < 70)
        {
            typ_knopf(ALLE_TYPEN[static_cast<std::size_t>(zahl(0, 5))]);
        }
        else if (wahl < 75)
        {
            loesen();
        }
        else if (wahl < 81)
        {
            umschalten();
        }
        else if (wahl < 84)
        {
            zoomen();
        }
        else if (wahl < 93)
        {
            speichern();
        }
        else
        {
            laden();
        }
        if (!fehler_.empty())
        {
            return fehler_;
        }
        // A frame with the state the step left, then everything is compared.
        k_.frame();
        return pruefen();
    }

    bool alle_typen_gespielt() const
    {
        return std::all_of(gespielt_.begin(), gespielt_.end(), [](bool b) { return b; });
    }

    // Whether every button, the slider and both menu items were found on the screen.
    bool orte_gefunden() const
    {
        const auto da = [](ImVec2 p) { return p.x >= 0 && p.y >= 0; };
        return std::all_of(typ_knoepfe_.begin(), typ_knoepfe_.end(),
                           [&](const auto& t) { return da(t.second); }) &&
               typ_knoepfe_.size() == ALLE_TYPEN.size() && da(loesen_) && da(umschalter_) && da(datei_) &&
               da(oeffnen_) && da(speichern_) && zoom_.GetWidth() > 0;
    }

    const std::string& verlauf() const { return verlauf_; }

    // Figures for the report.
    std::uint64_t schritte = 0, eintraege = 0, leerungen = 0, loesungen = 0, gespeichert = 0, geladen = 0,
                  abgelehnt = 0, zooms = 0;

  private:
    void typ_knopf(SpielTyp typ)
    {
        protokoll("type button " + std::string(bezeichnung(typ)));
        k_.klick(typ_knoepfe_.at(typ));
        schatten_.neu_beginnen(SudokuSpielDefinition::fuer_typ(typ));
        zuletzt_ = Zuletzt::Leerung;
        gespielt_[static_cast<std::size_t>(typ)] = true;
    }

    int zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall_); }
    float gleit(float von, float bis) { return std::uniform_real_distribution<float>(von, bis)(zufall_); }

    void protokoll(const std::string& was)
    {
        verlauf_ += "  " + std::to_string(schritte) + ": " + was + "\n";
        // Only the recent past is of use in a report.
        if (verlauf_.size() > 4000)
        {
            verlauf_.erase(0, verlauf_.find('\n', verlauf_.size() - 3000) + 1);
        }
    }

    // Where the panel buttons, the slider and the file menu are; they stay put for the run.
    void orte_finden()
    {
        for (const SpielTyp typ : ALLE_TYPEN)
        {
            const auto ort = k_.suche("left_panel", std::string(bezeichnung(typ)).c_str());
            typ_knoepfe_[typ] = ort ? ort->GetCenter() : ImVec2(-1, -1);
        }
        loesen_ = k_.suche("right_panel", "Spiel Lösen").value_or(ImRect()).GetCenter();
        umschalter_ = k_.suche("right_panel", UMSCHALTER).value_or(ImRect()).GetCenter();
        ImGuiWindow* links = Kopflos::fenster("left_panel");
        zoom_ = k_.suche(links, links->GetID("Zoom"), links->Rect()).value_or(ImRect());

        ImGuiWindow* leiste = Kopflos::fenster("menu_bar");
        const ImGuiID menueleiste = ImHashStr(MENUELEISTEN_ID, 0, leiste->ID);
        datei_ =
            k_.treffer(leiste, ImHashStr("Datei", 0, menueleiste), leiste->Rect()).value_or(ImVec2(-1, -1));
        k_.klick(datei_);
        ImGuiWindow* popup = Kopflos::fenster(ERSTES_MENUE_FENSTER);
        if (popup != nullptr && popup->Active)
        {
            oeffnen_ =
                k_.treffer(popup, popup->GetID("Datei öffnen…"), popup->Rect()).value_or(ImVec2(-1, -1));
            speichern_ =
                k_.treffer(popup, popup->GetID("Speichern unter…"), popup->Rect()).value_or(ImVec2(-1, -1));
        }
        k_.klick(datei_); // closes the menu again
        k_.zeiger({1, 999});
    }

    // A click on a wholly visible cell: on a square of an empty cell (mostly one of its
    // candidates), in its unused strip, or anywhere on a filled cell.
    void brett_klick()
    {
        const Geometrie g = geometrie(*k_.view);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sichtbar;
        for (std::uint32_t r = 0; r < g.zeilen; ++r)
        {
            for (std::uint32_t c = 0; c < g.spalten; ++c)
            {
                if (g.ganz_sichtbar(r, c))
                {
                    sichtbar.emplace_back(r, c);
                }
            }
        }
        if (sichtbar.empty())
        {
            rad();
            return;
        }
        const auto [r, c] =
            sichtbar[static_cast<std::size_t>(zahl(0, static_cast<int>(sichtbar.size()) - 1))];
        const ImRect zelle = g.zelle(r, c);
        const SpielfeldZelle& vorher = schatten_.zellen[r][c];
        const std::uint32_t seite = std::max(g.n, g.m);
        std::uint32_t jx = static_cast<std::uint32_t>(zahl(0, static_cast<int>(seite) - 1));
        std::uint32_t jy = static_cast<std::uint32_t>(zahl(0, static_cast<int>(seite) - 1));
        if (vorher.wert == 0 && vorher.kandidaten != 0 && zahl(0, 9) < 7)
        {
            // Mostly a symbol that is still possible, so boards fill up and solving has work.
            std::vector<std::uint32_t> moeglich;
            for (std::uint32_t j = 0; j < g.n * g.m; ++j)
            {
                if ((vorher.kandidaten >> j) & 1u)
                {
                    moeglich.push_back(j);
                }
            }
            const std::uint32_t j =
                moeglich[static_cast<std::size_t>(zahl(0, static_cast<int>(moeglich.size()) - 1))];
            jx = j % g.m;
            jy = j / g.m;
        }
        const ImVec2 punkt{zelle.Min.x + g.u * (static_cast<float>(jx) + 0.5f + gleit(-0.35f, 0.35f)),
                           zelle.Min.y + g.u * (static_cast<float>(jy) + 0.5f + gleit(-0.35f, 0.35f))};

        // What the click must do, worked out before it.
        std::uint32_t neu = vorher.wert;
        bool wirkt = true;
        if (vorher.wert != 0)
        {
            neu = 0; // a filled cell empties
        }
        else if (jx < g.m && jy < g.n)
        {
            const std::uint32_t j = g.m * jy + jx;
            const bool gezeigt = !k_.view->nur_moegliche || ((vorher.kandidaten >> j) & 1u) != 0;
            neu = gezeigt ? j + 1 : 0; // a blank square sends 0
        }
        else
        {
            wirkt = false; // the unused strip of "2x3" or "3x2"
        }
        protokoll("click at cell (" + std::to_string(r) + "," + std::to_string(c) + ") square " +
                  std::to_string(jx) + "," + std::to_string(jy) + ": " + std::to_string(vorher.wert) +
                  " -> " + (wirkt ? std::to_string(neu) : "nothing"));
        k_.klick(punkt);
        if (!wirkt)
        {
            return;
        }
        schatten_.setze_wert(r, c, neu);
        if (neu == 0)
        {
            zuletzt_ = Zuletzt::Leerung;
            ++leerungen;
        }
        else
        {
            ++eintraege;
        }
    }

    // The mouse wheel over the board, up or down, left or right.
    void rad()
    {
        const Geometrie g = geometrie(*k_.view);
        ImGuiIO& io = ImGui::GetIO();
        const float x = gleit(g.sichtbar.Min.x + 5, g.sichtbar.Max.x - 5);
        const float y = gleit(g.sichtbar.Min.y + 5, g.sichtbar.Max.y - 5);
        melde_zeiger(io, {x, y});
        const float drehung = static_cast<float>(zahl(1, 6)) * (zahl(0, 1) ? 1.0f : -1.0f);
        if (zahl(0, 1) != 0)
        {
            melde_rad(io, 0.0f, drehung);
        }
        else
        {
            melde_rad(io, drehung, 0.0f);
        }
        protokoll("wheel " + std::to_string(drehung));
        k_.frame();
    }

    void loesen()
    {
        protokoll("Spiel Lösen");
        const Werte vorher = schatten_.werte();
        k_.klick(loesen_);
        while (schatten_.loese_schritt())
        {
        }
        ++loesungen;
        // Solving only fills empty cells.
        const Werte nachher = k_.view->spiel_modelview.spielstand().spiel_feld;
        for (std::size_t r = 0; r < vorher.size(); ++r)
        {
            for (std::size_t c = 0; c < vorher[r].size(); ++c)
            {
                if (vorher[r][c] != 0 && nachher[r][c] != vorher[r][c])
                {
                    fehler_ = "solving changed the filled cell (" + std::to_string(r) + "," +
                              std::to_string(c) + ")";
                }
            }
        }
    }

    void umschalten()
    {
        const bool vorher = k_.view->nur_moegliche;
        protokoll(vorher ? "Alle Anzeigen" : "Nur Mögliche Anzeigen");
        k_.klick(umschalter_);
        if (k_.view->nur_moegliche == vorher)
        {
            fehler_ = "the toggle did not switch the display";
        }
    }

    // Drags the slider to a random place, now and then beyond either end.
    void zoomen()
    {
        ImGuiIO& io = ImGui::GetIO();
        const float y = zoom_.GetCenter().y;
        const float ziel = gleit(zoom_.Min.x - 40, zoom_.Max.x + 40);
        protokoll("zoom slider to x " + std::to_string(ziel));
        k_.zeiger({gleit(zoom_.Min.x + 2, zoom_.Max.x - 2), y});
        melde_knopf(io, 0, true);
        k_.frame();
        k_.zeiger({ziel, y});
        melde_knopf(io, 0, false);
        k_.frame();
        ++zooms;
    }

    void menue(ImVec2 eintrag)
    {
        k_.klick(datei_);
        k_.klick(eintrag);
        k_.frame(); // a dialog opens after the frame that follows
    }

    // "Speichern unter…" with a name chosen at random: new, the name of an earlier file, or one
    // whose ".pzlx" twin exists; an existing ".pzlx" file is replaced only after a yes, and a
    // no brings the dialog back, cancelled here.
    void speichern()
    {
        const std::string name = "spiel-" + std::to_string(zahl(0, 40));
        const int art = zahl(0, 9);
        fs::path gewaehlt = ordner_ / (name + ".pzlx");
        if (art < 2)
        {
            gewaehlt = ordner_ / name;
        }
        else if (art < 3)
        {
            gewaehlt = ordner_ / (name + ".txt");
        }
        const fs::path ziel = ordner_ / (name + ".pzlx");
        const bool ja = zahl(0, 3) != 0;
        const bool abbrechen = zahl(0, 19) == 0;
        const bool frage = fs::exists(ziel); // asked by the program, whichever name was typed
        const std::string alt = fs::exists(ziel) ? datei_lesen(ziel) : std::string();
        protokoll("save as " + gewaehlt.filename().string() + (abbrechen ? " (cancelled)" : "") +
                  (frage ? (ja ? " (replace: yes)" : " (replace: no)") : ""));

        k_.plattform.ja_antwort = ja;
        k_.plattform.speichern_antworten.push_back(abbrechen ? std::nullopt : std::optional(gewaehlt));
        const std::size_t fragen_vorher = k_.plattform.fragen.size();
        menue(speichern_);
        if (!k_.plattform.speichern_antworten.empty())
        {
            fehler_ = "the save dialog was not shown";
            return;
        }
        const bool gefragt = k_.plattform.fragen.size() > fragen_vorher;
        if (gefragt != (frage && !abbrechen))
        {
            fehler_ = "asked about replacing " + ziel.filename().string() + ": " + (gefragt ? "yes" : "no");
            return;
        }
        if (abbrechen || (frage && !ja))
        {
            if ((fs::exists(ziel) ? datei_lesen(ziel) : std::string()) != alt)
            {
                fehler_ = "a save that did not happen changed " + ziel.filename().string();
            }
            return;
        }
        const auto& spiel = k_.view->spiel_modelview;
        const std::string text = datei_lesen(ziel);
        if (text != spielstand_text(spiel.spielstand()))
        {
            fehler_ = "the file " + ziel.filename().string() + " does not hold the game";
            return;
        }
        // The file, loaded on its own, gives the same board back.
        auto probe = SudokuSpielModelview::neu();
        const Ergebnis<std::string> ergebnis = probe.laden(text);
        if (!ergebnis.erfolg() || probe.spiel_typ() != spiel.spiel_typ() ||
            probe.spielstand().spiel_feld != spiel.spielstand().spiel_feld)
        {
            fehler_ = "the saved file does not load back to the same board: " + ergebnis.text();
            return;
        }
        dateien_[ziel] = {spiel.spiel_typ(), schatten_.werte(), text};
        ++gespeichert;
    }

    // "Datei öffnen…" on an earlier save file, or on a file that is no save file at all.
    void laden()
    {
        if (dateien_.empty() || zahl(0, 9) == 0)
        {
            const fs::path kaputt = ordner_ / "kaputt.pzlx";
            const std::string inhalte[] = {
                "", "{", "\xFF\xFE", R"({"version":"1.0.0","spiel_type":"3x3"})",
                R"({"version":"1.0.0","spiel_type":"2x2","spiel_feld":[[5,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})"};
            std::ofstream(kaputt, std::ios::binary) << inhalte[zahl(0, 4)];
            protokoll("open a file that is no save file");
            k_.plattform.oeffnen_antworten.push_back(kaputt);
            menue(oeffnen_);
            ++abgelehnt; // the checks after the step show the game unchanged
            return;
        }
        auto it = dateien_.begin();
        std::advance(it, zahl(0, static_cast<int>(dateien_.size()) - 1));
        const auto& [pfad, stand] = *it;
        protokoll("open " + pfad.filename().string() + " (" + std::string(bezeichnung(stand.typ)) + ")");
        k_.plattform.oeffnen_antworten.push_back(pfad);
        menue(oeffnen_);
        if (datei_lesen(pfad) != stand.text)
        {
            fehler_ = "opening changed the file";
            return;
        }
        schatten_.neu_beginnen(SudokuSpielDefinition::fuer_typ(stand.typ));
        for (std::uint32_t r = 0; r < stand.werte.size(); ++r)
        {
            for (std::uint32_t c = 0; c < stand.werte[r].size(); ++c)
            {
                schatten_.setze_wert(r, c, stand.werte[r][c]);
            }
        }
        zuletzt_ = Zuletzt::Laden;
        gespielt_[static_cast<std::size_t>(stand.typ)] = true;
        ++geladen;
    }

    // Everything that must hold after every step.
    std::string pruefen()
    {
        const auto& spiel = k_.view->spiel_modelview;
        const SudokuSpielDefinition& definition = schatten_.definition;
        if (spiel.spiel_typ() != definition.spiel_typ || spiel.zeilen() != definition.zeilen ||
            spiel.spalten() != definition.spalten)
        {
            return "the game is a " + std::string(bezeichnung(spiel.spiel_typ())) + ", expected a " +
                   std::string(bezeichnung(definition.spiel_typ));
        }
        const double zoom = k_.view->layout_modelview.zoom();
        if (zoom < ZOOM_MIN || zoom > ZOOM_MAX)
        {
            return "zoom " + std::to_string(zoom) + " outside the slider's range";
        }

        const std::uint32_t n = definition.block_zeilen * definition.block_spalten;
        Werte werte(definition.zeilen, std::vector<std::uint32_t>(definition.spalten));
        for (std::uint32_t r = 0; r < definition.zeilen; ++r)
        {
            for (std::uint32_t c = 0; c < definition.spalten; ++c)
            {
                werte[r][c] = spiel.wert(r, c);
            }
        }
        // The last empty cell in row-major order: loading enters the cells after it without a
        // clearing behind them.
        std::size_t letzte_leere = 0;
        for (std::size_t i = 0; i < std::size_t{definition.zeilen} * definition.spalten; ++i)
        {
            if (werte[i / definition.spalten][i % definition.spalten] == 0)
            {
                letzte_leere = i + 1;
            }
        }
        const Werte regel = kandidaten_nach_regel(definition, werte);
        std::ostringstream fehler;
        for (std::uint32_t r = 0; r < definition.zeilen; ++r)
        {
            for (std::uint32_t c = 0; c < definition.spalten; ++c)
            {
                const std::uint32_t wert = werte[r][c];
                const std::uint32_t menge = spiel.kandidaten(r, c);
                const auto zelle = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
                if (wert > n)
                {
                    fehler << "cell " << zelle << " holds " << wert << ", above " << n << "\n";
                }
                if ((menge & ~definition.alle_kandidaten) != 0)
                {
                    fehler << "cell " << zelle << " has candidates beyond the type's symbols\n";
                }
                if (wert != schatten_.zellen[r][c].wert || menge != schatten_.zellen[r][c].kandidaten)
                {
                    fehler << "cell " << zelle << " is " << wert << "/0x" << std::hex << menge
                           << ", the same commands on a playing field give " << schatten_.zellen[r][c].wert
                           << "/0x" << schatten_.zellen[r][c].kandidaten << std::dec << "\n";
                }
                bool stimmt = true;
                switch (zuletzt_)
                {
                case Zuletzt::Leerung:
                    stimmt = menge == regel[r][c];
                    break;
                case Zuletzt::Laden:
                    stimmt = (wert != 0 && std::size_t{r} * definition.spalten + c >= letzte_leere)
                                 ? menge == 0
                                 : menge == regel[r][c];
                    break;
                case Zuletzt::Eintraege:
                    stimmt = wert == 0 ? menge == regel[r][c] : (menge & ~regel[r][c]) == 0;
                    break;
                }
                if (!stimmt)
                {
                    fehler << "cell " << zelle << " (value " << wert << ") has candidates 0x" << std::hex
                           << menge << ", the rule gives 0x" << regel[r][c] << std::dec << "\n";
                }
            }
        }
        fehler << brett_vergleichen(*k_.view);
        return gekuerzt(fehler.str());
    }

    Kopflos k_;
    std::mt19937_64 zufall_;
    fs::path ordner_;
    SudokuSpielfeld schatten_; // the same commands, applied straight to a playing field
    Zuletzt zuletzt_ = Zuletzt::Leerung;
    std::string fehler_;
    std::string verlauf_;
    std::array<bool, 6> gespielt_{};
    std::map<fs::path, Gespeichert> dateien_;

    std::map<SpielTyp, ImVec2> typ_knoepfe_;
    ImVec2 loesen_, umschalter_, datei_, oeffnen_, speichern_;
    ImRect zoom_;
};

TEST(Dauerlauf, ZufaelligesSpielAufJedemTyp)
{
    const std::uint64_t frames = einstellung("SUDOKU_DAUERLAUF_FRAMES", 20000);
    const std::uint64_t seed = einstellung("SUDOKU_DAUERLAUF_SEED", std::random_device{}());
    SCOPED_TRACE("SUDOKU_DAUERLAUF_SEED=" + std::to_string(seed) +
                 " SUDOKU_DAUERLAUF_FRAMES=" + std::to_string(frames));

    // The save files go when the run ends, also when a check stops it early.
    const TempOrdner ordner;

    {
        Dauerlauf lauf(seed, ordner.pfad());
        ASSERT_TRUE(lauf.orte_gefunden());
        // Types come in shuffled rounds, so that every one is played however short the run.
        std::mt19937_64 runden(seed ^ 0x5eed);
        std::vector<SpielTyp> reihe;
        while (static_cast<std::uint64_t>(ImGui::GetFrameCount()) < frames || !lauf.alle_typen_gespielt())
        {
            if (reihe.empty())
            {
                reihe.assign(ALLE_TYPEN.begin(), ALLE_TYPEN.end());
                std::shuffle(reihe.begin(), reihe.end(), runden);
            }
            const SpielTyp typ = reihe.back();
            reihe.pop_back();
            const auto laenge = std::uniform_int_distribution<int>(20, 80)(runden);
            for (int i = 0; i <= laenge; ++i)
            {
                const std::string fehler = lauf.schritt(i == 0 ? std::optional(typ) : std::nullopt);
                ASSERT_EQ(fehler, "") << "after step " << lauf.schritte << ", recent steps:\n"
                                      << lauf.verlauf();
            }
        }
        std::printf(
            "soak: seed %llu, %d frames, %llu steps: %llu entries, %llu clearings, %llu solves, "
            "%llu zooms, %llu files saved, %llu loaded, %llu refused\n",
            static_cast<unsigned long long>(seed), ImGui::GetFrameCount(),
            static_cast<unsigned long long>(lauf.schritte), static_cast<unsigned long long>(lauf.eintraege),
            static_cast<unsigned long long>(lauf.leerungen), static_cast<unsigned long long>(lauf.loesungen),
            static_cast<unsigned long long>(lauf.zooms), static_cast<unsigned long long>(lauf.gespeichert),
            static_cast<unsigned long long>(lauf.geladen), static_cast<unsigned long long>(lauf.abgelehnt));
    }
}

} // namespace
