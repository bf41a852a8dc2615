// The plan for drawing and showing a frame, without a display: the backend's scissor rounding,
// which commands reach the damage and the cut draw list that draws them there, when the frame
// must be drawn whole, and what is shown where, in OpenGL's coordinates from the bottom left.
#include "flaechenlisten.h"
#include "plattform/zeichenplan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

void PrintTo(const GlRechteck& r, std::ostream* aus)
{
    *aus << r.breite << " x " << r.hoehe << " at (" << r.x << ", " << r.y << ")";
}

void PrintTo(Zeichenplan::Zeigen zeigen, std::ostream* aus)
{
    constexpr const char* NAMEN[] = {"Nichts", "Tauschen", "Kopieren", "SchadenTauschen"};
    *aus << NAMEN[static_cast<int>(zeigen)];
}

namespace
{

const Unterschied GANZ{Unterschied::Art::Ganz, {}};

Unterschied teile(std::vector<Rechteck> rechtecke)
{
    return {Unterschied::Art::Teile, std::move(rechtecke)};
}

std::vector<Liste> listen(const std::vector<std::vector<Flaeche>>& flaechen)
{
    std::vector<Liste> ergebnis;
    for (const auto& f : flaechen)
    {
        ergebnis.emplace_back(f);
    }
    return ergebnis;
}

// --- The backend's scissor rounding ----------------------------------------------------------

struct SchereFall
{
    const char* name;
    float skalierung;
    ImVec2 ursprung;
    ImVec4 clip;
    Rechteck erwartet;
};

void PrintTo(const SchereFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Schere : public testing::TestWithParam<SchereFall>
{
};

} // namespace

// Moved by the origin, scaled, truncated; its bottom edge is counted from the framebuffer's
// bottom, so that a fractional bottom rounds up and the height is cut from there.
TEST_P(Schere, WieDasBackendRundet)
{
    const SchereFall& fall = GetParam();
    BildSicht bild(fall.ursprung, ImVec2(100, 100), ImVec2(fall.skalierung, fall.skalierung));
    EXPECT_EQ(schere_des_backends(fall.clip, bild), fall.erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Schere,
    testing::Values(SchereFall{"Eins", 1.0f, {0, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}},
                    SchereFall{"EinsGebrochen", 1.0f, {0, 0}, {10.5f, 20.5f, 30.7f, 40.2f}, {10, 22, 30, 41}},
                    SchereFall{"EinsEinViertel", 1.25f, {0, 0}, {8, 16, 24, 32}, {10, 20, 30, 40}},
                    SchereFall{"EinsEinHalb", 1.5f, {0, 0}, {10, 10, 21, 21}, {15, 16, 31, 32}},
                    SchereFall{"Zwei", 2.0f, {0, 0}, {0.25f, 0.25f, 10.25f, 10.25f}, {0, 1, 20, 21}},
                    SchereFall{"Ursprung", 1.0f, {100, 50}, {110, 60, 130, 80}, {10, 10, 30, 30}},
                    SchereFall{"Leer", 1.0f, {0, 0}, {30, 30, 30, 40}, {}}),
    [](const testing::TestParamInfo<SchereFall>& fall) { return fall.param.name; });

// --- The cut draw list -----------------------------------------------------------------------

namespace
{

struct SchnittFall
{
    const char* name;
    std::vector<std::vector<Flaeche>> flaechen;
    std::vector<Rechteck> bereiche;
    // For every command of the cut list: its list and command in the frame, and the scissor box
    // the backend sets for it.
    struct Befehl
    {
        std::size_t liste;
        std::size_t befehl;
        Rechteck schere;
    };
    std::vector<Befehl> erwartet;
    float skalierung = 1.0f;
    // The first list's first two rectangles drawn by one command.
    bool ein_befehl = false;
};

void PrintTo(const SchnittFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Schnitt : public testing::TestWithParam<SchnittFall>
{
};

} // namespace

// Every command that reaches a rectangle, once per rectangle, in drawing order, cut to it by a
// clip rectangle that the backend turns into exactly that scissor box; its indices lead to the
// same vertices as in the frame, and the cut list holds no other vertices.
TEST_P(Schnitt, BefehleDieDenSchadenErreichen)
{
    const SchnittFall& fall = GetParam();
    std::vector<Liste> quelle = listen(fall.flaechen);
    if (fall.ein_befehl)
    {
        quelle[0].befehle[0].ElemCount = 12;
        quelle[0].befehle.erase(quelle[0].befehle.begin() + 1);
    }
    const BildSicht b = bild(quelle, fall.skalierung);
    const Zeichenplan plan = planen(teile(fall.bereiche), b, {b.flaeche.x1, b.flaeche.y1},
                                    {Zeigeweg::Bildpuffer, false, b.flaeche.x1, b.flaeche.y1, true});
    ASSERT_FALSE(plan.zeichnung.ganz);
    const Teilliste& teil = plan.zeichnung.teil;
    ASSERT_EQ(teil.befehle.size(), fall.erwartet.size());
    std::size_t ecken = 0;
    for (std::size_t i = 0; i < fall.erwartet.size(); ++i)
    {
        const ImDrawCmd& geschnitten = teil.befehle[i];
        const ImDrawCmd& original = quelle[fall.erwartet[i].liste].befehle[fall.erwartet[i].befehl];
        const Liste& herkunft = quelle[fall.erwartet[i].liste];
        EXPECT_EQ(schere_des_backends(geschnitten.ClipRect, b), fall.erwartet[i].schere) << i;
        EXPECT_EQ(textur_von(geschnitten), textur_von(original)) << i;
        ASSERT_EQ(geschnitten.ElemCount, original.ElemCount) << i;
        EXPECT_EQ(geschnitten.VtxOffset, ecken) << i;
        unsigned int groesster = 0;
        for (unsigned int k = 0; k < original.ElemCount; ++k)
        {
            const ImDrawVert& soll =
                herkunft.ecken[original.VtxOffset + herkunft.indizes[original.IdxOffset + k]];
            const ImDrawIdx index = teil.indizes[geschnitten.IdxOffset + k];
            groesster = std::max<unsigned int>(groesster, index);
            ASSERT_LT(geschnitten.VtxOffset + index, teil.ecken.size());
            EXPECT_EQ(std::memcmp(&teil.ecken[geschnitten.VtxOffset + index], &soll, sizeof(ImDrawVert)), 0)
                << i << ", index " << k;
        }
        ecken += groesster + 1;
    }
    EXPECT_EQ(teil.ecken.size(), ecken);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Schnitt,
    testing::Values(
        SchnittFall{"ReichtHinein", {{{10, 10, 20, 20}}}, {{12, 12, 14, 14}}, {{0, 0, {12, 12, 14, 14}}}},
        // The scissor box meets the rectangle, no triangle does.
        SchnittFall{"ReichtNichtHinein", {{{50, 50, 60, 60}}}, {{10, 10, 20, 20}}, {}},
        SchnittFall{"SchereTrifftNicht",
                    {{{0, 0, 100, 100, ROT, textur_id(0), {50, 50, 100, 100}}}},
                    {{10, 10, 20, 20}},
                    {}},
        SchnittFall{"SchereSchneidetMit",
                    {{{0, 0, 100, 100, ROT, textur_id(0), {0, 0, 50, 100}}}},
                    {{40, 10, 60, 20}},
                    {{0, 0, {40, 10, 50, 20}}}},
        SchnittFall{"ZweiRechteckeZweimal",
                    {{{0, 0, 100, 20}}},
                    {{10, 5, 20, 15}, {70, 5, 80, 15}},
                    {{0, 0, {10, 5, 20, 15}}, {0, 0, {70, 5, 80, 15}}}},
        SchnittFall{"Zeichenreihenfolge",
                    {{{10, 10, 20, 20}, {60, 60, 70, 70}, {15, 15, 25, 25}}, {{12, 12, 30, 30}}},
                    {{12, 12, 22, 22}},
                    {{0, 0, {12, 12, 22, 22}}, {0, 2, {12, 12, 22, 22}}, {1, 0, {12, 12, 22, 22}}}},
        // A triangle a pixel beside the rectangle still counts (rounding), two pixels off not.
        SchnittFall{"EinPixelDaneben", {{{0, 0, 20, 20}}}, {{21, 0, 30, 10}}, {{0, 0, {21, 0, 30, 10}}}},
        SchnittFall{"ZweiPixelDaneben", {{{0, 0, 20, 20}}}, {{22, 0, 30, 10}}, {}},
        // One command of two rectangles far apart: the bounds reach the rectangle between them,
        // no triangle does; one that a triangle reaches is drawn with every vertex it uses.
        SchnittFall{
            "UmrissOhneDreieck", {{{0, 0, 10, 10}, {40, 40, 50, 50}}}, {{20, 20, 30, 30}}, {}, 1.0f, true},
        SchnittFall{"UmrissMitDreieck",
                    {{{0, 0, 10, 10}, {40, 40, 50, 50}}},
                    {{42, 42, 44, 44}},
                    {{0, 0, {42, 42, 44, 44}}},
                    1.0f,
                    true},
        SchnittFall{
            "EinsEinViertel", {{{0, 0, 100, 100}}}, {{13, 17, 57, 91}}, {{0, 0, {13, 17, 57, 91}}}, 1.25f},
        SchnittFall{
            "EinsEinHalb", {{{0, 0, 100, 100}}}, {{13, 17, 57, 91}}, {{0, 0, {13, 17, 57, 91}}}, 1.5f},
        SchnittFall{"Zwei", {{{0, 0, 100, 100}}}, {{13, 17, 157, 191}}, {{0, 0, {13, 17, 157, 191}}}, 2.0f}),
    [](const testing::TestParamInfo<SchnittFall>& fall) { return fall.param.name; });

// A command that starts at a vertex offset of its own: the cut list holds exactly its vertices,
// from the first it uses, with its indices counted from there; the next command follows them.
TEST(Schnitt, EckenUndIndizesNeuGezaehlt)
{
    std::vector<Liste> quelle = listen({{{0, 0, 10, 10}, {30, 30, 40, 40}, {60, 60, 70, 70}}});
    ImDrawCmd& dritter = quelle[0].befehle[2];
    dritter.VtxOffset = 4;
    for (unsigned int k = 0; k < dritter.ElemCount; ++k)
    {
        quelle[0].indizes[dritter.IdxOffset + k] =
            static_cast<ImDrawIdx>(quelle[0].indizes[dritter.IdxOffset + k] - 4);
    }
    const BildSicht b = bild(quelle);
    const Zeichenplan plan = planen(teile({{32, 32, 34, 34}, {62, 62, 64, 64}}), b, {100, 100},
                                    {Zeigeweg::Bildpuffer, false, 100, 100, true});
    ASSERT_FALSE(plan.zeichnung.ganz);
    const Teilliste& teil = plan.zeichnung.teil;
    ASSERT_EQ(teil.befehle.size(), 2u);
    EXPECT_EQ(teil.befehle[0].VtxOffset, 0u);
    EXPECT_EQ(teil.befehle[0].IdxOffset, 0u);
    EXPECT_EQ(teil.befehle[1].VtxOffset, 4u);
    EXPECT_EQ(teil.befehle[1].IdxOffset, 6u);
    EXPECT_EQ(teil.indizes, (std::vector<ImDrawIdx>{0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(teil.ecken.size(), 8u);
    EXPECT_EQ(std::memcmp(teil.ecken.data(), &quelle[0].ecken[4], 8 * sizeof(ImDrawVert)), 0);
}

// --- Whole or in parts, and what is shown ----------------------------------------------------

namespace
{

struct PlanFall
{
    const char* name;
    Unterschied unterschied;
    Bildstand stand;
    std::array<int, 2> framebuffer;
    // Expected:
    bool ganz;
    std::vector<GlRechteck> scheren;
    Zeichenplan::Zeigen zeigen;
    std::vector<GlRechteck> gezeigt;
    bool nochmal = false;
    std::vector<bool> danach_ganz = {}; // the drawings after the first picture, whole or in part
    // The frame: one rectangle over the whole of it.
    ImVec2 groesse{100, 100};
    float skalierung = 1.0f;
    ImVec2 ursprung{0, 0};
};

void PrintTo(const PlanFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Plan : public testing::TestWithParam<PlanFall>
{
};

using Z = Zeichenplan::Zeigen;
constexpr Zeigeweg TEILKOPIE = Zeigeweg::Teilkopie;
constexpr Zeigeweg BILDPUFFER = Zeigeweg::Bildpuffer;

} // namespace

TEST_P(Plan, GanzOderInTeilen)
{
    const PlanFall& fall = GetParam();
    const std::vector<Liste> liste{Liste(
        {{0, 0, fall.groesse.x, fall.groesse.y, ROT, textur_id(0), {0, 0, fall.groesse.x, fall.groesse.y}}})};
    BildSicht b = bild(liste, fall.skalierung, fall.groesse);
    b.ursprung = fall.ursprung;
    const Zeichenplan plan = planen(fall.unterschied, b, fall.framebuffer, fall.stand);
    EXPECT_EQ(plan.breite, fall.framebuffer[0]);
    EXPECT_EQ(plan.hoehe, fall.framebuffer[1]);
    EXPECT_EQ(plan.neue_groesse,
              fall.framebuffer[0] != fall.stand.breite || fall.framebuffer[1] != fall.stand.hoehe);
    EXPECT_EQ(plan.zeichnung.ganz, fall.ganz);
    EXPECT_EQ(plan.zeichnung.scheren, fall.scheren);
    EXPECT_EQ(plan.zeigen, fall.zeigen);
    EXPECT_EQ(plan.gezeigt, fall.gezeigt);
    EXPECT_EQ(plan.nochmal, fall.nochmal);
    std::vector<bool> danach_ganz;
    for (const Zeichnung& z : plan.danach)
    {
        danach_ganz.push_back(z.ganz);
    }
    EXPECT_EQ(danach_ganz, fall.danach_ganz);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Plan,
    testing::Values(
        PlanFall{
            "GanzGetauscht", GANZ, {BILDPUFFER, true, 100, 100, true}, {100, 100}, true, {}, Z::Tauschen, {}},
        PlanFall{"GanzKopiert",
                 GANZ,
                 {TEILKOPIE, false, 100, 100, false},
                 {100, 100},
                 true,
                 {},
                 Z::Kopieren,
                 {{0, 0, 100, 100}}},
        PlanFall{"TeileGetauscht",
                 teile({{10, 20, 30, 40}}),
                 {BILDPUFFER, false, 100, 100, true},
                 {100, 100},
                 false,
                 {{10, 60, 20, 20}},
                 Z::Tauschen,
                 {}},
        PlanFall{"TeileMitSchaden",
                 teile({{10, 20, 30, 40}}),
                 {BILDPUFFER, true, 100, 100, true},
                 {100, 100},
                 false,
                 {{10, 60, 20, 20}},
                 Z::SchadenTauschen,
                 {{10, 60, 20, 20}}},
        PlanFall{"TeileKopiert",
                 teile({{10, 20, 30, 40}}),
                 {TEILKOPIE, false, 100, 100, false},
                 {100, 100},
                 false,
                 {{10, 60, 20, 20}},
                 Z::Kopieren,
                 {{10, 60, 20, 20}}},
        // Each copy is a round trip to the X server: the bounds once, unless they are much larger.
        PlanFall{"NaheEineKopie",
                 teile({{0, 0, 10, 10}, {80, 80, 100, 100}}),
                 {TEILKOPIE, false, 100, 100, false},
                 {100, 100},
                 false,
                 {{0, 90, 10, 10}, {80, 0, 20, 20}},
                 Z::Kopieren,
                 {{0, 0, 100, 100}}},
        PlanFall{"FerneEinzelnKopiert",
                 teile({{0, 0, 10, 10}, {900, 900, 1000, 1000}}),
                 {TEILKOPIE, false, 1000, 1000, false},
                 {1000, 1000},
                 false,
                 {{0, 990, 10, 10}, {900, 0, 100, 100}},
                 Z::Kopieren,
                 {{0, 990, 10, 10}, {900, 0, 100, 100}},
                 false,
                 {},
                 {1000, 1000}},
        // Nothing differs where a pixel is drawn: nothing to draw or show.
        PlanFall{"KeineRechtecke",
                 teile({}),
                 {BILDPUFFER, true, 100, 100, true},
                 {100, 100},
                 false,
                 {},
                 Z::Nichts,
                 {}},
        PlanFall{"KeineRechteckeTeilkopie",
                 teile({}),
                 {TEILKOPIE, false, 100, 100, false},
                 {100, 100},
                 false,
                 {},
                 Z::Nichts,
                 {}},
        // A new size: whole, swapped so that the window system learns the size, and whole once more.
        PlanFall{"NeueGroesse",
                 teile({{10, 20, 30, 40}}),
                 {BILDPUFFER, true, 100, 100, true},
                 {120, 100},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 true,
                 {},
                 {120, 100}},
        PlanFall{"NeueGroesseTeilkopie",
                 teile({{10, 20, 30, 40}}),
                 {TEILKOPIE, false, 100, 100, false},
                 {120, 100},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 true,
                 {},
                 {120, 100}},
        PlanFall{"RueckpufferUnbekannt",
                 teile({{10, 20, 30, 40}}),
                 {TEILKOPIE, false, 100, 100, true},
                 {100, 100},
                 true,
                 {},
                 Z::Kopieren,
                 {{0, 0, 100, 100}}},
        // The first picture: no old size to show it cut to; the back buffer made known again
        // after the swap, and a part drawn unseen.
        PlanFall{"ErstesBildTeilkopie",
                 GANZ,
                 {TEILKOPIE, false, 0, 0, true},
                 {100, 100},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 false,
                 {true, false}},
        PlanFall{"ErstesBildBildpuffer",
                 GANZ,
                 {BILDPUFFER, true, 0, 0, true},
                 {100, 100},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 false,
                 {false}},
        // Where the window system tells the back buffer's size (EGL): the first picture went into
        // a buffer made before the window's scale was known, and is shown whole once more.
        PlanFall{"ErstesBildPufferVeraltet",
                 GANZ,
                 {BILDPUFFER, true, 0, 0, true, 50, 40},
                 {100, 80},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 true,
                 {false},
                 {100, 80}},
        PlanFall{"ErstesBildPufferPasst",
                 GANZ,
                 {BILDPUFFER, true, 0, 0, true, 100, 80},
                 {100, 80},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 false,
                 {false},
                 {100, 80}},
        PlanFall{"NeueGroessePufferSchonNeu",
                 teile({{10, 20, 30, 40}}),
                 {BILDPUFFER, true, 100, 100, true, 120, 100},
                 {120, 100},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 true,
                 {},
                 {120, 100}},
        PlanFall{"ErstesBildOhneTeil",
                 GANZ,
                 {TEILKOPIE, false, 0, 0, true},
                 {100, 100},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 false,
                 {true},
                 {100, 100},
                 1.0f,
                 {5, 0}},
        // What the backend cannot be made to cut exactly is drawn whole.
        PlanFall{"UrsprungNichtNull",
                 teile({{10, 20, 30, 40}}),
                 {BILDPUFFER, true, 100, 100, true},
                 {100, 100},
                 true,
                 {},
                 Z::Tauschen,
                 {},
                 false,
                 {},
                 {100, 100},
                 1.0f,
                 {5, 0}},
        PlanFall{"ClipNichtTreffbar",
                 teile({{3, 10, 20, 30}}),
                 {TEILKOPIE, false, 130, 130, false},
                 {130, 130},
                 true,
                 {},
                 Z::Kopieren,
                 {{0, 0, 130, 130}},
                 false,
                 {},
                 {100, 100},
                 1.3f},
        PlanFall{"ClipTreffbar",
                 teile({{4, 10, 20, 30}}),
                 {TEILKOPIE, false, 130, 130, false},
                 {130, 130},
                 false,
                 {{4, 100, 16, 20}},
                 Z::Kopieren,
                 {{4, 100, 16, 20}},
                 false,
                 {},
                 {100, 100},
                 1.3f},
        // y from the bottom of the framebuffer the backend draws into, a pixel lower than the
        // window's here; a whole copy covers the window's.
        PlanFall{"YVonDerBildflaeche",
                 teile({{10, 20, 30, 40}}),
                 {TEILKOPIE, false, 100, 81, false},
                 {100, 81},
                 false,
                 {{10, 40, 20, 20}},
                 Z::Kopieren,
                 {{10, 40, 20, 20}},
                 false,
                 {},
                 {100, 80.6f}},
        PlanFall{"GanzKopiertDasFenster",
                 GANZ,
                 {TEILKOPIE, false, 100, 81, false},
                 {100, 81},
                 true,
                 {},
                 Z::Kopieren,
                 {{0, 0, 100, 81}},
                 false,
                 {},
                 {100, 80.6f}}),
    [](const testing::TestParamInfo<PlanFall>& fall) { return fall.param.name; });
