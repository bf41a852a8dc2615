// The board and the cell widget, checked on what the real view paints and does with clicks.
#include "ansichten.h"
#include "kopflos.h"

#include "view/sudokuzelle.h"

#include <gtest/gtest.h>

namespace
{

constexpr ImU32 HELLBLAU = IM_COL32(173, 216, 230, 255);
constexpr ImU32 HELLGRAU = IM_COL32(220, 220, 220, 255);
constexpr ImU32 DUNKELROT = IM_COL32(139, 0, 0, 255);

bool gleich(ImVec2 a, ImVec2 b)
{
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

// The quads painted exactly over a rectangle, in painting order.
std::vector<Quad> quads_auf(const std::vector<Quad>& alle, ImVec2 min, ImVec2 max)
{
    std::vector<Quad> treffer;
    for (const auto& q : alle)
    {
        if (gleich(q.min, min) && gleich(q.max, max))
        {
            treffer.push_back(q);
        }
    }
    return treffer;
}

// The colour a point ends up with: that of the last quad with an area over it.
ImU32 farbe_an(const std::vector<Quad>& alle, ImVec2 punkt)
{
    ImU32 farbe = 0;
    for (const auto& q : alle)
    {
        if (q.min.x < q.max.x && q.min.y < q.max.y && punkt.x >= q.min.x && punkt.x < q.max.x &&
            punkt.y >= q.min.y && punkt.y < q.max.y)
        {
            farbe = q.farbe;
        }
    }
    return farbe;
}

class Spielbrett : public ::testing::Test
{
  protected:
    Spielbrett() { k.frame(); }

    void typ(SpielTyp t)
    {
        k.view->spiel_modelview.neues_spiel(t);
        k.frame();
    }

    Kopflos k;
};

} // namespace

TEST_F(Spielbrett, DreiMalDreiSitztMitRahmenAchtPunkteInDerMitte)
{
    const ImVec2 mitte = Kopflos::fenster("central_panel")->Pos;
    const auto quads = Kopflos::quads(Kopflos::brett_fenster());
    ASSERT_GE(quads.size(), 4u);
    // The frame's top band: from 8 points inside the central area, 2 points high, around 540 points of cells.
    EXPECT_TRUE(gleich(quads[0].min, {mitte.x + 8, mitte.y + 8}));
    EXPECT_TRUE(gleich(quads[0].max, {mitte.x + 8 + 544, mitte.y + 10}));
    EXPECT_EQ(quads[0].farbe, DUNKELROT);
    // The first cell starts 2 points further in and is 60 points wide.
    EXPECT_TRUE(gleich(k.zelle(0, 0), {mitte.x + 10, mitte.y + 10}));
    EXPECT_EQ(quads_auf(quads, k.zelle(0, 0), k.zelle(1, 1)).front().farbe, HELLBLAU);
    // The last cell ends 540 points after the first began.
    EXPECT_EQ(quads_auf(quads, k.zelle(8, 8), {mitte.x + 550, mitte.y + 550}).front().farbe, HELLBLAU);
}

class ZellSeite : public ::testing::TestWithParam<Ansicht>
{
};

TEST_P(ZellSeite, FolgtTypUndZoom)
{
    Kopflos k(ImVec2(1600, 1000), GetParam().skalierung);
    k.view->spiel_modelview.neues_spiel(GetParam().typ);
    k.view->layout_modelview.set_zoom(GetParam().zoom);
    k.frame();
    // set_zoom is written back by the slider each frame; it reads the value first, so it stays.
    k.frame();
    EXPECT_FLOAT_EQ(k.zellseite(), GetParam().zellseite);
    const auto fuellungen = quads_auf(Kopflos::quads(Kopflos::brett_fenster()), k.zelle(0, 0), k.zelle(1, 1));
    ASSERT_FALSE(fuellungen.empty());
    EXPECT_EQ(fuellungen.front().farbe, HELLBLAU);
}

INSTANTIATE_TEST_SUITE_P(Typen, ZellSeite, ::testing::ValuesIn(ANSICHTEN), ansicht_name);

TEST_F(Spielbrett, KlickAufFuenfTraegtEinUndKlickAufZelleLeertSie)
{
    k.klick(k.quadrat(0, 0, 4));
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 5u);
    // The filled cell is one square over the whole cell: a click anywhere on it empties it.
    k.klick({k.zelle(0, 0).x + 5, k.zelle(0, 0).y + 55});
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 0u);
}

// A held square is followed while the pointer is elsewhere: back on it, the release enters its
// symbol; released elsewhere, nothing is entered anywhere.
TEST_F(Spielbrett, GehaltenesQuadratZaehltNurBeimLoslassenAufIhm)
{
    const auto halten_ueber = [&](ImVec2 weg, ImVec2 los)
    {
        ImGuiIO& io = ImGui::GetIO();
        k.zeiger(k.quadrat(0, 0, 4));
        melde_knopf(io, 0, true);
        k.frame();
        k.zeiger(weg);
        k.zeiger(los);
        melde_knopf(io, 0, false);
        k.frame();
    };
    halten_ueber(k.quadrat(4, 4, 0), k.quadrat(4, 4, 0));
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 0u);
    EXPECT_EQ(k.view->spiel_modelview.wert(4, 4), 0u);
    halten_ueber(k.quadrat(4, 4, 0), k.quadrat(0, 0, 4));
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 5u);
    EXPECT_EQ(k.view->spiel_modelview.wert(4, 4), 0u);
}

struct Anordnung
{
    const char* name;
    SpielTyp typ;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const Anordnung& fall, std::ostream* os)
{
    *os << fall.name;
}

class Kandidatengitter : public ::testing::TestWithParam<Anordnung>
{
};

// Each square enters the symbol of its place: row by row, left to right.
TEST_P(Kandidatengitter, QuadratTraegtSeinSymbolEin)
{
    Kopflos k;
    k.view->spiel_modelview.neues_spiel(GetParam().typ);
    k.frame();
    const auto n = k.view->spiel_modelview.block_zeilen() * k.view->spiel_modelview.block_spalten();
    for (std::uint32_t j = 0; j < n; ++j)
    {
        k.klick(k.quadrat(1, 1, j));
        EXPECT_EQ(k.view->spiel_modelview.wert(1, 1), j + 1) << "square " << j;
        k.klick(k.quadrat(1, 1, 0)); // anywhere on the filled cell empties it
        ASSERT_EQ(k.view->spiel_modelview.wert(1, 1), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Typen, Kandidatengitter,
                         ::testing::Values(Anordnung{"ZweiMalDrei", SpielTyp::Typ2x3},
                                           Anordnung{"DreiMalZwei", SpielTyp::Typ3x2},
                                           Anordnung{"VierMalVier", SpielTyp::Typ4x4}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Spielbrett, ZweiMalDreiHatUntenEinenLeerenStreifen)
{
    typ(SpielTyp::Typ2x3);
    // Below the two rows of three squares there is no square to click: the cell stays empty.
    const ImVec2 ecke = k.zelle(0, 0);
    k.klick({ecke.x + 30, ecke.y + 50});
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 0u);
}

TEST_F(Spielbrett, DreiMalZweiHatRechtsNebenDerErstenZeileEinenLeerenPlatz)
{
    typ(SpielTyp::Typ3x2);
    const ImVec2 ecke = k.zelle(0, 0);
    k.klick({ecke.x + 50, ecke.y + 10});
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 0u);
    k.klick({ecke.x + 30, ecke.y + 50}); // third row, second square: symbol 6
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 6u);
}

TEST_F(Spielbrett, NurMoeglicheZeigtLeereQuadrateDieNichtsEintragen)
{
    k.view->spiel_modelview.setze_wert(0, 0, 5);
    k.view->nur_moegliche = true;
    k.frame();
    k.klick(k.quadrat(0, 1, 4)); // where the 5 stood: now blank
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 1), 0u);
    k.klick(k.quadrat(0, 1, 3)); // 4 is still possible
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 1), 4u);
}

TEST_F(Spielbrett, ZeigerFaerbtQuadratHellgrau)
{
    const ImVec2 ecke = k.zelle(0, 0);
    k.zeiger(k.quadrat(0, 0, 4));
    const auto quads = Kopflos::quads(Kopflos::brett_fenster());
    const auto unter = quads_auf(quads, {ecke.x + 20, ecke.y + 20}, {ecke.x + 40, ecke.y + 40});
    ASSERT_EQ(unter.size(), 1u);
    EXPECT_EQ(unter.front().farbe, HELLGRAU);
    EXPECT_EQ(farbe_an(quads, {ecke.x + 30, ecke.y + 30}), HELLGRAU);
    EXPECT_EQ(farbe_an(quads, {ecke.x + 10, ecke.y + 10}), HELLBLAU); // the square beside it
}

// The pointer moving from one square to another, in another cell and row, changes where things
// are painted, not how many: the window compares such frames vertex by vertex.
TEST_F(Spielbrett, ZeigerBewegungLaesstDieGestaltDerZeichenlisteGleich)
{
    k.zeiger(k.quadrat(0, 0, 4));
    const ImDrawList& liste = *Kopflos::brett_fenster()->DrawList;
    const int ecken = liste.VtxBuffer.Size;
    const std::vector<ImDrawIdx> indizes(liste.IdxBuffer.begin(), liste.IdxBuffer.end());
    const auto befehle = [&]
    {
        std::vector<std::pair<unsigned int, unsigned int>> ergebnis;
        for (const ImDrawCmd& befehl : liste.CmdBuffer)
        {
            ergebnis.emplace_back(befehl.IdxOffset, befehl.ElemCount);
        }
        return ergebnis;
    };
    const auto befehle_vorher = befehle();
    k.zeiger(k.quadrat(4, 7, 2));
    const auto quads = Kopflos::quads(Kopflos::brett_fenster());
    EXPECT_EQ(farbe_an(quads, k.quadrat(4, 7, 2)), HELLGRAU);
    EXPECT_EQ(farbe_an(quads, k.quadrat(0, 0, 4)), HELLBLAU);
    EXPECT_EQ(liste.VtxBuffer.Size, ecken);
    EXPECT_EQ(std::vector<ImDrawIdx>(liste.IdxBuffer.begin(), liste.IdxBuffer.end()), indizes);
    EXPECT_EQ(befehle(), befehle_vorher);
}

// At a zoom whose cell side is no whole number, the last row still starts rows x side below
// the first, and a square keeps its place inside its cell.
TEST_F(Spielbrett, BruchteiligeZellseiteLaesstKeineZeileWandern)
{
    typ(SpielTyp::Typ3x2);
    k.view->layout_modelview.set_zoom(0.93);
    k.frame();
    const float u = k.view->layout_modelview.symbolgroesse();
    ASSERT_NE(u, std::floor(u));
    const ImVec2 ecke = k.zelle(5, 5);
    const ImVec2 quadrat_min{ecke.x + u, ecke.y + 2 * u}; // symbol 6: third row, second square
    k.zeiger({quadrat_min.x + u / 2, quadrat_min.y + u / 2});
    const auto quads = Kopflos::quads(Kopflos::brett_fenster());
    const auto fuellung = quads_auf(quads, ecke, {ecke.x + k.zellseite(), ecke.y + k.zellseite()});
    ASSERT_FALSE(fuellung.empty());
    EXPECT_EQ(fuellung.front().farbe, HELLBLAU);
    const auto unter = quads_auf(quads, quadrat_min, {quadrat_min.x + u, quadrat_min.y + u});
    ASSERT_EQ(unter.size(), 1u);
    EXPECT_EQ(unter.front().farbe, HELLGRAU);
}

TEST_F(Spielbrett, ZellenOhneBoxSindZugedeckt)
{
    typ(SpielTyp::Typ5x9);
    const auto quads = Kopflos::quads(Kopflos::brett_fenster());
    // (0,9) lies in no grid: its last quad is the dark-red cover; (0,8) is an ordinary cell.
    const auto ohne_box = quads_auf(quads, k.zelle(0, 9), k.zelle(1, 10));
    ASSERT_FALSE(ohne_box.empty());
    EXPECT_EQ(ohne_box.back().farbe, DUNKELROT);
    const auto mit_box = quads_auf(quads, k.zelle(0, 8), k.zelle(1, 9));
    ASSERT_FALSE(mit_box.empty());
    EXPECT_EQ(mit_box.back().farbe, HELLBLAU);
}

TEST_F(Spielbrett, BoxEckeZeichnetZweiLinienInnenKeine)
{
    const auto quads = Kopflos::quads(Kopflos::brett_fenster());
    const ImVec2 a = k.zelle(0, 0);
    const ImVec2 b = k.zelle(1, 1);
    // ObenLinks: a 2-point line centred on the top edge and one on the left edge, corner to corner.
    EXPECT_EQ(quads_auf(quads, {a.x, a.y - 1}, {b.x, a.y + 1}).size(), 1u);
    EXPECT_EQ(quads_auf(quads, {a.x - 1, a.y}, {a.x + 1, b.y}).size(), 1u);
    // Innen (1,1): no line centred on any of its edges.
    const ImVec2 c = k.zelle(1, 1);
    const ImVec2 d = k.zelle(2, 2);
    EXPECT_TRUE(quads_auf(quads, {c.x, c.y - 1}, {d.x, c.y + 1}).empty());
    EXPECT_TRUE(quads_auf(quads, {c.x - 1, c.y}, {c.x + 1, d.y}).empty());
}

TEST_F(Spielbrett, GrosseBretterScrollen)
{
    typ(SpielTyp::Typ4x4);
    k.frame();
    ImGuiWindow* brett = Kopflos::brett_fenster();
    EXPECT_TRUE(brett->ScrollbarX);
    EXPECT_TRUE(brett->ScrollbarY);
    typ(SpielTyp::Typ2x2);
    k.frame();
    EXPECT_FALSE(brett->ScrollbarX);
    EXPECT_FALSE(brett->ScrollbarY);
}

TEST(Symbole, SiebzehnZeichenVomLeerzeichenBisG)
{
    EXPECT_EQ(std::string(SYMBOLE.begin(), SYMBOLE.end()), " 123456789ABCDEFG");
}

TEST_F(Spielbrett, QuadrateSindMitDerTastaturErreichbar)
{
    // A click puts the keyboard focus on the board; the arrow keys move it from square to
    // square and the space bar enters the focused square's symbol.
    k.klick(k.quadrat(0, 0, 0));
    k.klick(k.quadrat(0, 0, 0)); // empties the cell again
    ASSERT_EQ(k.view->spiel_modelview.wert(0, 0), 0u);
    ImGuiIO& io = ImGui::GetIO();
    const auto taste = [&](ImGuiKey code)
    {
        melde_taste(io, code, true);
        k.frame();
        melde_taste(io, code, false);
        k.frame();
    };
    taste(ImGuiKey_DownArrow);
    taste(ImGuiKey_RightArrow);
    taste(ImGuiKey_Space);
    std::uint32_t eingetragen = 0;
    for (std::uint32_t r = 0; r < 9; ++r)
    {
        for (std::uint32_t c = 0; c < 9; ++c)
        {
            eingetragen += k.view->spiel_modelview.wert(r, c) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(eingetragen, 1u);
}
