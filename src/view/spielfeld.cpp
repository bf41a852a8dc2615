#include "view/sudokuzelle.h"

#include <imgui_internal.h>

#include <algorithm>

namespace
{

// A band LINIENBREITE wide from the rectangle's edge inwards.
void umriss_innen(ImDrawList& liste, ImVec2 min, ImVec2 max, ImU32 farbe)
{
    const float d = LINIENBREITE;
    liste.AddRectFilled(min, {max.x, min.y + d}, farbe);
    liste.AddRectFilled({min.x, max.y - d}, max, farbe);
    liste.AddRectFilled({min.x, min.y + d}, {min.x + d, max.y - d}, farbe);
    liste.AddRectFilled({max.x - d, min.y + d}, {max.x, max.y - d}, farbe);
}

} // namespace

ImU32 fokusfarbe()
{
    return ImGui::GetColorU32(ImGuiCol_NavHighlight) | IM_COL32_A_MASK;
}

float zellseite(std::uint32_t block_zeilen, std::uint32_t block_spalten, float symbolgroesse)
{
    return static_cast<float>(std::max(block_zeilen, block_spalten)) * symbolgroesse;
}

Malen Malen::fuer(const Brett& brett)
{
    Malen malen{brett, 0, 0, 0, 0, {}, {}, 0, false};
    malen.block_zeilen = brett.spiel.block_zeilen();
    malen.block_spalten = brett.spiel.block_spalten();
    const float u = brett.layout.symbolgroesse();
    malen.zellseite = ::zellseite(malen.block_zeilen, malen.block_spalten, u);
    malen.hintergrund = brett.layout.hintergrundfarbe().gepackt();
    malen.klein = Pinsel::fuer(brett.layout, brett.schriften, u);
    malen.gross = Pinsel::fuer(brett.layout, brett.schriften, malen.zellseite);
    // A square painted in the cell's own opaque colour over the cell's fill changes no pixel.
    for (Pinsel* pinsel : {&malen.klein, &malen.gross})
    {
        pinsel->fuellung_der_zelle =
            pinsel->fuellung == malen.hintergrund && (malen.hintergrund & IM_COL32_A_MASK) == IM_COL32_A_MASK;
    }
    return malen;
}

ImVec2 spielfeld_groesse(const Brett& brett)
{
    const float seite =
        ::zellseite(brett.spiel.block_zeilen(), brett.spiel.block_spalten(), brett.layout.symbolgroesse());
    return {2.0f * LINIENBREITE + seite * static_cast<float>(brett.spiel.spalten()),
            2.0f * LINIENBREITE + seite * static_cast<float>(brett.spiel.zeilen())};
}

void zeichne_spielfeld(const Brett& brett)
{
    const std::uint32_t z = brett.spiel.zeilen();
    const std::uint32_t s = brett.spiel.spalten();
    Malen malen = Malen::fuer(brett);
    const float seite = malen.zellseite;
    const float d = LINIENBREITE;

    // Whether the square the focus is to be on was missing from the last frame: kept in the
    // window's storage, as ImGui keeps a widget's own state.
    ImGuiWindow& fenster = *ImGui::GetCurrentWindow();
    const ImGuiID suchen_id = fenster.GetID("fokus_suchen");
    malen.gemerkt = fenster.NavLastIds[ImGuiNavLayer_Main];
    malen.gemerkt_suchen = malen.gemerkt != 0 && fenster.StateStorage.GetBool(suchen_id);

    Gefunden gefunden;

    const ImVec2 start = ImGui::GetCursorScreenPos();
    const ImVec2 zellen_min{start.x + d, start.y + d};
    const ImVec2 zellen_max{zellen_min.x + seite * static_cast<float>(s),
                            zellen_min.y + seite * static_cast<float>(z)};

    // The frame's border lies beneath the cells, as it is opened before them.
    umriss_aussen(*ImGui::GetWindowDrawList(), zellen_min, zellen_max, brett.layout.rahmenfarbe().gepackt());

    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::SetCursorScreenPos(zellen_min);
    ImGui::BeginGroup();
    // The group ends at its last item (Dear ImGui 1.92, fassung/uebernommene_regeln.h: EndGroup),
    // and a board without a hovered square has none of its own: the item before would be the scroll
    // area itself, as wide as its visible part, and the board would grow with every scroll.
    ImGui::Dummy(ImVec2(0, 0));
    for (std::uint32_t zeile = 0; zeile < z; ++zeile)
    {
        // The second half of the board's rule for the window (sudokuzelle.h): each row of cells is
        // a draw command of its own.
        ImGui::GetWindowDrawList()->AddDrawCmd();
        ImGui::PushID(static_cast<int>(zeile));
        for (std::uint32_t spalte = 0; spalte < s; ++spalte)
        {
            // Each cell at its own place, not after the one before: the toolkit's layout rounds
            // its cursor down to whole points at every line break, which at a zoom with a
            // fractional cell side would pull each row up a little further than the one before.
            SudokuZelle::zeichne(malen, gefunden, zeile, spalte,
                                 {zellen_min.x + seite * static_cast<float>(spalte),
                                  zellen_min.y + seite * static_cast<float>(zeile)});
        }
        ImGui::PopID();
    }
    ImGui::EndGroup();
    ImGui::PopStyleVar();
    fenster.StateStorage.SetBool(suchen_id, malen.gemerkt != 0 && !gefunden.gemerkt_gesehen);

    if (gefunden.fokus)
    {
        // The keyboard focus: a frame inside the square, painted after every cell so that no line
        // of this cell or the next covers it.
        umriss_innen(*ImGui::GetWindowDrawList(), gefunden.fokus->min, gefunden.fokus->max, fokusfarbe());
    }

    // The frame claims its border too, so the scroll area reaches the board's far edges.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(zellen_max.x + d - start.x, zellen_max.y + d - start.y));

    // Beside and below the board the scroll area has nothing that follows the pointer.
    const ImRect sichtbar = fenster.InnerClipRect;
    brett.zonen.leer({zellen_max.x + d, sichtbar.Min.y}, sichtbar.Max);
    brett.zonen.leer({sichtbar.Min.x, zellen_max.y + d}, sichtbar.Max);
}
