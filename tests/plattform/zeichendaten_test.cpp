// The draw data kept of a frame and the comparison of two frames: every part of the draw data that
// decides what is drawn makes two frames unequal, in the frame itself and in the copy kept of it.
#include "flaechenlisten.h"
#include "plattform/schaden.h"
#include "plattform/zeichendaten.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{

// Compares two frames that start out equal, after one of them was changed in a single property. A
// case's aendern function makes the change and builds the frame, and the case states whether the
// frames are still equal and whether their first lists keep the same shape. The comparison runs in
// both directions and once more against a Zeichendaten copy, and all three answers must agree. The
// last test follows such a copy from empty to filled and past a later change of its source.
std::vector<Liste> zwei_flaechen()
{
    return {Liste({{10, 10, 20, 20}, {30, 30, 40, 40}})};
}

struct VergleichsFall
{
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Changes a copy of zwei_flaechen() and returns the frame drawn from it.
    BildSicht (*aendern)(std::vector<Liste>& listen);
    bool gleich;
    bool gleiche_gestalt; // of the first list
};

void PrintTo(const VergleichsFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Vergleich : public testing::TestWithParam<VergleichsFall>
{
};

} // namespace

TEST_P(Vergleich, JedesMerkmalZaehlt)
{
    const VergleichsFall& fall = GetParam();
    const std::vector<Liste> alt = zwei_flaechen();
    std::vector<Liste> neu = zwei_flaechen();
    const BildSicht a = bild(alt);
    const BildSicht b = fall.aendern(neu);
    EXPECT_EQ(gleich(a, b), fall.gleich);
    // The answer must not depend on which frame comes first.
    EXPECT_EQ(gleich(b, a), fall.gleich);
    EXPECT_EQ(gleiche_gestalt(a.listen[0], b.listen[0]), fall.gleiche_gestalt);
    Zeichendaten kopie;
    // The copy has to give the same answer as the frame it was taken from. An index lost on the
    // way, for example, would make "Unveraendert" fail here.
    kopie.uebernehmen(a);
    EXPECT_EQ(gleich(kopie.sicht(), b), fall.gleich);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Vergleich,
    testing::Values(VergleichsFall{"Unveraendert", [](std::vector<Liste>& l) { return bild(l); }, true, true},
                    VergleichsFall{"Farbe",
                                   [](std::vector<Liste>& l)
                                   {
                                       // Corners 4 to 7 belong to the second rectangle. A colour
                                       // is content, not shape, so only gleich() turns false.
                                       l[0].ecken[5].col = GRUEN;
                                       return bild(l);
                                   },
                                   false, true},
                    VergleichsFall{"Index",
                                   [](std::vector<Liste>& l)
                                   {
                                       // The first rectangle's indices are 0, 1, 2, 0, 2, 3; this
                                       // turns its second triangle into 0, 1, 3. The counts stay
                                       // the same, so the index values themselves must be
                                       // compared.
                                       l[0].indizes[4] = 1;
                                       return bild(l);
                                   },
                                   false, false},
                    VergleichsFall{"EckeMehr",
                                   [](std::vector<Liste>& l)
                                   {
                                       // No index uses this ninth vertex and nothing new is
                                       // painted, yet the vertex count is part of the shape.
                                       l[0].ecken.push_back(l[0].ecken.back());
                                       return bild(l);
                                   },
                                   false, false},
                    VergleichsFall{"ClipRechteck",
                                   [](std::vector<Liste>& l)
                                   {
                                       // The right edge moves from 100 to 50 while the rectangle
                                       // ends at 40, so the same pixels are painted. The data is
                                       // compared, not the picture it gives.
                                       l[0].befehle[1].ClipRect.z = 50;
                                       return bild(l);
                                   },
                                   false, false},
                    VergleichsFall{"Textur",
                                   [](std::vector<Liste>& l)
                                   {
                                       setze_textur(l[0].befehle[0], textur_id(7));
                                       return bild(l);
                                   },
                                   false, false},
                    VergleichsFall{"Elementzahl",
                                   [](std::vector<Liste>& l)
                                   {
                                       // Leaves out the rectangle's second triangle although its
                                       // indices are still in the list.
                                       l[0].befehle[1].ElemCount = 3;
                                       return bild(l);
                                   },
                                   false, false},
                    VergleichsFall{"Ursprung",
                                   [](std::vector<Liste>& l)
                                   {
                                       BildSicht b = bild(l);
                                       // Origin, size and scale belong to the frame, not to a
                                       // list: the frames differ while the first lists keep their
                                       // shape.
                                       b.ursprung.y = 1;
                                       return b;
                                   },
                                   false, true},
                    VergleichsFall{"Groesse",
                                   [](std::vector<Liste>& l) {
                                       return bild(l, 1.0f, {100, 120});
                                   },
                                   false, true},
                    VergleichsFall{"Skalierung", [](std::vector<Liste>& l) { return bild(l, 1.5f); }, false,
                                   true},
                    VergleichsFall{"ListeMehr",
                                   [](std::vector<Liste>& l)
                                   {
                                       // An empty list draws nothing but still counts. It goes to
                                       // the end, so the first lists remain the ones compared for
                                       // shape.
                                       l.emplace_back(std::vector<Flaeche>{});
                                       return bild(l);
                                   },
                                   false, true}),
    [](const testing::TestParamInfo<VergleichsFall>& fall) { return fall.param.name; });

// The copy kept of a frame compares equal to the frame, and unequal after a change.
TEST(Zeichendaten, KopieGleichDemOriginal)
{
    Liste liste({{10, 10, 20, 20}, {30, 30, 40, 40}});
    Zeichendaten kopie;
    EXPECT_TRUE(kopie.leer());
    // The frame is built from a temporary copy of liste that is gone after this statement, so
    // kopie must hold all it needs itself.
    kopie.uebernehmen(bild({liste}));
    EXPECT_FALSE(kopie.leer());
    EXPECT_TRUE(gleich(kopie.sicht(), bild({liste})));
    liste.ecken[5].col = GRUEN;
    EXPECT_FALSE(gleich(kopie.sicht(), bild({liste})));
    // Only the second rectangle, 30 to 40, uses corner 5; with one pixel around it that gives 29
    // to 41. The first rectangle is not drawn again.
    EXPECT_EQ(schaeden(kopie.sicht(), bild({liste})), (std::vector<Rechteck>{{29, 29, 41, 41}}));
}
