#include "view/sudokuzelle.h"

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

float zellseite(const Brett& brett)
{
    // The maximum is taken on the counts, before the multiplication.
    const auto n = std::max(brett.spiel.block_zeilen(), brett.spiel.block_spalten());
    return static_cast<float>(n) * brett.layout.symbolgroesse();
}

} // namespace

void zeichne_spielfeld(const Brett& brett)
{
    const std::uint32_t z = brett.spiel.zeilen();
    const std::uint32_t s = brett.spiel.spalten();
    const float seite = zellseite(brett);
    const float d = LINIENBREITE;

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
        for (std::uint32_t spalte = 0; spalte < s; ++spalte)
        {
            if (spalte > 0)
            {
                ImGui::SameLine(0, 0);
            }
            SudokuZelle::zeichne(brett, zeile, spalte);
        }
    }
    ImGui::EndGroup();
    ImGui::PopStyleVar();

    // The frame claims its border too, so the scroll area reaches the board's far edges.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(zellen_max.x + d - start.x, zellen_max.y + d - start.y));
}

void SudokuZelle::zeichne(const Brett& brett, std::uint32_t zeile, std::uint32_t spalte)
{
    const std::uint32_t w = brett.spiel.wert(zeile, spalte);
    ImDrawList& liste = *ImGui::GetWindowDrawList();

    // The fill is issued before the content, so it lies beneath it; the content is exactly
    // one cell side in both directions.
    const ImVec2 a = ImGui::GetCursorScreenPos();
    const float seite = zellseite(brett);
    const ImVec2 b{a.x + seite, a.y + seite};
    liste.AddRectFilled(a, b, farbe(brett.layout.hintergrundfarbe()));

    ImGui::PushID(static_cast<int>(zeile));
    ImGui::PushID(static_cast<int>(spalte));
    ImGui::BeginGroup();
    zeichne_inhalt(brett, w, zeile, spalte);
    ImGui::EndGroup();
    ImGui::PopID();
    ImGui::PopID();

    umriss_aussen(liste, a, b, farbe(GITTERFARBE));
    box_linien(liste, brett.spiel.rahmen(zeile, spalte), a, b);
}

void SudokuZelle::zeichne_inhalt(const Brett& brett, std::uint32_t wert, std::uint32_t zeile,
                                 std::uint32_t spalte)
{
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    if (wert != 0)
    {
        // A value beyond the table is never handed to the board; show it blank rather than fail.
        const char zeichen = wert < SYMBOLE.size() ? SYMBOLE[wert] : ' ';
        if (symbol_knopf(brett, zellseite(brett), zeichen).geklickt)
        {
            brett.spiel.setze_wert(zeile, spalte, 0);
        }
    }
    else
    {
        zeichne_kandidaten(brett, zeile, spalte);
    }
    ImGui::PopStyleVar();
}

void SudokuZelle::zeichne_kandidaten(const Brett& brett, std::uint32_t zeile, std::uint32_t spalte)
{
    const std::uint32_t n = brett.spiel.block_zeilen();
    const std::uint32_t m = brett.spiel.block_spalten();
    const float u = brett.layout.symbolgroesse();
    bool erste_zeile = true;

    ImGui::BeginGroup();
    for (std::uint32_t i = 0; i < n; ++i)
    {
        for (std::uint32_t k = 0; k < m; ++k)
        {
            const std::uint32_t j = m * i + k; // symbols run row by row
            const std::uint32_t idx = brett.nur_moegliche ? brett.spiel.kandidat(zeile, spalte, j) : j + 1;
            if (k > 0)
            {
                ImGui::SameLine(0, 0);
            }
            ImGui::PushID(static_cast<int>(j));
            const char zeichen = idx < SYMBOLE.size() ? SYMBOLE[idx] : ' ';
            if (symbol_knopf(brett, u, zeichen).geklickt)
            {
                // A blank square sends 0, which leaves the empty cell empty.
                brett.spiel.setze_wert(zeile, spalte, idx);
            }
            ImGui::PopID();
        }
        if (erste_zeile && n > m)
        {
            // Only the first row is widened, so the grid is n squares wide.
            ImGui::SameLine(0, 0);
            ImGui::Dummy(ImVec2(u * static_cast<float>(n - m), u));
        }
        erste_zeile = false;
    }
    if (m > n)
    {
        ImGui::Dummy(ImVec2(u, u * static_cast<float>(m - n)));
    }
    ImGui::EndGroup();
}

KnopfAntwort symbol_knopf(const Brett& brett, float s, char c)
{
    KnopfAntwort antwort;
    antwort.min = ImGui::GetCursorScreenPos();
    antwort.max = {antwort.min.x + s, antwort.min.y + s};
    antwort.geklickt = ImGui::InvisibleButton("##symbol", ImVec2(s, s));
    antwort.unter_zeiger = ImGui::IsItemHovered();
    if (!ImGui::IsItemVisible())
    {
        return antwort; // scrolled out of view: nothing to paint
    }

    const Farbe fuellung =
        antwort.unter_zeiger ? brett.layout.hintergrundfarbe_hover() : brett.layout.hintergrundfarbe();
    const Farbe zeichenfarbe =
        antwort.unter_zeiger ? brett.layout.symbolfarbe_hover() : brett.layout.symbolfarbe();
    ImDrawList& liste = *ImGui::GetWindowDrawList();
    liste.AddRectFilled(antwort.min, antwort.max, farbe(fuellung));

    if (c != ' ')
    {
        const float groesse = 0.8f * s;
        ImFont* font = brett.schriften.symbol(groesse);
        const char text[2] = {c, '\0'};
        const ImVec2 mass = font->CalcTextSizeA(groesse, s * 4, 0.0f, text);
        // Whole physical pixels, so the glyph bitmap lands 1:1 and stays sharp.
        const float pro_punkt = brett.schriften.skalierung();
        const auto raster = [pro_punkt](float v) { return std::round(v * pro_punkt) / pro_punkt; };
        const ImVec2 pos{raster(antwort.min.x + (s - mass.x) * 0.5f),
                         raster(antwort.min.y + (s - mass.y) * 0.5f)};
        liste.AddText(font, groesse, pos, farbe(zeichenfarbe), text, text + 1);
    }
    return antwort;
}
