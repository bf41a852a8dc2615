#include "view/seitenleisten.h"
#include "fassung/imgui_fassung.h"
#include "fassung/uebernommene_regeln.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace
{

constexpr std::array<std::pair<const char*, SpielTyp>, 6> TYP_KNOEPFE = {{
    {"5x9", SpielTyp::Typ5x9},
    {"4x4", SpielTyp::Typ4x4},
    {"3x3", SpielTyp::Typ3x3},
    {"2x3", SpielTyp::Typ2x3},
    {"3x2", SpielTyp::Typ3x2},
    {"2x2", SpielTyp::Typ2x2},
}};

constexpr const char* LOESEN = "Spiel Lösen";
// The toggle keeps one id under both captions: the keyboard focus stays on it when it flips.
constexpr const char* NUR_MOEGLICHE = "Nur Mögliche Anzeigen###nur_moegliche";
constexpr const char* ALLE = "Alle Anzeigen###nur_moegliche";

void ueberschrift(Schriften& schriften, const char* text)
{
    schrift_beginnen(schriften.ueberschrift(), Schriften::UEBERSCHRIFTGROESSE);
    ImGui::TextUnformatted(text);
    ImGui::PopFont();
}

// A button. It looks the same wherever on it the pointer is: while the pointer is on it, it is
// where the pointer may move without a frame.
bool knopf(Zeigerzonen& zonen, const char* text, ImVec2 groesse = ImVec2(0, 0))
{
    const bool gedrueckt = ImGui::Button(text, groesse);
    if (ImGui::IsItemHovered())
    {
        zonen.item(ImGui::GetItemID(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    }
    return gedrueckt;
}

// A button at least as wide as the panel's free width.
bool breiter_knopf(Zeigerzonen& zonen, const char* text)
{
    const float breite = ImGui::GetContentRegionAvail().x;
    const float noetig = ImGui::CalcTextSize(text, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
    return knopf(zonen, text, ImVec2(std::max(breite, noetig), 0));
}

// While the slider is a text field (Ctrl+click), a German decimal comma becomes the decimal point
// before the field sees it, typed or pasted: the field takes '.' only and would drop the ','
// (2,5 would be 25). The clipboard itself keeps its text.
class ZoomMitKomma
{
  public:
    explicit ZoomMitKomma(ImGuiID regler)
    {
        if (!ImGui::TempInputIsActive(regler))
        {
            return;
        }
        for (ImWchar& zeichen : ImGui::GetIO().InputQueueCharacters)
        {
            if (zeichen == ',')
            {
                zeichen = '.';
            }
        }
        einfuegen_.emplace([](std::string& text) { std::replace(text.begin(), text.end(), ',', '.'); });
    }
    ZoomMitKomma(const ZoomMitKomma&) = delete;
    ZoomMitKomma& operator=(const ZoomMitKomma&) = delete;

  private:
    std::optional<ZwischenablageFilter> einfuegen_;
};

} // namespace

void seitenleiste_beginnen(const char* id, Seite seite, float oben)
{
    const ImVec2 anzeige = ImGui::GetIO().DisplaySize;
    const float hoehe = std::max(0.0f, anzeige.y - oben);
    const bool links = seite == Seite::Links;
    ImGui::SetNextWindowPos(ImVec2(links ? 0.0f : anzeige.x, oben), ImGuiCond_Always,
                            ImVec2(links ? 0.0f : 1.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(PANEL_BREITE, hoehe), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(PANEL_MIN_BREITE, hoehe),
                                        ImVec2(std::max(PANEL_MIN_BREITE, anzeige.x), hoehe));
    // The toolkit keeps the width under the window's id; only the inner edge is meant to be
    // dragged, so the corner grip is not painted.
    ImGui::PushStyleColor(ImGuiCol_ResizeGrip, 0);
    ImGui::PushStyleColor(ImGuiCol_ResizeGripHovered, 0);
    ImGui::PushStyleColor(ImGuiCol_ResizeGripActive, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f); // the separator line towards the board
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
    // A press on the outer edge or its bottom corner, at the window's own edge, is let go at once.
    // ImGui would take it for a resize that pulls the panel out past the window's edge; anchored
    // there anew each frame, the panel would grow by the pointer's offset in every frame for as
    // long as the button is held.
    ImGuiWindow* fenster = ImGui::GetCurrentWindow();
    const ImGuiID aktiv = ImGui::GetActiveID();
    if (aktiv != 0 &&
        (aktiv == ImGui::GetWindowResizeBorderID(fenster, links ? ImGuiDir_Left : ImGuiDir_Right) ||
         aktiv == ImGui::GetWindowResizeCornerID(fenster, links ? 1 : 0)))
    {
        ImGui::ClearActiveID();
    }
}

float seitenleiste_ende(Zeigerzonen& zonen)
{
    // Around its widgets the panel has nothing that follows the pointer: below the last one, and
    // in the margins left and right of them, except in the two bottom corners, where ImGui keeps
    // its grips for resizing: a guess a little larger than ImGui's (1.35 font sizes drawn, three
    // quarters of that under the pointer).
    const ImGuiWindow& fenster = *ImGui::GetCurrentWindow();
    const ImRect r = fenster.Rect();
    // Repeated from Dear ImGui (fassung/uebernommene_regeln.h): UpdateWindowManualResize.
    const float griff = 2.0f * ImGui::GetFontSize();
    const ImVec2 widgets_min = fenster.DC.CursorStartPos;
    const ImVec2 widgets_max = fenster.DC.CursorMaxPos;
    zonen.leer({r.Min.x, widgets_max.y}, {r.Max.x, r.Max.y - griff});
    zonen.leer({r.Min.x + griff, widgets_max.y}, {r.Max.x - griff, r.Max.y});
    zonen.leer(r.Min, {widgets_min.x, r.Max.y - griff});
    zonen.leer({widgets_max.x, r.Min.y}, {r.Max.x, r.Max.y - griff});
    const float breite = ImGui::GetWindowWidth();
    ImGui::End();
    return breite;
}

void auswahl_panel(Schriften& schriften, std::string_view typ_bezeichnung, SudokuSpielModelview& spiel,
                   SudokuLayoutModelview& layout, Zeigerzonen& zonen)
{
    ueberschrift(schriften, "Auswahl");
    ImGui::TextUnformatted(typ_bezeichnung.data(), typ_bezeichnung.data() + typ_bezeichnung.size());
    ImGui::Separator();
    for (const auto& [text, typ] : TYP_KNOEPFE)
    {
        if (knopf(zonen, text))
        {
            spiel.neues_spiel(typ);
        }
    }
    // The slider edits a local copy, which is written back every frame, moved or not.
    double zoom = layout.zoom();
    {
        const ZoomMitKomma komma(ImGui::GetID("Zoom"));
        ImGui::SliderScalar("Zoom", ImGuiDataType_Double, &zoom, &ZOOM_MIN, &ZOOM_MAX, "%.2f",
                            ImGuiSliderFlags_AlwaysClamp);
    }
    layout.set_zoom(zoom);
}

void steuerung_panel(Schriften& schriften, SudokuSpielModelview& spiel, const std::string& status_text,
                     bool& nur_moegliche, Zeigerzonen& zonen)
{
    ueberschrift(schriften, "Steuerung");
    ImGui::TextUnformatted(status_text.c_str());
    ImGui::Separator();
    if (breiter_knopf(zonen, LOESEN))
    {
        spiel.loesen();
    }
    ImGui::Separator();
    // The caption follows the flag as it was before the click.
    if (breiter_knopf(zonen, nur_moegliche ? ALLE : NUR_MOEGLICHE))
    {
        nur_moegliche = !nur_moegliche;
    }
    ImGui::Separator();
}

float steuerung_mindestbreite()
{
    const ImGuiStyle& stil = ImGui::GetStyle();
    float breite = 0;
    for (const char* text : {LOESEN, NUR_MOEGLICHE, ALLE})
    {
        breite = std::max(breite, ImGui::CalcTextSize(text, nullptr, true).x);
    }
    return breite + stil.FramePadding.x * 2 + stil.WindowPadding.x * 2;
}
