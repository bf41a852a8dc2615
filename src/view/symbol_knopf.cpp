#include "view/symbol_knopf.h"
#include "fassung/uebernommene_regeln.h"

#include <imgui_internal.h>

#include <cmath>

namespace
{

// Whether ImGui must know the square as an item this frame: when the pointer is on it, when it is
// held or was a frame ago, when it has the keyboard focus, or while the keyboard navigation looks
// for its next item (it weighs every item of the window). Any other square only shows itself. An
// item costs its hover test and the navigation's bookkeeping, and an empty "4x4" board has 4096
// squares.
bool als_item(const ImRect& flaeche, ImGuiID id)
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    // Repeated from Dear ImGui (fassung/uebernommene_regeln.h): ItemAdd, KeepAliveID, IsClippedEx.
    if (g.NavAnyRequest || id == g.ActiveId || id == g.ActiveIdPreviousFrame || id == g.NavId)
    {
        return true;
    }
    // Repeated from Dear ImGui (fassung/uebernommene_regeln.h): IsMouseHoveringRect, unclipped.
    ImRect greifbar = flaeche;
    greifbar.Expand(g.Style.TouchExtraPadding);
    return greifbar.Contains(g.IO.MousePos);
}

} // namespace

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
        const ImVec2 mass = zeichengroesse(*pinsel.font, pinsel.schriftgroesse, SYMBOLE[i]);
        pinsel.versatz[i] = {(seite - mass.x) * 0.5f, (seite - mass.y) * 0.5f};
    }
    pinsel.fuellung = layout.hintergrundfarbe().gepackt();
    pinsel.fuellung_zeiger = layout.hintergrundfarbe_hover().gepackt();
    pinsel.zeichen = layout.symbolfarbe().gepackt();
    pinsel.zeichen_zeiger = layout.symbolfarbe_hover().gepackt();
    return pinsel;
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
        // Two squares side by side may both reach a point on their common edge (each one's place
        // is computed on its own, in floats); ImGui gives the hover to the first, and only that
        // one shows it, as the zone of the square under the pointer assumes.
        const ImGuiID hover = ImGui::GetCurrentContext()->HoveredId;
        antwort.unter_zeiger = ImGui::IsItemHovered() && (hover == 0 || hover == id);
        // Only while the keyboard is in use: a click hides the mark until a key moves the focus again.
        fokus = ImGui::IsItemFocused() && ImGui::GetIO().NavVisible;
    }
    else
    {
        // As ItemAdd marks it: the window has items where the navigation can go.
        // Repeated from Dear ImGui (fassung/uebernommene_regeln.h): ItemAdd.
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
    const std::optional<Glyphe> glyph = glyphe(*pinsel.font, pinsel.schriftgroesse, SYMBOLE[symbol]);
    if (!glyph)
    {
        return antwort;
    }
    // The glyph's quad is placed here rather than by AddText, which rounds the pen to whole
    // points: on a display with 1.5 pixels per point that is half a physical pixel off.
    // Whole physical pixels keep the bitmap 1:1 and sharp.
    const auto raster = [&](float v) { return std::round(v * pinsel.pro_punkt) / pinsel.pro_punkt; };
    const ImVec2 stift{raster(antwort.min.x + pinsel.versatz[symbol].x),
                       raster(antwort.min.y + pinsel.versatz[symbol].y)};
    liste.PrimReserve(6, 4);
    liste.PrimRectUV({stift.x + glyph->min.x, stift.y + glyph->min.y},
                     {stift.x + glyph->max.x, stift.y + glyph->max.y}, glyph->uv_min, glyph->uv_max,
                     antwort.unter_zeiger ? pinsel.zeichen_zeiger : pinsel.zeichen);
    return antwort;
}
