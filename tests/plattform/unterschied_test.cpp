// How two frames' draw data differ: every part of the draw data that decides what is drawn makes
// two frames unequal, in the frame itself and in the copy kept of it; and which pixels must be
// drawn again, from small hand-made draw lists of rectangles.
#include "flaechenlisten.h"
#include "plattform/unterschied.h"
#include "plattform/zeichendaten.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace
{

const Unterschied GLEICH{Unterschied::Art::Gleich, {}};
const Unterschied GANZ{Unterschied::Art::Ganz, {}};

Unterschied teile(std::vector<Rechteck> rechtecke)
{
    return {Unterschied::Art::Teile, std::move(rechtecke)};
}

// --- Every part of the draw data counts ----------------------------------------------------

std::vector<Liste> zwei_flaechen()
{
    return {Liste({{10, 10, 20, 20}, {30, 30, 40, 40}})};
}

void rueckruf(const ImDrawList*, const ImDrawCmd*) {}
int rueckruf_daten[2];

struct MerkmalsFall
{
    const char* name;
    // Changes a copy of zwei_flaechen() and returns the frame drawn from it.
    BildSicht (*aendern)(std::vector<Liste>& listen);
    Unterschied erwartet;
    // Applied to both frames first.
    void (*beide)(std::vector<Liste>& listen) = nullptr;
    bool texturen_neu = false;
};

void PrintTo(const MerkmalsFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Merkmal : public testing::TestWithParam<MerkmalsFall>
{
};

// The whole list again, in both frames: the bounds of both rectangles.
const Unterschied BEIDE_FLAECHEN = teile({{9, 9, 41, 41}});

} // namespace

TEST_P(Merkmal, JedesMerkmalZaehlt)
{
    const MerkmalsFall& fall = GetParam();
    std::vector<Liste> alt = zwei_flaechen();
    std::vector<Liste> neu = zwei_flaechen();
    if (fall.beide != nullptr)
    {
        fall.beide(alt);
        fall.beide(neu);
    }
    const BildSicht a = bild(alt);
    const BildSicht b = fall.aendern(neu);
    EXPECT_EQ(vergleichen(a, b, fall.texturen_neu), fall.erwartet);
    Zeichendaten kopie;
    kopie.uebernehmen(a);
    EXPECT_EQ(vergleichen(kopie.sicht(), b, fall.texturen_neu), fall.erwartet);
    // Whether the draw data is the same does not depend on which frame came first.
    const bool gleiche_daten = fall.erwartet == GLEICH || fall.texturen_neu;
    EXPECT_EQ(vergleichen(b, a).art == Unterschied::Art::Gleich, gleiche_daten);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Merkmal,
    testing::Values(
        MerkmalsFall{"Unveraendert", [](std::vector<Liste>& l) { return bild(l); }, GLEICH},
        MerkmalsFall{"TexturenNeu", [](std::vector<Liste>& l) { return bild(l); }, GANZ, nullptr, true},
        MerkmalsFall{"Farbe",
                     [](std::vector<Liste>& l)
                     {
                         l[0].ecken[5].col = GRUEN;
                         return bild(l);
                     },
                     teile({{29, 29, 41, 41}})},
        MerkmalsFall{"Index",
                     [](std::vector<Liste>& l)
                     {
                         l[0].indizes[4] = 1;
                         return bild(l);
                     },
                     BEIDE_FLAECHEN},
        MerkmalsFall{"EckeMehr",
                     [](std::vector<Liste>& l)
                     {
                         l[0].ecken.push_back(l[0].ecken.back());
                         return bild(l);
                     },
                     BEIDE_FLAECHEN},
        MerkmalsFall{"ClipRechteck",
                     [](std::vector<Liste>& l)
                     {
                         l[0].befehle[1].ClipRect.z = 50;
                         return bild(l);
                     },
                     BEIDE_FLAECHEN},
        MerkmalsFall{"Textur",
                     [](std::vector<Liste>& l)
                     {
                         setze_textur(l[0].befehle[0], textur_id(7));
                         return bild(l);
                     },
                     GANZ},
        // The first command draws the second rectangle's vertices.
        MerkmalsFall{"EckenVersatz",
                     [](std::vector<Liste>& l)
                     {
                         l[0].befehle[0].VtxOffset = 4;
                         return bild(l);
                     },
                     BEIDE_FLAECHEN},
        // The second command draws the first rectangle's indices.
        MerkmalsFall{"IndexVersatz",
                     [](std::vector<Liste>& l)
                     {
                         l[0].befehle[1].IdxOffset = 0;
                         return bild(l);
                     },
                     BEIDE_FLAECHEN},
        MerkmalsFall{"Elementzahl",
                     [](std::vector<Liste>& l)
                     {
                         l[0].befehle[1].ElemCount = 3;
                         return bild(l);
                     },
                     BEIDE_FLAECHEN},
        // A callback may draw anything; an unchanged one alone changes nothing.
        MerkmalsFall{"Rueckruf",
                     [](std::vector<Liste>& l)
                     {
                         l[0].befehle[0].UserCallback = rueckruf;
                         return bild(l);
                     },
                     GANZ},
        MerkmalsFall{"RueckrufDaten",
                     [](std::vector<Liste>& l)
                     {
                         l[0].befehle[0].UserCallbackData = &rueckruf_daten[1];
                         return bild(l);
                     },
                     GANZ,
                     [](std::vector<Liste>& l)
                     {
                         l[0].befehle[0].UserCallback = rueckruf;
                         l[0].befehle[0].UserCallbackData = &rueckruf_daten[0];
                     }},
        MerkmalsFall{"RueckrufUnveraendert", [](std::vector<Liste>& l) { return bild(l); }, GLEICH,
                     [](std::vector<Liste>& l) { l[0].befehle[0].UserCallback = rueckruf; }},
        MerkmalsFall{"RueckrufNebenFarbe",
                     [](std::vector<Liste>& l)
                     {
                         l[0].ecken[5].col = GRUEN;
                         return bild(l);
                     },
                     GANZ, [](std::vector<Liste>& l) { l[0].befehle[0].UserCallback = rueckruf; }},
        MerkmalsFall{"Ursprung",
                     [](std::vector<Liste>& l)
                     {
                         BildSicht b = bild(l);
                         b.ursprung.y = 1;
                         return b;
                     },
                     GANZ},
        MerkmalsFall{"Groesse",
                     [](std::vector<Liste>& l) {
                         return bild(l, 1.0f, {100, 120});
                     },
                     GANZ},
        MerkmalsFall{"Skalierung", [](std::vector<Liste>& l) { return bild(l, 1.5f); }, GANZ},
        MerkmalsFall{"ListeMehr",
                     [](std::vector<Liste>& l)
                     {
                         l.emplace_back(std::vector<Flaeche>{});
                         return bild(l);
                     },
                     GANZ}),
    [](const testing::TestParamInfo<MerkmalsFall>& fall) { return fall.param.name; });

// --- Where the frames differ ---------------------------------------------------------------

namespace
{

struct SchadensFall
{
    const char* name;
    std::vector<std::vector<Flaeche>> alt;
    std::vector<std::vector<Flaeche>> neu;
    Unterschied erwartet;
    float skalierung = 1.0f;
};

void PrintTo(const SchadensFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Schaden : public testing::TestWithParam<SchadensFall>
{
};

const ImTextureID BILD = textur_id(7);

} // namespace

// The bounds of what changed, in either frame, rounded outwards plus one pixel, within the
// framebuffer; what stays the same in a list that keeps its shape is not drawn again.
TEST_P(Schaden, RechteckeUmDasGeaenderte)
{
    const SchadensFall& fall = GetParam();
    std::vector<Liste> alt;
    std::vector<Liste> neu;
    for (const auto& flaechen : fall.alt)
    {
        alt.emplace_back(flaechen);
    }
    for (const auto& flaechen : fall.neu)
    {
        neu.emplace_back(flaechen);
    }
    EXPECT_EQ(vergleichen(bild(alt, fall.skalierung), bild(neu, fall.skalierung)), fall.erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Schaden,
    testing::Values(
        SchadensFall{
            "Gleich", {{{10, 10, 20, 20}, {30, 30, 40, 40}}}, {{{10, 10, 20, 20}, {30, 30, 40, 40}}}, GLEICH},
        SchadensFall{"FarbeInDerMitte",
                     {{{0, 0, 5, 5}, {10, 10, 20, 20}, {60, 60, 70, 70}}},
                     {{{0, 0, 5, 5}, {10, 10, 20, 20, GRUEN}, {60, 60, 70, 70}}},
                     teile({{9, 9, 21, 21}})},
        // Two changes in one list of the same shape: each on its own, not what lies between them;
        // close together, one rectangle over both.
        SchadensFall{"FarbeVornUndHinten",
                     {{{0, 0, 5, 5}, {10, 10, 20, 20}, {30, 30, 35, 35}, {60, 60, 70, 70}, {90, 90, 95, 95}}},
                     {{{0, 0, 5, 5},
                       {10, 10, 20, 20, GRUEN},
                       {30, 30, 35, 35},
                       {60, 60, 70, 70, GRUEN},
                       {90, 90, 95, 95}}},
                     teile({{9, 9, 21, 21}, {59, 59, 71, 71}})},
        SchadensFall{"ZweiNaheAenderungenEinRechteck",
                     {{{10, 10, 20, 20}, {40, 40, 50, 50}, {22, 10, 32, 20}}},
                     {{{10, 10, 20, 20, GRUEN}, {40, 40, 50, 50}, {22, 10, 32, 20, GRUEN}}},
                     teile({{9, 9, 33, 21}})},
        // A quad on one point paints nothing: only where it is drawn with an area counts.
        SchadensFall{"PunktWirdFlaeche",
                     {{{10, 10, 10, 10}, {30, 30, 40, 40}}},
                     {{{30, 30, 40, 40, GRUEN}, {30, 30, 40, 40}}},
                     teile({{29, 29, 41, 41}})},
        SchadensFall{"FlaecheWirdPunkt",
                     {{{30, 30, 40, 40, GRUEN}, {30, 30, 40, 40}}},
                     {{{10, 10, 10, 10}, {30, 30, 40, 40}}},
                     teile({{29, 29, 41, 41}})},
        // Old place and new place: both are drawn again.
        SchadensFall{"Verschoben",
                     {{{0, 0, 5, 5}, {10, 10, 20, 20}, {90, 90, 95, 95}}},
                     {{{0, 0, 5, 5}, {12.5f, 10, 22.5f, 20}, {90, 90, 95, 95}}},
                     teile({{9, 9, 24, 21}})},
        // A list that changed shape (a command more or less) is drawn again over all it draws, in
        // both frames, even where it stayed the same; the other lists only where they changed.
        SchadensFall{"NeueGestaltGanzeListe",
                     {{{0, 0, 5, 5}, {50, 50, 60, 60}}},
                     {{{0, 0, 5, 5}, {30, 30, 40, 40, GRUEN}, {50, 50, 60, 60}}},
                     teile({{0, 0, 61, 61}})},
        SchadensFall{"EntferntAlteGrenzen",
                     {{{10, 10, 20, 20}, {30, 30, 40, 40}}},
                     {{{10, 10, 20, 20}}},
                     teile({{9, 9, 41, 41}})},
        SchadensFall{"HinzugefuegtNeueGrenzen",
                     {{{10, 10, 20, 20}}},
                     {{{10, 10, 20, 20}, {30, 30, 40, 40}}},
                     teile({{9, 9, 41, 41}})},
        SchadensFall{"NeueGestaltNebenUnveraenderterListe",
                     {{{80, 80, 90, 90}}, {{10, 10, 20, 20}}},
                     {{{80, 80, 90, 90}}, {{10, 10, 20, 20}, {30, 30, 40, 40, GRUEN}}},
                     teile({{9, 9, 41, 41}})},
        SchadensFall{
            "NeueGestaltNebenGleicherGestalt",
            {{{0, 0, 5, 5}, {60, 60, 70, 70}, {90, 90, 95, 95}}, {{10, 10, 20, 20}}},
            {{{0, 0, 5, 5}, {60, 60, 70, 70, GRUEN}, {90, 90, 95, 95}}, {{10, 10, 20, 20}, {30, 30, 40, 40}}},
            teile({{59, 59, 71, 71}, {9, 9, 41, 41}})},
        SchadensFall{"NeueGestaltPunktZaehltNicht",
                     {{{10, 10, 20, 20}}},
                     {{{10, 10, 20, 20}, {70, 70, 70, 70}}},
                     teile({{9, 9, 21, 21}})},
        // What lies outside its clip rectangle is never drawn: the damage stops there.
        SchadensFall{"AmClipRechteckAbgeschnitten",
                     {{{10, 10, 90, 20, ROT, textur_id(0), {10, 10, 30, 20}}}},
                     {{{10, 10, 90, 20, GRUEN, textur_id(0), {10, 10, 30, 20}}}},
                     teile({{9, 9, 31, 21}})},
        SchadensFall{"NurDasClipRechteckAnders",
                     {{{10, 10, 90, 20, ROT, textur_id(0), {10, 10, 30, 20}}}},
                     {{{10, 10, 90, 20, ROT, textur_id(0), {10, 10, 40, 20}}}},
                     teile({{9, 9, 41, 21}})},
        // Two lists changed far apart: two rectangles; overlapping ones become one.
        SchadensFall{"ZweiListenZweiRechtecke",
                     {{{0, 0, 10, 10}}, {{80, 80, 90, 90}}},
                     {{{0, 0, 10, 10, GRUEN}}, {{80, 80, 90, 90, GRUEN}}},
                     teile({{0, 0, 11, 11}, {79, 79, 91, 91}})},
        SchadensFall{"UeberlappendeZusammengelegt",
                     {{{10, 10, 20, 20}}, {{18, 18, 30, 30}}},
                     {{{10, 10, 20, 20, GRUEN}}, {{18, 18, 30, 30, GRUEN}}},
                     teile({{9, 9, 31, 31}})},
        SchadensFall{"GebrochenePunkteAufPixelGerundet",
                     {{{10.25f, 10.75f, 19.5f, 20.25f}}},
                     {{{10.25f, 10.75f, 19.5f, 20.25f, GRUEN}}},
                     teile({{9, 9, 21, 22}})},
        SchadensFall{"SkalierungZwei",
                     {{{10, 10, 20, 20}}},
                     {{{10, 10, 20, 20, GRUEN}}},
                     teile({{19, 19, 41, 41}}),
                     2.0f},
        // The draw data differs, but no pixel: a point changes colour, a change lies outside its
        // clip rectangle. Nothing to draw, though the frames are not the same.
        SchadensFall{"AenderungOhneFlaeche",
                     {{{10, 10, 10, 10}, {30, 30, 40, 40}}},
                     {{{10, 10, 10, 10, GRUEN}, {30, 30, 40, 40}}},
                     teile({})},
        SchadensFall{"AenderungAusserhalbDesClips",
                     {{{60, 10, 90, 20, ROT, textur_id(0), {10, 10, 30, 20}}}},
                     {{{60, 10, 90, 20, GRUEN, textur_id(0), {10, 10, 30, 20}}}},
                     teile({})},
        // Whole frame: most of it changed, a list more or less, a texture not used before.
        SchadensFall{"FastAllesAnders", {{{0, 0, 90, 90}}}, {{{0, 0, 90, 90, GRUEN}}}, GANZ},
        SchadensFall{"EineListeMehr", {{{0, 0, 5, 5}}}, {{{0, 0, 5, 5}}, {{50, 50, 55, 55}}}, GANZ},
        SchadensFall{"NeueTextur", {{{0, 0, 5, 5}}}, {{{0, 0, 5, 5, ROT, BILD}}}, GANZ}),
    [](const testing::TestParamInfo<SchadensFall>& fall) { return fall.param.name; });

// A frame of another size or scale is not compared piece by piece.
TEST(Schaden, NeueGroesseGanz)
{
    const Liste liste({{10, 10, 20, 20}});
    const BildSicht klein = bild({liste}, 1.0f, {100, 100});
    EXPECT_EQ(vergleichen(klein, bild({liste}, 1.0f, {120, 100})), GANZ);
    EXPECT_EQ(vergleichen(klein, bild({liste}, 2.0f, {100, 100})), GANZ);
}
