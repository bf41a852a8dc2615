#include "view/sudokuzelle.h"
#include "fassung/imgui_fassung.h"

#include <imgui_internal.h>

namespace
{

// Filled rectangles rather than stroked paths: their edges land exactly where the numbers say.
void band(ImDrawList& liste, ImVec2 a, ImVec2 b)
{
    liste.AddRectFilled(a, b, GITTERFARBE.gepackt());
}

// The lines of the box edges a cell lies on, centred on the cell's edge and ending at its corners;
// a cell in no box disappears under a solid square.
void box_linien(ImDrawList& l, RahmenPosition k, ImVec2 a, ImVec2 b)
{
    using enum RahmenPosition;
    if (k == Keine)
    {
        band(l, a, b);
    }
    if (k == Oben || k == ObenRechts || k == ObenLinks)
    {
        band(l, {a.x, a.y - 1}, {b.x, a.y + 1});
    }
    if (k == Links || k == ObenLinks || k == UntenLinks)
    {
        band(l, {a.x - 1, a.y}, {a.x + 1, b.y});
    }
    if (k == Rechts || k == ObenRechts || k == UntenRechts)
    {
        band(l, {b.x - 1, a.y}, {b.x + 1, b.y});
    }
    if (k == Unten || k == UntenRechts || k == UntenLinks)
    {
        band(l, {a.x, b.y - 1}, {b.x, b.y + 1});
    }
}

// The first half of the board's rule for the window (sudokuzelle.h), which compares each frame
// with the one before vertex by vertex: a square that changes between frames keeps its number and
// order of vertices, so that its draw list keeps its shape. So the fill of the square under the pointer,
// where the pinsel leaves it to the cell, is a quad reserved beneath what inhalt paints, on a point (no area,
// no pixel), and laid over the square inhalt finds under the pointer, if any.
template <typename Inhalt>
void unter_dem_inhalt(ImDrawList& liste, ImVec2 punkt, const Pinsel& pinsel, Inhalt inhalt)
{
    const int erste = liste.VtxBuffer.Size;
    liste.PrimReserve(6, 4);
    liste.PrimRect(punkt, punkt, 0);
    const KnopfAntwort antwort = inhalt();
    if (antwort.unter_zeiger && pinsel.fuellung_der_zelle)
    {
        ImDrawVert* ecke = liste.VtxBuffer.Data + erste;
        ecke[0].pos = antwort.min;
        ecke[1].pos = {antwort.max.x, antwort.min.y};
        ecke[2].pos = antwort.max;
        ecke[3].pos = {antwort.min.x, antwort.max.y};
        for (int i = 0; i < 4; ++i)
        {
            ecke[i].col = pinsel.fuellung_zeiger;
        }
    }
}

// The ids of a cell's squares, in the cell's id scope: an empty cell's small square of symbol
// index j, and a filled cell's one square. Numbers, not names: the board has hundreds of squares,
// and hashing a name for each of them in every frame showed in the cost of a frame.
constexpr int GROSSES_QUADRAT = -1;

ImGuiID quadrat_id(int platz)
{
    return ImGui::GetCurrentWindow()->GetID(platz);
}

// The keyboard focus on a square that is drawn only from the next frame on, at its place. ImGui
// takes the focused item's rectangle from the last item drawn (SetFocusID, fassung/
// uebernommene_regeln.h), and an arrow that comes before the square is drawn moves from that
// rectangle: from 1.92 on, a move starts where the focus was when the frame began.
void fokus_setzen(ImGuiWindow& fenster, ImGuiID neu, const ImRect& platz)
{
    ImGui::SetFocusID(neu, &fenster);
    fenster.NavRectRel[fenster.DC.NavLayerCurrent] = ImGui::WindowRectAbsToRel(&fenster, platz);
}

// A cell that fills or empties trades its widgets for others: the keyboard focus moves to the one
// that takes the place of the square just activated, so the player goes on from the same cell.
void fokus_bleibt(ImGuiID neu, const ImRect& platz)
{
    fokus_setzen(*ImGui::GetCurrentWindow(), neu, platz);
}

// Where square j of a cell's candidates lies, or with GROSSES_QUADRAT the filled cell's one square.
ImRect quadrat_platz(const Malen& malen, ImVec2 ecke, int j)
{
    if (j == GROSSES_QUADRAT)
    {
        return {ecke, {ecke.x + malen.gross.seite, ecke.y + malen.gross.seite}};
    }
    const float u = malen.klein.seite;
    const auto spalten = static_cast<int>(malen.block_spalten);
    const ImVec2 min{ecke.x + u * static_cast<float>(j % spalten),
                     ecke.y + u * static_cast<float>(j / spalten)};
    return {min, {min.x + u, min.y + u}};
}

// The same for a cell filled or emptied by something else (solving, loading, a new game) while
// the focus was on it or is to come back to it: the square that took the place of the one that
// had it.
void fokus_uebergeben(ImGuiID neu, const ImRect& platz)
{
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow& fenster = *ImGui::GetCurrentWindow();
    if (g.NavWindow == &fenster)
    {
        const bool sichtbar = fokus_sichtbar();
        fokus_setzen(fenster, neu, platz);
        setze_fokus_sichtbar(sichtbar);
    }
    else
    {
        fenster.NavLastIds[ImGuiNavLayer_Main] = neu;
    }
}

// What the board paints after its cells or looks for in the next frame, and the square under the
// pointer as the pointer's zone. Inline: it runs for every square, 4,096 a frame on an empty "4x4"
// board, and a call for each would cost some 2 % of building the frame.
[[gnu::always_inline]] inline void merken(const Malen& malen, Gefunden& gefunden, const KnopfAntwort& antwort,
                                          ImGuiID id)
{
    if (id == malen.gemerkt)
    {
        gefunden.gemerkt_gesehen = true;
    }
    if (antwort.fokus)
    {
        gefunden.fokus = antwort;
    }
    if (antwort.unter_zeiger)
    {
        malen.brett.zonen.item(id, antwort.min, antwort.max);
    }
}

} // namespace

void umriss_aussen(ImDrawList& liste, ImVec2 min, ImVec2 max, ImU32 farbe)
{
    const float d = LINIENBREITE;
    liste.AddRectFilled({min.x - d, min.y - d}, {max.x + d, min.y}, farbe);
    liste.AddRectFilled({min.x - d, max.y}, {max.x + d, max.y + d}, farbe);
    liste.AddRectFilled({min.x - d, min.y}, {min.x, max.y}, farbe);
    liste.AddRectFilled({max.x, min.y}, {max.x + d, max.y}, farbe);
}

void SudokuZelle::zeichne(const Malen& malen, Gefunden& gefunden, std::uint32_t zeile, std::uint32_t spalte,
                          ImVec2 a)
{
    const std::uint32_t w = malen.brett.spiel.wert(zeile, spalte);
    const Pinsel& pinsel = w != 0 ? malen.gross : malen.klein;
    ImDrawList& liste = *ImGui::GetWindowDrawList();

    // The fill is issued before the content, so it lies beneath it; the content is exactly
    // one cell side in both directions.
    const ImVec2 b{a.x + malen.zellseite, a.y + malen.zellseite};
    liste.AddRectFilled(a, b, malen.hintergrund);
    ImGui::PushID(static_cast<int>(spalte));
    unter_dem_inhalt(liste, a, pinsel, [&] { return zeichne_inhalt(malen, gefunden, w, zeile, spalte, a); });
    ImGui::PopID();

    umriss_aussen(liste, a, b, GITTERFARBE.gepackt());
    box_linien(liste, malen.brett.spiel.rahmen(zeile, spalte), a, b);
}

KnopfAntwort SudokuZelle::zeichne_inhalt(const Malen& malen, Gefunden& gefunden, std::uint32_t wert,
                                         std::uint32_t zeile, std::uint32_t spalte, ImVec2 ecke)
{
    if (wert == 0)
    {
        if (malen.gemerkt_suchen && malen.gemerkt == quadrat_id(GROSSES_QUADRAT))
        {
            fokus_uebergeben(quadrat_id(0), quadrat_platz(malen, ecke, 0));
        }
        return zeichne_kandidaten(malen, gefunden, zeile, spalte, ecke);
    }
    if (malen.gemerkt_suchen)
    {
        const int symbole = static_cast<int>(malen.block_zeilen * malen.block_spalten);
        for (int j = 0; j < symbole; ++j)
        {
            if (malen.gemerkt == quadrat_id(j))
            {
                fokus_uebergeben(quadrat_id(GROSSES_QUADRAT), quadrat_platz(malen, ecke, GROSSES_QUADRAT));
                break;
            }
        }
    }
    const ImGuiID id = quadrat_id(GROSSES_QUADRAT);
    const KnopfAntwort antwort = symbol_knopf(malen.gross, wert, id, ecke);
    merken(malen, gefunden, antwort, id);
    if (antwort.geklickt)
    {
        malen.brett.spiel.setze_wert(zeile, spalte, 0);
        fokus_bleibt(quadrat_id(static_cast<int>(wert - 1)),
                     quadrat_platz(malen, ecke, static_cast<int>(wert - 1)));
    }
    return antwort;
}

KnopfAntwort SudokuZelle::zeichne_kandidaten(const Malen& malen, Gefunden& gefunden, std::uint32_t zeile,
                                             std::uint32_t spalte, ImVec2 ecke)
{
    KnopfAntwort unter_zeiger;
    const std::uint32_t n = malen.block_zeilen;
    const std::uint32_t m = malen.block_spalten;
    const float u = malen.klein.seite;
    auto& spiel = malen.brett.spiel;
    // The cell's candidates under one hold of the lock, read again after each click.
    const auto kandidaten_lesen = [&]
    { return malen.brett.nur_moegliche ? spiel.kandidaten(zeile, spalte) : 0u; };
    std::uint32_t kandidaten = kandidaten_lesen();
    // Squares are placed like the cells, each at its own place (see zeichne_spielfeld).
    const auto platz = [&](std::uint32_t gitter_spalte, std::uint32_t gitter_zeile)
    {
        return ImVec2(ecke.x + u * static_cast<float>(gitter_spalte),
                      ecke.y + u * static_cast<float>(gitter_zeile));
    };

    for (std::uint32_t i = 0; i < n; ++i)
    {
        for (std::uint32_t k = 0; k < m; ++k)
        {
            const std::uint32_t j = m * i + k; // symbols run row by row
            // With only candidates shown, a symbol no longer possible is a blank square (0).
            const bool moeglich = !malen.brett.nur_moegliche || ((kandidaten >> (j % 32)) & 1u) != 0;
            const std::uint32_t idx = moeglich ? j + 1 : 0;
            const ImGuiID id = quadrat_id(static_cast<int>(j));
            const KnopfAntwort antwort = symbol_knopf(malen.klein, idx, id, platz(k, i));
            merken(malen, gefunden, antwort, id);
            if (antwort.unter_zeiger)
            {
                unter_zeiger = antwort;
            }
            if (antwort.geklickt)
            {
                // A blank square sends 0, which leaves the empty cell empty.
                spiel.setze_wert(zeile, spalte, idx);
                kandidaten = kandidaten_lesen();
                if (idx != 0)
                {
                    // the filled cell's one square
                    fokus_bleibt(quadrat_id(GROSSES_QUADRAT), quadrat_platz(malen, ecke, GROSSES_QUADRAT));
                }
            }
        }
    }
    return unter_zeiger;
}
