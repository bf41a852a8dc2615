#include "view/sudokuzelle.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace
{

ImU32 farbe(Farbe f)
{
    return f.gepackt();
}

// Filled rectangles rather than stroked paths: their edges land exactly where the numbers say.
void band(ImDrawList& liste, ImVec2 a, ImVec2 b)
{
    liste.AddRectFilled(a, b, farbe(GITTERFARBE));
}

// A 2-point band from the rectangle's edge outwards.
void umriss_aussen(ImDrawList& liste, ImVec2 min, ImVec2 max, ImU32 col)
{
    const float d = LINIENBREITE;
    liste.AddRectFilled({min.x - d, min.y - d}, {max.x + d, min.y}, col);
    liste.AddRectFilled({min.x - d, max.y}, {max.x + d, max.y + d}, col);
    liste.AddRectFilled({min.x - d, min.y}, {min.x, max.y}, col);
    liste.AddRectFilled({max.x, min.y}, {max.x + d, max.y}, col);
}

// A 2-point band from the rectangle's edge inwards.
void umriss_innen(ImDrawList& liste, ImVec2 min, ImVec2 max, ImU32 col)
{
    const float d = LINIENBREITE;
    liste.AddRectFilled(min, {max.x, min.y + d}, col);
    liste.AddRectFilled({min.x, max.y - d}, max, col);
    liste.AddRectFilled({min.x, min.y + d}, {min.x + d, max.y - d}, col);
    liste.AddRectFilled({max.x - d, min.y + d}, {max.x, max.y - d}, col);
}

// Straight lines of the box edges, centred on the cell's edge and ending at its corners.
void oben(ImDrawList& l, ImVec2 a, ImVec2 b)
{
    band(l, {a.x, a.y - 1}, {b.x, a.y + 1});
}
void unten(ImDrawList& l, ImVec2 a, ImVec2 b)
{
    band(l, {a.x, b.y - 1}, {b.x, b.y + 1});
}
void links(ImDrawList& l, ImVec2 a, ImVec2 b)
{
    band(l, {a.x - 1, a.y}, {a.x + 1, b.y});
}
void rechts(ImDrawList& l, ImVec2 a, ImVec2 b)
{
    band(l, {b.x - 1, a.y}, {b.x + 1, b.y});
}

void box_linien(ImDrawList& l, RahmenPosition k, ImVec2 a, ImVec2 b)
{
    switch (k)
    {
    case RahmenPosition::Keine:
        band(l, a, b); // the cell disappears under a solid square
        break;
    case RahmenPosition::Innen:
        break;
    case RahmenPosition::Oben:
        oben(l, a, b);
        break;
    case RahmenPosition::Unten:
        unten(l, a, b);
        break;
    case RahmenPosition::Rechts:
        rechts(l, a, b);
        break;
    case RahmenPosition::Links:
        links(l, a, b);
        break;
    case RahmenPosition::ObenRechts:
        oben(l, a, b);
        rechts(l, a, b);
        break;
    case RahmenPosition::ObenLinks:
        oben(l, a, b);
        links(l, a, b);
        break;
    case RahmenPosition::UntenRechts:
        rechts(l, a, b);
        unten(l, a, b);
        break;
    case RahmenPosition::UntenLinks:
        links(l, a, b);
        unten(l, a, b);
        break;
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

// A cell that fills or empties trades its widgets for others: the keyboard focus moves to the one
// that takes the place of the square just activated, so the player goes on from the same cell.
void fokus_bleibt(ImGuiID neu)
{
    ImGui::SetFocusID(neu, ImGui::GetCurrentWindow());
}

// The same for a cell filled or emptied by something else (solving, loading, a new game) while
// the focus was on it or is to come back to it: the square that took the place of the one that
// had it.
void fokus_uebergeben(ImGuiID neu)
{
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow& fenster = *ImGui::GetCurrentWindow();
    if (g.NavWindow == &fenster)
    {
        const bool sichtbar = !g.NavDisableHighlight;
        ImGui::SetFocusID(neu, &fenster);
        g.NavDisableHighlight = !sichtbar;
    }
    else
    {
        fenster.NavLastIds[ImGuiNavLayer_Main] = neu;
    }
}

// The fill of a cell's square under the pointer: one quad in every cell, reserved after the
// cell's fill and before its squares, and drawn where the square under the pointer turns out to
// be, or as a point where none is (a quad without area paints no pixel). Every frame has the
// same quads in the same places, whichever square the pointer is over: a frame that only moved the
// pointer differs from the one before in a few vertices, not in its structure.
class Zeigerplatz
{
  public:
    explicit Zeigerplatz(ImDrawList& liste, ImVec2 punkt) : liste_(liste), erste_ecke_(liste.VtxBuffer.Size)
    {
        liste.PrimReserve(6, 4);
        liste.PrimRect(punkt, punkt, 0);
    }

    void setzen(ImVec2 min, ImVec2 max, ImU32 farbe)
    {
        ImDrawVert* ecke = liste_.VtxBuffer.Data + erste_ecke_;
        ecke[0].pos = min;
        ecke[1].pos = {max.x, min.y};
        ecke[2].pos = max;
        ecke[3].pos = {min.x, max.y};
        for (int i = 0; i < 4; ++i)
        {
            ecke[i].col = farbe;
        }
    }

  private:
    ImDrawList& liste_;
    int erste_ecke_;
};

// Whether ImGui must know the square as an item this frame: when the pointer is on it, when it is
// held or was a frame ago, when it has the keyboard focus, or while the keyboard navigation looks
// for its next item (it weighs every item of the window). Any other square only shows itself. An
// item costs its hover test and the navigation's bookkeeping, and an empty "4x4" board has 4096
// squares.
bool als_item(const ImRect& flaeche, ImGuiID id)
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavAnyRequest || id == g.ActiveId || id == g.ActiveIdPreviousFrame || id == g.NavId)
    {
        return true;
    }
    ImRect greifbar = flaeche;
    greifbar.Expand(g.Style.TouchExtraPadding);
    return greifbar.Contains(g.IO.MousePos);
}

// What the board paints after its cells or looks for in the next frame, and the square under the
// pointer as the pointer's zone.
void merken(const Malen& malen, const KnopfAntwort& antwort, ImGuiID id)
{
    if (id == malen.gemerkt)
    {
        malen.gemerkt_gesehen = true;
    }
    if (antwort.fokus)
    {
        malen.fokus = antwort;
    }
    if (antwort.unter_zeiger)
    {
        malen.brett.zonen.item(id, antwort.min, antwort.max);
    }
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

Pinsel Pinsel::fuer(const SudokuLayoutModelview& layout, Schriften& schriften, float seite)
{
    Pinsel pinsel;
    pinsel.seite = seite;
    pinsel.font = schriften.symbol(SCHRIFTANTEIL * seite);
    pinsel.pro_punkt = schriften.skalierung();
    // SCHRIFTANTEIL x seite, rounded up to whole physical pixels: drawn at the size it was
    // rasterised at, every glyph lands 1:1 on the screen.
    pinsel.schriftgroesse =
        static_cast<float>(schriften.pixel_fuer(SCHRIFTANTEIL * seite)) / pinsel.pro_punkt;
    for (std::size_t i = 0; i < SYMBOLE.size(); ++i)
    {
        const char text[2] = {SYMBOLE[i], '\0'};
        const ImVec2 mass = pinsel.font->CalcTextSizeA(pinsel.schriftgroesse, seite * 4, 0.0f, text);
        pinsel.versatz[i] = {(seite - mass.x) * 0.5f, (seite - mass.y) * 0.5f};
    }
    pinsel.fuellung = farbe(layout.hintergrundfarbe());
    pinsel.fuellung_zeiger = farbe(layout.hintergrundfarbe_hover());
    pinsel.zeichen = farbe(layout.symbolfarbe());
    pinsel.zeichen_zeiger = farbe(layout.symbolfarbe_hover());
    return pinsel;
}

Malen Malen::fuer(const Brett& brett)
{
    Malen malen{brett, 0, 0, 0, 0, {}, {}, 0, false, false, std::nullopt};
    malen.block_zeilen = brett.spiel.block_zeilen();
    malen.block_spalten = brett.spiel.block_spalten();
    const float u = brett.layout.symbolgroesse();
    malen.zellseite = ::zellseite(malen.block_zeilen, malen.block_spalten, u);
    malen.hintergrund = farbe(brett.layout.hintergrundfarbe());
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

    const ImVec2 start = ImGui::GetCursorScreenPos();
    const ImVec2 zellen_min{start.x + d, start.y + d};
    const ImVec2 zellen_max{zellen_min.x + seite * static_cast<float>(s),
                            zellen_min.y + seite * static_cast<float>(z)};

    // The frame's border lies beneath the cells, as it is opened before them.
    umriss_aussen(*ImGui::GetWindowDrawList(), zellen_min, zellen_max, farbe(brett.layout.rahmenfarbe()));

    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::SetCursorScreenPos(zellen_min);
    ImGui::BeginGroup();
    for (std::uint32_t zeile = 0; zeile < z; ++zeile)
    {
        // Each row of cells in a draw command of its own: the window draws a change again with
        // the whole commands that reach it, and a row's command is a small part of the board's.
        ImGui::GetWindowDrawList()->AddDrawCmd();
        ImGui::PushID(static_cast<int>(zeile));
        for (std::uint32_t spalte = 0; spalte < s; ++spalte)
        {
            // Each cell at its own place, not after the one before: the toolkit's layout rounds
            // its cursor down to whole points at every line break, which at a zoom with a
            // fractional cell side would pull each row up a little further than the one before.
            SudokuZelle::zeichne(malen, zeile, spalte,
                                 {zellen_min.x + seite * static_cast<float>(spalte),
                                  zellen_min.y + seite * static_cast<float>(zeile)});
        }
        ImGui::PopID();
    }
    ImGui::EndGroup();
    ImGui::PopStyleVar();
    fenster.StateStorage.SetBool(suchen_id, malen.gemerkt != 0 && !malen.gemerkt_gesehen);

    if (malen.fokus)
    {
        // The keyboard focus: a frame inside the square, painted after every cell so that no line
        // of this cell or the next covers it.
        umriss_innen(*ImGui::GetWindowDrawList(), malen.fokus->min, malen.fokus->max, fokusfarbe());
    }

    // The frame claims its border too, so the scroll area reaches the board's far edges.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(zellen_max.x + d - start.x, zellen_max.y + d - start.y));

    // Beside and below the board the scroll area has nothing that follows the pointer.
    const ImRect sichtbar = ImGui::GetCurrentWindow()->InnerClipRect;
    brett.zonen.leer({zellen_max.x + d, sichtbar.Min.y}, sichtbar.Max);
    brett.zonen.leer({sichtbar.Min.x, zellen_max.y + d}, sichtbar.Max);
}

void SudokuZelle::zeichne(const Malen& malen, std::uint32_t zeile, std::uint32_t spalte, ImVec2 a)
{
    const std::uint32_t w = malen.brett.spiel.wert(zeile, spalte);
    ImDrawList& liste = *ImGui::GetWindowDrawList();

    // The fill is issued before the content, so it lies beneath it; the content is exactly
    // one cell side in both directions.
    const ImVec2 b{a.x + malen.zellseite, a.y + malen.zellseite};
    liste.AddRectFilled(a, b, malen.hintergrund);
    Zeigerplatz zeigerplatz(liste, a);

    ImGui::PushID(static_cast<int>(spalte));
    const KnopfAntwort unter_zeiger = zeichne_inhalt(malen, w, zeile, spalte, a);
    ImGui::PopID();
    const Pinsel& pinsel = w != 0 ? malen.gross : malen.klein;
    if (unter_zeiger.unter_zeiger && pinsel.fuellung_der_zelle)
    {
        zeigerplatz.setzen(unter_zeiger.min, unter_zeiger.max, pinsel.fuellung_zeiger);
    }

    umriss_aussen(liste, a, b, farbe(GITTERFARBE));
    box_linien(liste, malen.brett.spiel.rahmen(zeile, spalte), a, b);
}

KnopfAntwort SudokuZelle::zeichne_inhalt(const Malen& malen, std::uint32_t wert, std::uint32_t zeile,
                                         std::uint32_t spalte, ImVec2 ecke)
{
    if (wert == 0)
    {
        if (malen.gemerkt_suchen && malen.gemerkt == quadrat_id(GROSSES_QUADRAT))
        {
            fokus_uebergeben(quadrat_id(0));
        }
        return zeichne_kandidaten(malen, zeile, spalte, ecke);
    }
    if (malen.gemerkt_suchen)
    {
        const int symbole = static_cast<int>(malen.block_zeilen * malen.block_spalten);
        for (int j = 0; j < symbole; ++j)
        {
            if (malen.gemerkt == quadrat_id(j))
            {
                fokus_uebergeben(quadrat_id(GROSSES_QUADRAT));
                break;
            }
        }
    }
    const ImGuiID id = quadrat_id(GROSSES_QUADRAT);
    const KnopfAntwort antwort = symbol_knopf(malen.gross, wert, id, ecke);
    merken(malen, antwort, id);
    if (antwort.geklickt)
    {
        malen.brett.spiel.setze_wert(zeile, spalte, 0);
        fokus_bleibt(quadrat_id(static_cast<int>(wert - 1)));
    }
    return antwort;
}

KnopfAntwort SudokuZelle::zeichne_kandidaten(const Malen& malen, std::uint32_t zeile, std::uint32_t spalte,
                                             ImVec2 ecke)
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
            merken(malen, antwort, id);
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
                    fokus_bleibt(quadrat_id(GROSSES_QUADRAT)); // the filled cell's one square
                }
            }
        }
    }
    return unter_zeiger;
}

KnopfAntwort symbol_knopf(const Pinsel& pinsel, std::uint32_t symbol, ImGuiID id, ImVec2 min)
{
    KnopfAntwort antwort;
    ImGuiWindow& fenster = *ImGui::GetCurrentWindow();
    if (fenster.SkipItems)
    {
        return antwort;
    }
    // ImGui::InvisibleButton with the id and place given rather than a name hashed and the
    // layout's cursor: the board places every square itself, and the scroll area's size comes
    // from the board's frame (zeichne_spielfeld).
    antwort.min = min;
    antwort.max = {antwort.min.x + pinsel.seite, antwort.min.y + pinsel.seite};
    const ImRect flaeche(antwort.min, antwort.max);
    bool fokus = false;
    if (als_item(flaeche, id))
    {
        if (!ImGui::ItemAdd(flaeche, id))
        {
            return antwort; // scrolled out of view, neither focused nor held: nothing to do or paint
        }
        bool unter_zeiger = false;
        bool gehalten = false;
        antwort.geklickt = ImGui::ButtonBehavior(flaeche, id, &unter_zeiger, &gehalten);
        antwort.unter_zeiger = ImGui::IsItemHovered();
        // Only while the keyboard is in use: a click hides the mark until a key moves the focus again.
        fokus = ImGui::IsItemFocused() && ImGui::GetIO().NavVisible;
    }
    else
    {
        // As ItemAdd marks it: the window has items where the navigation can go.
        fenster.DC.NavLayersActiveMaskNext |= static_cast<short>(1 << fenster.DC.NavLayerCurrent);
    }
    if (!fenster.ClipRect.Overlaps(flaeche))
    {
        return antwort; // scrolled out of view: nothing to paint
    }

    ImDrawList& liste = *ImGui::GetWindowDrawList();
    if (!pinsel.fuellung_der_zelle)
    {
        liste.AddRectFilled(antwort.min, antwort.max,
                            antwort.unter_zeiger ? pinsel.fuellung_zeiger : pinsel.fuellung);
    }
    antwort.fokus = fokus;

    // A value beyond the table is never handed to the board; it would show as a blank square.
    if (symbol == 0 || symbol >= SYMBOLE.size())
    {
        return antwort;
    }
    const ImFontGlyph* glyph = pinsel.font->FindGlyph(static_cast<ImWchar>(SYMBOLE[symbol]));
    if (glyph == nullptr || glyph->Visible == 0)
    {
        return antwort;
    }
    // The glyph's quad is placed here rather than by AddText, which rounds the pen to whole
    // points: on a display with 1.5 pixels per point that is half a physical pixel off.
    // Whole physical pixels keep the bitmap 1:1 and sharp.
    const auto raster = [&](float v) { return std::round(v * pinsel.pro_punkt) / pinsel.pro_punkt; };
    const ImVec2 stift{raster(antwort.min.x + pinsel.versatz[symbol].x),
                       raster(antwort.min.y + pinsel.versatz[symbol].y)};
    const float mass = pinsel.schriftgroesse / pinsel.font->FontSize;
    liste.PrimReserve(6, 4);
    liste.PrimRectUV({stift.x + glyph->X0 * mass, stift.y + glyph->Y0 * mass},
                     {stift.x + glyph->X1 * mass, stift.y + glyph->Y1 * mass}, {glyph->U0, glyph->V0},
                     {glyph->U1, glyph->V1}, antwort.unter_zeiger ? pinsel.zeichen_zeiger : pinsel.zeichen);
    return antwort;
}
