#include "modelview/geschuetzt.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{

void abbrechen(Geschuetzt<std::vector<int>>& geschuetzt)
{
    geschuetzt.mit(
        [](std::vector<int>& werte)
        {
            werte.push_back(2); // half done when the failure comes
            throw std::runtime_error("Abbruch");
        });
}

TEST(Geschuetzt, AusnahmeErreichtDenAufrufer)
{
    Geschuetzt<std::vector<int>> geschuetzt({1});
    EXPECT_THROW(abbrechen(geschuetzt), std::runtime_error);
}

TEST(Geschuetzt, OhneAusnahmeBleibtDieSperreNutzbar)
{
    Geschuetzt<std::vector<int>> geschuetzt({1});
    geschuetzt.mit([](std::vector<int>& werte) { werte.push_back(2); });
    EXPECT_EQ(geschuetzt.mit([](const std::vector<int>& werte) { return werte; }), (std::vector<int>{1, 2}));
}

// The value may be half-changed, so the next access must not read it: the program ends with
// one line on standard error.
TEST(GeschuetztDeathTest, NachAusnahmeBeendetDerNaechsteZugriffDasProgramm)
{
    Geschuetzt<std::vector<int>> geschuetzt({1});
    EXPECT_THROW(abbrechen(geschuetzt), std::runtime_error);
    EXPECT_DEATH(geschuetzt.mit([](const std::vector<int>& werte) { return werte.size(); }),
                 "^Interner Fehler: eine Sperre ist nach einem abgebrochenen Vorgang ungültig\n$");
}

} // namespace
