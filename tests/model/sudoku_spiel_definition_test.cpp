#include "model/sudoku_spiel_definition.h"

#include <gtest/gtest.h>

TEST(Definition, DreiMalDreiHatNeunZeilen)
{
    const auto d = SudokuSpielDefinition::fuer_typ(SpielTyp::Typ3x3);
    EXPECT_EQ(d.zeilen, 9u);
    EXPECT_EQ(d.gruppen.size(), 27u);
}
