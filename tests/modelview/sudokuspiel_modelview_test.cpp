#include "modelview/sudokuspiel_modelview.h"

#include <gtest/gtest.h>

TEST(SpielModelview, StartetMitDreiMalDrei)
{
    const auto mv = SudokuSpielModelview::neu();
    EXPECT_EQ(mv.spiel_typ(), SpielTyp::Typ3x3);
}
