// CPU time of one frame of the real view, headless at 1600 x 1000, on the heaviest boards,
// beside a reference frame that paints the same squares, fills and symbols with bare Dear
// ImGui calls and no modelview. Run: build/bench/frame_bench --benchmark_repetitions=5
#include "fassung/imgui_fassung.h"
#include "kopflos.h"

#include "view/sudokuzelle.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{

// The boards aufbauen can set up for echter_frame. The switch there has no default, so a new value
// needs its own case, and a Referenz of the same shape to be timed beside it.
enum class Belegung
{
    VierMalVierLeerNurMoegliche,
    FuenfMalNeunLeer,
    DreiMalDreiHalbVoll,
    DreiMalDreiLeer,
};

void aufbauen(Kopflos& k, Belegung brett)
{
    auto& spiel = k.view->spiel_modelview;
    switch (brett)
    {
    case Belegung::VierMalVierLeerNurMoegliche:
        spiel.neues_spiel(SpielTyp::Typ4x4);
        k.view->nur_moegliche = true;
        break;
    case Belegung::FuenfMalNeunLeer:
        spiel.neues_spiel(SpielTyp::Typ5x9);
        break;
    case Belegung::DreiMalDreiHalbVoll:
        spiel.neues_spiel(SpielTyp::Typ3x3);
        for (std::uint32_t r = 0; r < 9; ++r)
        {
            // Every second column gives five filled cells a row, 45 of 81; referenz_inhalt picks
            // the same columns with s % 2 == 0.
            for (std::uint32_t c = 0; c < 9; c += 2)
            {
                // The rows are shifted by 0, 3, 6, 1, 4, 7, 2, 5 and 8, so no value repeats in a
                // row, column or box. Row 4, column 2 gives (3 + 1 + 2) % 9 + 1 = 7.
                spiel.setze_wert(r, c, (3 * (r % 3) + r / 3 + c) % 9 + 1);
            }
        }
        break;
    case Belegung::DreiMalDreiLeer: // the start-up board
        spiel.neues_spiel(SpielTyp::Typ3x3);
        break;
    }
    // Settle fonts and layout before timing.
    for (int i = 0; i < 3; ++i)
    {
        k.frame();
    }
}

void echter_frame(benchmark::State& state, Belegung brett)
{
    Kopflos k;
    aufbauen(k, brett);
    melde_zeiger(ImGui::GetIO(), ImVec2(700, 400)); // over the board, so hover is worked out too
    for (auto _ : state)
    {
        k.frame();
    }
}

// The same picture without the program: the menu bar and the panels' widgets, and per cell a
// fill, per square a button, fill and symbol, per cell four outline bands and two box lines.
struct Referenz
{
    std::uint32_t zeilen;
    std::uint32_t spalten;
    // Squares per cell, n rows of m: 16 x 16 cells of 4 x 4 come to 4096 squares, 21 x 21 cells of
    // 3 x 3 to 3969.
    std::uint32_t n;
    std::uint32_t m;
    // When set, cells in even columns get one large symbol instead of n * m small ones: on the 9 x
    // 9 board 45 + 36 * 9 = 369 buttons, against 729.
    bool halb_voll;
};

// The menu bar and the two panels with the same widgets, as plain windows.
void referenz_rahmen(Schriften& schriften)
{
    const ImGuiWindowFlags fest = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1600, 21));
    // Without the MenuBar flag BeginMenuBar returns false, and the menus would be missing from the
    // timing.
    ImGui::Begin("ref_menue", nullptr, fest | ImGuiWindowFlags_MenuBar);
    if (ImGui::BeginMenuBar())
    {
        for (const char* menue : {"Datei", "Ansicht", "Hilfe"})
        {
            if (ImGui::BeginMenu(menue))
            {
                ImGui::EndMenu();
            }
        }
        ImGui::EndMenuBar();
    }
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(0, 21));
    ImGui::SetNextWindowSize(ImVec2(150, 979));
    ImGui::Begin("ref_links", nullptr, fest);
    schrift_beginnen(schriften.ueberschrift(), Schriften::UEBERSCHRIFTGROESSE);
    ImGui::TextUnformatted("Auswahl");
    ImGui::PopFont();
    ImGui::TextUnformatted("3x3");
    ImGui::Separator();
    for (const char* typ : {"5x9", "4x4", "3x3", "2x3", "3x2", "2x2"})
    {
        ImGui::Button(typ);
    }
    // The slider reads and writes through pointers as double, so the value and both limits must
    // have that type; static keeps the value from frame to frame.
    static double zoom = 1.0;
    const double min = 0.8;
    const double max = 3.0;
    ImGui::SliderScalar("Zoom", ImGuiDataType_Double, &zoom, &min, &max, "%.2f",
                        ImGuiSliderFlags_AlwaysClamp);
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(1400, 21));
    ImGui::SetNextWindowSize(ImVec2(200, 979));
    ImGui::Begin("ref_rechts", nullptr, fest);
    schrift_beginnen(schriften.ueberschrift(), Schriften::UEBERSCHRIFTGROESSE);
    ImGui::TextUnformatted("Steuerung");
    ImGui::PopFont();
    ImGui::TextUnformatted("Spiel Status");
    ImGui::Separator();
    ImGui::Button("Spiel Lösen", ImVec2(ImGui::GetContentRegionAvail().x, 0));
    ImGui::Separator();
    ImGui::Button("Nur Mögliche Anzeigen", ImVec2(ImGui::GetContentRegionAvail().x, 0));
    ImGui::Separator();
    ImGui::End();
}

void referenz_inhalt(const Referenz& r, Schriften& schriften)
{
    referenz_rahmen(schriften);
    ImGui::SetNextWindowPos(ImVec2(160, 30));
    ImGui::SetNextWindowSize(ImVec2(1280, 970));
    ImGui::Begin("referenz", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_HorizontalScrollbar);
    // With no spacing, squares and cells touch and the cursor steps by exactly their size. Pushed
    // inside the window, it must be popped before End.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    const float u = 20.0f;
    const float seite = static_cast<float>(std::max(r.n, r.m)) * u;
    const ImU32 blau = IM_COL32(173, 216, 230, 255);
    const ImU32 grau = IM_COL32(220, 220, 220, 255);
    const ImU32 rot = IM_COL32(139, 0, 0, 255);
    ImDrawList& liste = *ImGui::GetWindowDrawList();
    // The button comes first because the hover and visibility queries refer to the last item, and
    // because it moves the layout on even when nothing is drawn.
    const auto symbol = [&](float s, char c)
    {
        const ImVec2 a = ImGui::GetCursorScreenPos();
        ImGui::InvisibleButton("q", ImVec2(s, s));
        const bool ueber = ImGui::IsItemHovered();
        // Sixteen rows of 80 points need 1280, more than the window's 970, so squares below the
        // edge cost a button but no fill or text.
        if (!ImGui::IsItemVisible())
        {
            return;
        }
        liste.AddRectFilled(a, ImVec2(a.x + s, a.y + s), ueber ? grau : blau);
        ImFont* font = schriften.symbol(0.8f * s);
        const char text[2] = {c, 0};
        liste.AddText(font, 0.8f * s, ImVec2(a.x + s * 0.3f, a.y + s * 0.1f), IM_COL32_BLACK, text, text + 1);
    };
    for (std::uint32_t z = 0; z < r.zeilen; ++z)
    {
        for (std::uint32_t s = 0; s < r.spalten; ++s)
        {
            if (s > 0)
            {
                ImGui::SameLine(0, 0);
            }
            const ImVec2 a = ImGui::GetCursorScreenPos();
            const ImVec2 b{a.x + seite, a.y + seite};
            liste.AddRectFilled(a, b, blau);
            // Every button is called "q", so only the pushed IDs of cell and square keep them
            // apart. Row 2, column 3 of a board 9 wide gives 2 * 9 + 3 = 21.
            ImGui::PushID(static_cast<int>(z * r.spalten + s));
            // The group makes the cell one item: its rows of squares start at the cell's left
            // edge, and the next SameLine continues beside the whole cell.
            ImGui::BeginGroup();
            if (r.halb_voll && s % 2 == 0)
            {
                symbol(seite, '5');
            }
            else
            {
                for (std::uint32_t i = 0; i < r.n; ++i)
                {
                    for (std::uint32_t k = 0; k < r.m; ++k)
                    {
                        if (k > 0)
                        {
                            ImGui::SameLine(0, 0);
                        }
                        ImGui::PushID(static_cast<int>(i * r.m + k));
                        // Symbols wrap after 9: in a 4 x 4 cell, index 8 draws '9', index 9 '1'
                        // again and index 15 '7'.
                        symbol(u, static_cast<char>('1' + (i * r.m + k) % 9));
                        ImGui::PopID();
                    }
                }
            }
            ImGui::EndGroup();
            ImGui::PopID();
            // The draw list paints in order, so the lines come after the squares, whose fills
            // would cover them. The four bands lie 2 points outside the cell; the two box lines
            // straddle its top and left edges.
            liste.AddRectFilled({a.x - 2, a.y - 2}, {b.x + 2, a.y}, rot);
            liste.AddRectFilled({a.x - 2, b.y}, {b.x + 2, b.y + 2}, rot);
            liste.AddRectFilled({a.x - 2, a.y}, {a.x, b.y}, rot);
            liste.AddRectFilled({b.x, a.y}, {b.x + 2, b.y}, rot);
            liste.AddRectFilled({a.x, a.y - 1}, {b.x, a.y + 1}, rot);
            liste.AddRectFilled({a.x - 1, a.y}, {a.x + 1, b.y}, rot);
        }
    }
    ImGui::PopStyleVar();
    ImGui::End();
}

void referenz_frame(benchmark::State& state, Referenz r)
{
    Kopflos k; // for its context and fonts; the view itself is never called
    melde_zeiger(ImGui::GetIO(), ImVec2(700, 400));
    const auto ein_frame = [&]
    {
        ImGui::NewFrame();
        referenz_inhalt(r, *k.schriften);
        ImGui::Render();
        // The rebuild waits until Render has ended the frame, because before 1.92 ImGui locks the
        // atlas while a frame is open.
        if (k.schriften->neu_bauen_noetig())
        {
            k.schriften->neu_bauen();
        }
        // Takes the renderer's part: from 1.92 on it marks requested textures as done; before that
        // it fetches the atlas pixels, which builds the atlas NewFrame needs.
        ohne_renderer_texturen(ImGui::GetIO());
    };
    for (int i = 0; i < 3; ++i)
    {
        ein_frame();
    }
    for (auto _ : state)
    {
        ein_frame();
    }
}

// The font atlas rebuilt for a zoom change: text fonts plus both symbol sizes of the board,
// at the largest zoom on the "4x4" board (squares of 60 points, filled cells of 240).
void atlas_neu_bauen(benchmark::State& state, float skalierung)
{
    Kopflos k(ImVec2(1600, 1000), skalierung);
    for (auto _ : state)
    {
        // The sizes are 48 and 192, four fifths of the side as in referenz_inhalt, and are asked
        // for before the rebuild they belong to.
        k.schriften->symbol(0.8f * 60.0f);
        k.schriften->symbol(0.8f * 240.0f);
        k.schriften->neu_bauen();
        // On the clock too: before 1.92 this includes fetching the atlas as RGBA pixels.
        ohne_renderer_texturen(ImGui::GetIO());
    }
}

} // namespace

BENCHMARK_CAPTURE(atlas_neu_bauen, skalierung_1, 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(atlas_neu_bauen, skalierung_2, 2.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(echter_frame, vier_mal_vier_leer_nur_moegliche, Belegung::VierMalVierLeerNurMoegliche)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenz_frame, vier_mal_vier_leer, Referenz{16, 16, 4, 4, false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(echter_frame, fuenf_mal_neun_leer, Belegung::FuenfMalNeunLeer)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenz_frame, fuenf_mal_neun_leer, Referenz{21, 21, 3, 3, false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(echter_frame, drei_mal_drei_halb_voll, Belegung::DreiMalDreiHalbVoll)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenz_frame, drei_mal_drei_halb_voll, Referenz{9, 9, 3, 3, true})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(echter_frame, drei_mal_drei_leer, Belegung::DreiMalDreiLeer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(referenz_frame, drei_mal_drei_leer, Referenz{9, 9, 3, 3, false})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
