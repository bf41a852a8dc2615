#include "view/view.h"

#include "assets/eingebettet.h"
#include "view/menue.h"
#include "view/seitenleisten.h"
#include "view/sudokuzelle.h"

#include <imgui_internal.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace
{

// The menu bar is one line of the text font high, and never lower than this.
constexpr float MENUELEISTE_MIN = 20.0f;

// Room beyond the board in the first window, so that no scroll bar shows.
constexpr float SPIELRAUM = 4.0f;

// The side of a cell of the start game at the start zoom, from the defaults the application
// object starts with.
float start_zellseite()
{
    const auto spiel = SudokuSpielModelview::neu();
    return zellseite(spiel.block_zeilen(), spiel.block_spalten(),
                     SudokuLayoutModelview::neu().symbolgroesse());
}

// The scroll bars of an area of this size for content of that size. ImGui decides them from the
// content of the frame before, and Dear ImGui 1.86 forgets, when it decides the vertical bar after
// the horizontal one, the height that bar takes: the board's last row would lie under the
// horizontal bar with no vertical one to reach it. The board's size is known before it is laid
// out, so its bars are decided here, as ImGui decides them, in the frame that needs them.
ImGuiWindowFlags bildlaufleisten(ImVec2 inhalt, ImVec2 flaeche)
{
    const float leiste = ImGui::GetStyle().ScrollbarSize;
    bool senkrecht = inhalt.y > flaeche.y;
    const bool waagrecht = inhalt.x > flaeche.x - (senkrecht ? leiste : 0.0f);
    senkrecht = senkrecht || (waagrecht && inhalt.y > flaeche.y - leiste);
    return (senkrecht ? ImGuiWindowFlags_AlwaysVerticalScrollbar : 0) |
           (waagrecht ? ImGuiWindowFlags_AlwaysHorizontalScrollbar : 0);
}

} // namespace

ImTextureID icon_laden(Plattform& plattform)
{
    const auto png = programmbild_png();
    int breite = 0;
    int hoehe = 0;
    int kanaele = 0;
    unsigned char* pixel =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &breite, &hoehe, &kanaele, 4);
    if (pixel == nullptr)
    {
        std::abort(); // the picture is part of the program; it always decodes
    }
    const ImTextureID textur = plattform.textur_anlegen("about_icon", breite, hoehe, pixel);
    stbi_image_free(pixel);
    return textur;
}

SudokuView::SudokuView(Plattform& plattform_, Schriften& schriften_)
    : plattform(plattform_), schriften(schriften_)
{
}

SudokuView::~SudokuView()
{
    if (ueber_icon)
    {
        plattform.textur_freigeben(*ueber_icon);
    }
}

ImVec4 SudokuView::klarfarbe()
{
    // RGB(12, 12, 12) at alpha 180, premultiplied and rounded to bytes: (8, 8, 8, 180).
    return {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
}

ImVec2 SudokuView::erste_groesse()
{
    const auto spiel = SudokuSpielModelview::neu();
    const float seite = start_zellseite();
    // The central area: the board with its frame, inside the area's margin.
    const float breite = static_cast<float>(spiel.spalten()) * seite + 2 * LINIENBREITE + 2 * RAND;
    const float hoehe = static_cast<float>(spiel.zeilen()) * seite + 2 * LINIENBREITE + 2 * RAND;
    // A menu bar of the toolkit's standard height, as the first frame will lay it out.
    const float menueleiste =
        std::max(MENUELEISTE_MIN, Schriften::TEXTGROESSE + 2 * ImGuiStyle().FramePadding.y);
    return {PANEL_BREITE + breite + STEUERUNG_ERSTE_BREITE + SPIELRAUM, menueleiste + hoehe + SPIELRAUM};
}

std::array<float, 2> SudokuView::erste_symbolgroessen()
{
    return {SCHRIFTANTEIL * SudokuLayoutModelview::neu().symbolgroesse(), SCHRIFTANTEIL * start_zellseite()};
}

void SudokuView::aktualisiere()
{
    zeigerzonen_.vergessen();
    if (!ueber_icon)
    {
        ueber_icon = icon_laden(plattform);
    }
    if (dunkles_theme)
    {
        ImGui::StyleColorsDark();
    }
    else
    {
        ImGui::StyleColorsLight();
    }

    tastatur.frame_beginnen(ueber_offen, plattform.hat_fokus());

    const ImVec2 anzeige = ImGui::GetIO().DisplaySize;
    constexpr ImGuiWindowFlags FESTE_FLAECHE = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                               ImGuiWindowFlags_NoSavedSettings |
                                               ImGuiWindowFlags_NoBringToFrontOnFocus;

    // Top panel: the menu bar across the full width (and the about dialog while it is open).
    // Each panel is named "Name###id": ImGui's window list (Ctrl+Tab) shows the name, the id
    // alone makes the window's identity.
    const float oben = std::max(MENUELEISTE_MIN, ImGui::GetFrameHeight());
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(anzeige.x, oben));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1)); // exactly one menu bar high
    ImGui::Begin("Menü###menu_bar", nullptr, FESTE_FLAECHE | ImGuiWindowFlags_MenuBar);
    ImGui::PopStyleVar(3);
    menue_leiste(*this, zeigerzonen_);
    // The separator line below the menu bar, over the window's clip rectangle.
    ImDrawList& liste = *ImGui::GetWindowDrawList();
    liste.PushClipRectFullScreen();
    liste.AddRectFilled(ImVec2(0, oben - 1), ImVec2(anzeige.x, oben), ImGui::GetColorU32(ImGuiCol_Separator));
    liste.PopClipRect();
    ImGui::End();
    tastatur.fokus_zurueck(ueber_offen);

    const std::string typ_bezeichnung(bezeichnung(spiel_modelview.spiel_typ()));

    seitenleiste_beginnen("Auswahl###left_panel", Seite::Links, oben);
    tastatur.auswahl_ist(ImGui::GetCurrentWindow()->ID);
    auswahl_panel(schriften, typ_bezeichnung, spiel_modelview, layout_modelview, zeigerzonen_);
    const float links = seitenleiste_ende(zeigerzonen_);

    seitenleiste_beginnen("Steuerung###right_panel", Seite::Rechts, oben);
    tastatur.steuerung_ist(ImGui::GetCurrentWindow()->ID);
    steuerung_panel(schriften, spiel_modelview, status_text, nur_moegliche, zeigerzonen_);
    const float rechts = seitenleiste_ende(zeigerzonen_);

    // Central area: the rest of the window, with a scroll area that always fills it and the
    // board at its top left.
    ImGui::SetNextWindowPos(ImVec2(links, oben));
    ImGui::SetNextWindowSize(
        ImVec2(std::max(0.0f, anzeige.x - links - rechts), std::max(0.0f, anzeige.y - oben)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(RAND, RAND));
    ImGui::Begin("Brett###central_panel", nullptr, FESTE_FLAECHE);
    ImGui::PopStyleVar(3);
    const Brett brett{spiel_modelview, layout_modelview, schriften, zeigerzonen_, nur_moegliche};
    const ImVec2 inhalt = spielfeld_groesse(brett);
    ImGui::SetNextWindowContentSize(inhalt);
    ImGui::BeginChild("board_scroll", ImVec2(0, 0), false,
                      ImGuiWindowFlags_HorizontalScrollbar |
                          bildlaufleisten(inhalt, ImMax(ImGui::GetContentRegionAvail(), ImVec2(4.0f, 4.0f))));
    tastatur.brett_ist(ImGui::GetCurrentWindow()->ID);
    zeichne_spielfeld(brett);
    ImGui::EndChild();
    // Around the scroll area the central area's margin has nothing that follows the pointer.
    const ImRect r = ImGui::GetCurrentWindow()->Rect();
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    zeigerzonen_.leer(r.Min, {r.Max.x, a.y});
    zeigerzonen_.leer({r.Min.x, b.y}, r.Max);
    zeigerzonen_.leer({r.Min.x, a.y}, {a.x, b.y});
    zeigerzonen_.leer({b.x, a.y}, {r.Max.x, b.y});
    ImGui::End();
    plattform.ruhezone_melden(zeigerzonen_.zone());
}
