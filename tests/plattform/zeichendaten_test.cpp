// The one form of a frame's draw data: the view borrowed from ImGui's lists, the framebuffer the
// backend draws it into, and the copy kept of the frame on the screen.
#include "flaechenlisten.h"
#include "plattform/unterschied.h"
#include "plattform/zeichendaten.h"

#include <gtest/gtest.h>

#include <vector>

// The view borrows the lists' own buffers, in drawing order, and the frame's geometry.
TEST(Zeichendaten, SichtBorgtDieListen)
{
    ImDrawList liste(nullptr);
    liste.CmdBuffer.push_back(ImDrawCmd());
    liste.VtxBuffer.resize(4);
    liste.IdxBuffer.resize(6);
    ImDrawData rahmen;
    rahmen.DisplayPos = ImVec2(5, 7);
    rahmen.DisplaySize = ImVec2(200.5f, 100.5f);
    rahmen.FramebufferScale = ImVec2(2, 2);
    ImDrawList* zeiger = &liste;
    const ImDrawData daten = mit_liste(rahmen, zeiger);
    const BildSicht sicht = sicht_auf(daten);
    EXPECT_EQ(sicht.ursprung.x, 5);
    EXPECT_EQ(sicht.ursprung.y, 7);
    EXPECT_EQ(sicht.flaeche, (Rechteck{0, 0, 401, 201}));
    ASSERT_EQ(sicht.listen.size(), 1u);
    EXPECT_EQ(sicht.listen[0].befehle.data(), liste.CmdBuffer.Data);
    EXPECT_EQ(sicht.listen[0].ecken.data(), liste.VtxBuffer.Data);
    EXPECT_EQ(sicht.listen[0].ecken.size(), 4u);
    EXPECT_EQ(sicht.listen[0].indizes.data(), liste.IdxBuffer.Data);
    EXPECT_EQ(sicht.listen[0].indizes.size(), 6u);
}

// The backend's framebuffer is the frame's size times its scale, truncated, never rounded up.
TEST(Zeichendaten, BildflaecheAbgeschnitten)
{
    const struct
    {
        ImVec2 groesse;
        float skalierung;
        Rechteck erwartet;
    } faelle[] = {
        {{100, 80}, 1.0f, {0, 0, 100, 80}},          {{100.6f, 80.4f}, 1.0f, {0, 0, 100, 80}},
        {{801, 701}, 1.25f, {0, 0, 1001, 876}},      {{333.3f, 10}, 1.5f, {0, 0, 499, 15}},
        {{640.7f, 480.2f}, 2.0f, {0, 0, 1281, 960}},
    };
    for (const auto& fall : faelle)
    {
        const BildSicht b(ImVec2(0, 0), fall.groesse, ImVec2(fall.skalierung, fall.skalierung));
        EXPECT_EQ(b.flaeche, fall.erwartet)
            << fall.groesse.x << " x " << fall.groesse.y << " at " << fall.skalierung;
    }
}

// The copy compares equal to the frame, and keeps the frame's draw data when ImGui's lists change.
TEST(Zeichendaten, KopieBleibtBeimOriginalStehen)
{
    Liste liste({{10, 10, 20, 20}, {30, 30, 40, 40}});
    Zeichendaten kopie;
    EXPECT_TRUE(kopie.leer());
    kopie.uebernehmen(bild({liste}));
    EXPECT_FALSE(kopie.leer());
    EXPECT_EQ(vergleichen(kopie.sicht(), bild({liste})).art, Unterschied::Art::Gleich);
    liste.ecken[5].col = GRUEN;
    EXPECT_EQ(vergleichen(kopie.sicht(), bild({liste})),
              (Unterschied{Unterschied::Art::Teile, {{29, 29, 41, 41}}}));
}

// Taken again from a smaller frame, the copy is that frame alone, though it keeps the memory.
TEST(Zeichendaten, KopieEinesKleinerenBildes)
{
    const std::vector<Liste> gross{Liste({{10, 10, 20, 20}}), Liste({{30, 30, 40, 40}})};
    const std::vector<Liste> klein{Liste({{50, 50, 60, 60}})};
    Zeichendaten kopie;
    kopie.uebernehmen(bild(gross, 1.0f, {100, 100}));
    const BildSicht neu = bild(klein, 2.0f, {80, 60});
    kopie.uebernehmen(neu);
    const BildSicht& sicht = kopie.sicht();
    EXPECT_EQ(sicht.listen.size(), 1u);
    EXPECT_EQ(sicht.skalierung.x, 2.0f);
    EXPECT_EQ(sicht.flaeche, neu.flaeche);
    EXPECT_EQ(vergleichen(sicht, neu).art, Unterschied::Art::Gleich);
}
