/*
 * Runs the real view through ImGui without a window or renderer, so that tests can act like a
 * player and look at the result. Input helpers queue pointer events and then build frames; the
 * readers turn the draw lists those frames leave behind back into glyphs, text and rectangles.
 * Widgets are located by moving the pointer and comparing the hovered id, so a search itself runs
 * many frames and leaves the pointer where it last probed. Everything works on the current ImGui
 * context, and windows and draw lists exist only once a frame has run.
 */
#include "kopflos.h"

#include "fassung/imgui_fassung.h"
#include "view/frame.h"

#include <algorithm>
#include <cmath>
#include <map>

Kopflos::Kopflos(ImVec2 groesse, float skalierung)
{
    kontext_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a settings file ImGui neither loads nor saves window positions, so no test inherits
    // the layout of another.
    io.IniFilename = nullptr;
    io.DisplaySize = groesse;
    io.DisplayFramebufferScale = ImVec2(skalierung, skalierung);
    // Time moves by a fixed step per frame instead of a real clock, which keeps time-dependent
    // behaviour the same from run to run.
    io.DeltaTime = 1.0f / 60.0f;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // With vertex offsets allowed, a large draw list may restart its indices per command;
    // glyphen() and quads() therefore add cmd.VtxOffset before they look up a vertex.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset | ImGuiBackendFlags_HasMouseCursors;
    tastenbelegung_ohne_backend(io);
    schriften = std::make_unique<Schriften>(schrift_ttf(), skalierung);
    ohne_renderer_beginnen(io);
    view = std::make_unique<SudokuView>(plattform, *schriften);
}

Kopflos::~Kopflos()
{
    // The view was built on a reference to the fonts, so it goes first. Both must go before the
    // context: left to the members' own destruction, they would outlive it.
    view.reset();
    schriften.reset();
    ImGui::DestroyContext(kontext_);
}

void Kopflos::frame()
{
    // Taken before the frame is built, so a command queued during this frame, or by one of the
    // commands below, waits for the next call of frame().
    const std::vector<std::function<void()>> danach = std::move(plattform.danach);
    plattform.danach.clear();
    // As the program does: a frame whose fonts were missing is built again before it counts.
    const auto bauen = [this]
    {
        frame_bauen(
            *schriften,
            []
            {
                // Has to precede NewFrame, which turns the queued input into the key state of the
                // frame.
                enter_wie_leertaste(ImGui::GetIO());
                ImGui::NewFrame();
            },
            [this] { view->aktualisiere(); });
    };
    bauen();
    // Glyphs are read back by their place in the atlas: a frame during which the atlas grew into a
    // new texture and moved them is built once more, so that all come from the one texture.
    if (ohne_renderer_texturen(ImGui::GetIO()))
    {
        // The view's update can thus run more than once in a single call of frame().
        bauen();
        ohne_renderer_texturen(ImGui::GetIO());
    }
    for (const std::function<void()>& befehl : danach)
    {
        befehl();
    }
}

std::string Kopflos::texte()
{
    frame();
    std::string text;
    for (const ImGuiWindow* f : ImGui::GetCurrentContext()->Windows)
    {
        // A window that was not submitted this frame keeps its old draw list; without this check
        // its stale text would be reported as painted.
        if (f->Active)
        {
            text += text_in(f);
        }
    }
    return text;
}

std::vector<GemalteGlyphe> Kopflos::glyphen(const ImGuiWindow* fenster)
{
    // Every glyph quad starts with the glyph's top-left texture coordinate; those are unique
    // in the atlas, so they name the glyph.
    std::map<std::pair<float, float>, AtlasGlyphe> nach_uv;
    // Looked up afresh on each call, because the atlas may have grown since the last one. The
    // window must exist: unlike quads(), this method does not accept nullptr.
    for (const AtlasGlyphe& g : atlas_glyphen(*ImGui::GetIO().Fonts))
    {
        nach_uv[{g.uv_min.x, g.uv_min.y}] = g;
    }
    std::vector<GemalteGlyphe> gefunden;
    const ImDrawList& liste = *fenster->DrawList;
    for (const ImDrawCmd& cmd : liste.CmdBuffer)
    {
        const ImDrawIdx* idx = liste.IdxBuffer.Data + cmd.IdxOffset;
        const ImDrawVert* vtx = liste.VtxBuffer.Data + cmd.VtxOffset;
        // A quad is six indices of the form v, v+1, v+2, v, v+2, v+3, for example 4 5 6 4 6 7.
        // Anything else advances by one triangle; a recognised glyph adds another 3 below, so it
        // advances by 6. The bound keeps idx[i + 5] inside the command.
        for (unsigned int i = 0; i + 6 <= cmd.ElemCount; i += 3)
        {
            const unsigned int v = idx[i];
            if (idx[i + 1] != v + 1 || idx[i + 2] != v + 2 || idx[i + 3] != v || idx[i + 4] != v + 2 ||
                idx[i + 5] != v + 3)
            {
                continue;
            }
            const auto g = nach_uv.find({vtx[v].uv.x, vtx[v].uv.y});
            if (g == nach_uv.end())
            {
                continue;
            }
            const AtlasGlyphe& a = g->second;
            gefunden.push_back({vtx[v].pos, vtx[v + 2].pos, a.glyph, a.pixel, a.bitmap_breite, vtx[v].col});
            i += 3;
        }
    }
    return gefunden;
}

std::string Kopflos::text_in(const ImGuiWindow* fenster)
{
    std::string text;
    bool erstes = true;
    ImVec2 vorher_min;
    ImVec2 vorher_max;
    float naechster_stift = 0; // where the pen stands after the previous glyph
    for (const GemalteGlyphe& gemalt : glyphen(fenster))
    {
        const ImFontGlyph& glyph = *gemalt.glyph;
        const ImVec2 min = gemalt.min;
        const ImVec2 max = gemalt.max;
        // Scale from the font's glyph units to painted points: a glyph 9 units wide painted 18
        // points wide gives 2. A glyph without width would divide by zero and counts as unscaled.
        const float mass = glyph.X1 > glyph.X0 ? (max.x - min.x) / (glyph.X1 - glyph.X0) : 1.0f;
        // Undoes the glyph's left bearing to get the pen position. With min.x 12, X0 1 and scale 2
        // the pen stood at 10; an advance of 10 units then puts the next pen at 30.
        const float stift = min.x - glyph.X0 * mass;
        if (!erstes)
        {
            // A new row starts when the glyph lies left of the previous one or their vertical
            // extents do not overlap: after 10 to 20, a glyph at 22 to 30 breaks the line, one at
            // 12 to 18 does not.
            if (min.x < vorher_min.x || min.y >= vorher_max.y || max.y <= vorher_min.y)
            {
                text += '\n';
            }
            else if (stift > naechster_stift + glyph.AdvanceX * mass * 0.2f)
            {
                // ImGui emits no quad for a space, so it is inferred from a gap wider than a fifth
                // of this glyph's advance: with advance 10 and scale 2, more than 4 points.
                text += ' ';
            }
        }
        naechster_stift = stift + glyph.AdvanceX * mass;
        ImTextCharToUtf8(utf8_puffer_, glyph.Codepoint);
        text += utf8_puffer_;
        vorher_min = min;
        vorher_max = max;
        erstes = false;
    }
    if (!text.empty())
    {
        // Ends the last row so that texte() does not run two windows together; a window without
        // glyphs adds nothing.
        text += '\n';
    }
    return text;
}

float Kopflos::zellseite()
{
    const auto& spiel = view->spiel_modelview;
    // A cell is square and sized by the longer side of the block: 2 rows by 3 columns at symbol
    // size 20 give 60.
    return static_cast<float>(std::max(spiel.block_zeilen(), spiel.block_spalten())) *
           view->layout_modelview.symbolgroesse();
}

ImVec2 Kopflos::zelle(std::uint32_t zeile, std::uint32_t spalte)
{
    // Needs the board's window, so at least one frame must have run.
    const ImVec2 ursprung = brett_fenster()->Pos;
    const float seite = zellseite();
    return {ursprung.x + 2 + seite * static_cast<float>(spalte),
            ursprung.y + 2 + seite * static_cast<float>(zeile)};
}

ImVec2 Kopflos::quadrat(std::uint32_t zeile, std::uint32_t spalte, std::uint32_t j)
{
    const auto m = view->spiel_modelview.block_spalten();
    const float u = view->layout_modelview.symbolgroesse();
    const ImVec2 ecke = zelle(zeile, spalte);
    // Symbols fill the cell row by row. With 3 columns and size 20, j = 5 is column 2, row 1, and
    // its centre lies 50 right of and 30 below the corner.
    return {ecke.x + u * (static_cast<float>(j % m) + 0.5f), ecke.y + u * (static_cast<float>(j / m) + 0.5f)};
}

void Kopflos::zeiger(ImVec2 punkt)
{
    melde_zeiger(ImGui::GetIO(), punkt);
    frame();
}

// Each event gets its own frame: the item has to be hovered before the press, and a button
// normally fires on the release.
void Kopflos::klick(ImVec2 punkt)
{
    ImGuiIO& io = ImGui::GetIO();
    melde_zeiger(io, punkt);
    frame();
    melde_knopf(io, 0, true);
    frame();
    melde_knopf(io, 0, false);
    frame();
}

// ImGui keeps windows after they close, so a result other than nullptr does not mean the window is
// on screen; menue() checks Active for that reason.
ImGuiWindow* Kopflos::fenster(const char* name)
{
    // The panels are named "Name###id"; the toolkit knows them by "###id".
    if (ImGuiWindow* f = ImGui::FindWindowByName(name))
    {
        return f;
    }
    return ImGui::FindWindowByName(("###" + std::string(name)).c_str());
}

ImGuiWindow* Kopflos::brett_fenster()
{
    ImGuiWindow* zentral = fenster("central_panel");
    if (zentral == nullptr)
    {
        return nullptr;
    }
    // Returns the first child window, or falls through to nullptr when there is none.
    for (ImGuiWindow* kind : zentral->DC.ChildWindows)
    {
        return kind;
    }
    return nullptr;
}

std::vector<Quad> Kopflos::quads(const ImGuiWindow* fenster)
{
    std::vector<Quad> ergebnis;
    if (fenster == nullptr)
    {
        return ergebnis;
    }
    const ImDrawList& liste = *fenster->DrawList;
    const ImVec2 weiss = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (const ImDrawCmd& cmd : liste.CmdBuffer)
    {
        const ImDrawIdx* idx = liste.IdxBuffer.Data + cmd.IdxOffset;
        const ImDrawVert* vtx = liste.VtxBuffer.Data + cmd.VtxOffset;
        for (unsigned int i = 0; i + 6 <= cmd.ElemCount;)
        {
            const unsigned int v = idx[i];
            const bool rechteck = idx[i + 1] == v + 1 && idx[i + 2] == v + 2 && idx[i + 3] == v &&
                                  idx[i + 4] == v + 2 && idx[i + 5] == v + 3;
            if (rechteck)
            {
                const ImDrawVert& a = vtx[v];
                const ImDrawVert& b = vtx[v + 1];
                const ImDrawVert& c = vtx[v + 2];
                const ImDrawVert& d = vtx[v + 3];
                const bool achsen =
                    a.pos.y == b.pos.y && b.pos.x == c.pos.x && c.pos.y == d.pos.y && d.pos.x == a.pos.x;
                const bool einfarbig = a.col == b.col && a.col == c.col && a.col == d.col;
                // Solid fills use the atlas's white pixel as texture coordinate, which tells them
                // apart from glyphs and images.
                const bool gefuellt = a.uv.x == weiss.x && a.uv.y == weiss.y;
                if (achsen && einfarbig && gefuellt)
                {
                    ergebnis.push_back({a.pos, c.pos, a.col});
                    i += 6;
                    continue;
                }
            }
            // Only one triangle is skipped, so a quad that follows a lone triangle is still found:
            // with 9 indices, i = 0 fails and i = 3 matches.
            i += 3;
        }
    }
    return ergebnis;
}

// Costs a whole frame per point, since the hovered id is settled while the frame is built. An id
// of 0 would match empty space.
bool Kopflos::trifft(ImVec2 punkt, ImGuiID id)
{
    zeiger(punkt);
    return ImGui::GetCurrentContext()->HoveredId == id;
}

std::optional<ImVec2> Kopflos::treffer(ImGuiWindow* fenster, ImGuiID id, ImRect bereich, float schritt)
{
    // Left-aligned items are met on a line just inside the left padding; a flat window such
    // as the menu bar is searched along its middle.
    if (bereich.GetHeight() < 40)
    {
        // Probes at a fixed step, so an item narrower than the step can be missed, and the step
        // must be positive for the loop to end. From 0 to 10 with step 3 it tries 1, 4 and 7.
        for (float x = bereich.Min.x + 1; x < bereich.Max.x; x += schritt)
        {
            if (trifft({x, bereich.GetCenter().y}, id))
            {
                return ImVec2(x, bereich.GetCenter().y);
            }
        }
        return std::nullopt;
    }
    const float x = bereich.Min.x + fenster->WindowPadding.x + 4;
    for (float y = bereich.Min.y + 1; y < bereich.Max.y; y += schritt)
    {
        if (trifft({x, y}, id))
        {
            return ImVec2(x, y);
        }
    }
    return std::nullopt;
}

std::optional<ImRect> Kopflos::suche(ImGuiWindow* fenster, ImGuiID id, ImRect bereich, float schritt)
{
    const auto treffer_punkt = treffer(fenster, id, bereich, schritt);
    if (!treffer_punkt)
    {
        return std::nullopt;
    }
    // Each edge by halving the distance between a point inside and one outside.
    const auto kante = [&](ImVec2 innen, ImVec2 aussen)
    {
        // Twelve halvings shrink the distance by 4096, so 400 points come down to about 0.1. The
        // result is a point still on the item, provided the item is unbroken along the line.
        for (int i = 0; i < 12; ++i)
        {
            const ImVec2 mitte{(innen.x + aussen.x) / 2, (innen.y + aussen.y) / 2};
            (trifft(mitte, id) ? innen : aussen) = mitte;
        }
        return innen;
    };
    const ImVec2 p = *treffer_punkt;
    const float links = kante(p, {bereich.Min.x - 1, p.y}).x;
    const float rechts = kante(p, {bereich.Max.x + 1, p.y}).x;
    const float oben = kante(p, {p.x, bereich.Min.y - 1}).y;
    const float unten = kante(p, {p.x, bereich.Max.y + 1}).y;
    // The edges found lie just inside the item, so rounding outwards restores whole points: 10.06
    // to 109.9 becomes 10 to 110.
    return ImRect(std::floor(links), std::floor(oben), std::ceil(rechts), std::ceil(unten));
}

std::optional<ImRect> Kopflos::suche(const char* fenster_name, const char* label)
{
    ImGuiWindow* f = fenster(fenster_name);
    if (f == nullptr)
    {
        return std::nullopt;
    }
    // The label is hashed directly under the window's id, so an item inside a pushed id or a child
    // window is not found this way.
    return suche(f, f->GetID(label), f->Rect());
}

bool Kopflos::klick_auf(const char* fenster_name, const char* label)
{
    const auto rechteck = suche(fenster_name, label);
    if (!rechteck)
    {
        return false;
    }
    // The search left the pointer elsewhere, so klick() moves it back first. True means the widget
    // was found and clicked, not that it reacted.
    klick(rechteck->GetCenter());
    return true;
}

bool Kopflos::menue(const char* menue_name, const char* eintrag)
{
    ImGuiWindow* leiste = fenster("menu_bar");
    if (leiste == nullptr)
    {
        return false;
    }
    // The bar adds its own level to the id, so the hash is chained by hand: window, then bar, then
    // menu name.
    const ImGuiID menueleiste = ImHashStr(MENUELEISTEN_ID, 0, leiste->ID);
    const auto knopf = treffer(leiste, ImHashStr(menue_name, 0, menueleiste), leiste->Rect());
    if (!knopf)
    {
        return false;
    }
    klick(*knopf);
    ImGuiWindow* popup = fenster(ERSTES_MENUE_FENSTER);
    if (popup == nullptr || !popup->Active)
    {
        return false;
    }
    const auto punkt = treffer(popup, popup->GetID(eintrag), popup->Rect());
    if (!punkt)
    {
        return false;
    }
    klick(*punkt);
    frame(); // a dialog opens after the frame that follows
    return true;
}
