// The damage between two frames' draw data: which pixels must be drawn again, from small
// hand-made draw lists of rectangles.
#include "flaechenlisten.h"
#include "plattform/schaden.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{

struct SchadensFall
{
    const char* name;
    std::vector<std::vector<Flaeche>> alt;
    std::vector<std::vector<Flaeche>> neu;
    std::vector<Rechteck> erwartet;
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
    const BildSicht a = bild(alt, fall.skalierung, {100, 100});
    const BildSicht b = bild(neu, fall.skalierung, {100, 100});
    EXPECT_EQ(gleich(a, b), fall.erwartet.empty());
    EXPECT_EQ(schaeden(a, b), fall.erwartet);
}

const Rechteck GANZ{0, 0, 100, 100};

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Schaden,
    testing::Values(
        SchadensFall{
            "Gleich", {{{10, 10, 20, 20}, {30, 30, 40, 40}}}, {{{10, 10, 20, 20}, {30, 30, 40, 40}}}, {}},
        SchadensFall{"FarbeInDerMitte",
                     {{{0, 0, 5, 5}, {10, 10, 20, 20}, {60, 60, 70, 70}}},
                     {{{0, 0, 5, 5}, {10, 10, 20, 20, GRUEN}, {60, 60, 70, 70}}},
                     {{9, 9, 21, 21}}},
        // Two changes in one list of the same shape: each on its own, not what lies between them;
        // close together, one rectangle over both.
        SchadensFall{"FarbeVornUndHinten",
                     {{{0, 0, 5, 5}, {10, 10, 20, 20}, {30, 30, 35, 35}, {60, 60, 70, 70}, {90, 90, 95, 95}}},
                     {{{0, 0, 5, 5},
                       {10, 10, 20, 20, GRUEN},
                       {30, 30, 35, 35},
                       {60, 60, 70, 70, GRUEN},
                       {90, 90, 95, 95}}},
                     {{9, 9, 21, 21}, {59, 59, 71, 71}}},
        SchadensFall{"ZweiNaheAenderungenEinRechteck",
                     {{{10, 10, 20, 20}, {40, 40, 50, 50}, {22, 10, 32, 20}}},
                     {{{10, 10, 20, 20, GRUEN}, {40, 40, 50, 50}, {22, 10, 32, 20, GRUEN}}},
                     {{9, 9, 33, 21}}},
        // A quad on one point paints nothing: only where it is drawn with an area counts.
        SchadensFall{"PunktWirdFlaeche",
                     {{{10, 10, 10, 10}, {30, 30, 40, 40}}},
                     {{{30, 30, 40, 40, GRUEN}, {30, 30, 40, 40}}},
                     {{29, 29, 41, 41}}},
        SchadensFall{"FlaecheWirdPunkt",
                     {{{30, 30, 40, 40, GRUEN}, {30, 30, 40, 40}}},
                     {{{10, 10, 10, 10}, {30, 30, 40, 40}}},
                     {{29, 29, 41, 41}}},
        // Old place and new place: both are drawn again.
        SchadensFall{"Verschoben",
                     {{{0, 0, 5, 5}, {10, 10, 20, 20}, {90, 90, 95, 95}}},
                     {{{0, 0, 5, 5}, {12.5f, 10, 22.5f, 20}, {90, 90, 95, 95}}},
                     {{9, 9, 24, 21}}},
        // A list that changed shape (a command more or less) is drawn again over all it draws, in
        // both frames, even where it stayed the same; the other lists only where they changed.
        SchadensFall{"NeueGestaltGanzeListe",
                     {{{0, 0, 5, 5}, {50, 50, 60, 60}}},
                     {{{0, 0, 5, 5}, {30, 30, 40, 40, GRUEN}, {50, 50, 60, 60}}},
                     {{0, 0, 61, 61}}},
        SchadensFall{"EntferntAlteGrenzen",
                     {{{10, 10, 20, 20}, {30, 30, 40, 40}}},
                     {{{10, 10, 20, 20}}},
                     {{9, 9, 41, 41}}},
        SchadensFall{"HinzugefuegtNeueGrenzen",
                     {{{10, 10, 20, 20}}},
                     {{{10, 10, 20, 20}, {30, 30, 40, 40}}},
                     {{9, 9, 41, 41}}},
        SchadensFall{"NeueGestaltNebenUnveraenderterListe",
                     {{{80, 80, 90, 90}}, {{10, 10, 20, 20}}},
                     {{{80, 80, 90, 90}}, {{10, 10, 20, 20}, {30, 30, 40, 40, GRUEN}}},
                     {{9, 9, 41, 41}}},
        SchadensFall{
            "NeueGestaltNebenGleicherGestalt",
            {{{0, 0, 5, 5}, {60, 60, 70, 70}, {90, 90, 95, 95}}, {{10, 10, 20, 20}}},
            {{{0, 0, 5, 5}, {60, 60, 70, 70, GRUEN}, {90, 90, 95, 95}}, {{10, 10, 20, 20}, {30, 30, 40, 40}}},
            {{59, 59, 71, 71}, {9, 9, 41, 41}}},
        SchadensFall{"NeueGestaltPunktZaehltNicht",
                     {{{10, 10, 20, 20}}},
                     {{{10, 10, 20, 20}, {70, 70, 70, 70}}},
                     {{9, 9, 21, 21}}},
        // What lies outside its clip rectangle is never drawn: the damage stops there.
        SchadensFall{"AmClipRechteckAbgeschnitten",
                     {{{10, 10, 90, 20, ROT, textur_id(0), {10, 10, 30, 20}}}},
                     {{{10, 10, 90, 20, GRUEN, textur_id(0), {10, 10, 30, 20}}}},
                     {{9, 9, 31, 21}}},
        SchadensFall{"NurDasClipRechteckAnders",
                     {{{10, 10, 90, 20, ROT, textur_id(0), {10, 10, 30, 20}}}},
                     {{{10, 10, 90, 20, ROT, textur_id(0), {10, 10, 40, 20}}}},
                     {{9, 9, 41, 21}}},
        // Two lists changed far apart: two rectangles; overlapping ones become one.
        SchadensFall{"ZweiListenZweiRechtecke",
                     {{{0, 0, 10, 10}}, {{80, 80, 90, 90}}},
                     {{{0, 0, 10, 10, GRUEN}}, {{80, 80, 90, 90, GRUEN}}},
                     {{0, 0, 11, 11}, {79, 79, 91, 91}}},
        SchadensFall{"UeberlappendeZusammengelegt",
                     {{{10, 10, 20, 20}}, {{18, 18, 30, 30}}},
                     {{{10, 10, 20, 20, GRUEN}}, {{18, 18, 30, 30, GRUEN}}},
                     {{9, 9, 31, 31}}},
        SchadensFall{"GebrochenePunkteAufPixelGerundet",
                     {{{10.25f, 10.75f, 19.5f, 20.25f}}},
                     {{{10.25f, 10.75f, 19.5f, 20.25f, GRUEN}}},
                     {{9, 9, 21, 22}}},
        SchadensFall{
            "SkalierungZwei", {{{10, 10, 20, 20}}}, {{{10, 10, 20, 20, GRUEN}}}, {{19, 19, 41, 41}}, 2.0f},
        // Whole frame: most of it changed, a list more or less, a texture not used before.
        SchadensFall{"FastAllesAnders", {{{0, 0, 90, 90}}}, {{{0, 0, 90, 90, GRUEN}}}, {GANZ}},
        SchadensFall{"EineListeMehr", {{{0, 0, 5, 5}}}, {{{0, 0, 5, 5}}, {{50, 50, 55, 55}}}, {GANZ}},
        SchadensFall{"NeueTextur", {{{0, 0, 5, 5}}}, {{{0, 0, 5, 5, ROT, BILD}}}, {GANZ}}),
    [](const testing::TestParamInfo<SchadensFall>& fall) { return fall.param.name; });

// A frame of another size or scale is not compared piece by piece.
TEST(Schaden, NeueGroesseGanz)
{
    const Liste liste({{10, 10, 20, 20}});
    const BildSicht klein = bild({liste}, 1.0f, {100, 100});
    const BildSicht gross = bild({liste}, 1.0f, {120, 100});
    EXPECT_FALSE(gleich(klein, gross));
    EXPECT_EQ(schaeden(klein, gross), (std::vector<Rechteck>{{0, 0, 120, 100}}));
    const BildSicht doppelt = bild({liste}, 2.0f, {100, 100});
    EXPECT_EQ(schaeden(klein, doppelt), (std::vector<Rechteck>{{0, 0, 200, 200}}));
}
