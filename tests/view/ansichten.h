// The board types, zooms and display scales the view tests look at, each with the cell side it
// must give in points (the same on every display scale).
#pragma once

#include "modelview/sudokuspiel_modelview.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct Ansicht
{
    const char* name;
    SpielTyp typ;
    double zoom;
    float skalierung; // physical pixels per point
    float zellseite;  // points
};

// Test names and failure messages show the case's name, not its bytes.
inline void PrintTo(const Ansicht& ansicht, std::ostream* os)
{
    *os << ansicht.name;
}

inline std::string ansicht_name(const testing::TestParamInfo<Ansicht>& info)
{
    return info.param.name;
}

inline const Ansicht ANSICHTEN[] = {
    {"ZweiMalZwei", SpielTyp::Typ2x2, 1.0, 1.0f, 40},
    {"ZweiMalZweiKlein", SpielTyp::Typ2x2, 0.8, 1.0f, 32},
    {"ZweiMalDrei", SpielTyp::Typ2x3, 1.0, 1.0f, 60},
    {"ZweiMalDreiKrumm", SpielTyp::Typ2x3, 1.37, 1.0f, 82.2f},
    {"DreiMalZwei", SpielTyp::Typ3x2, 1.0, 1.0f, 60},
    {"DreiMalZweiAnderthalb", SpielTyp::Typ3x2, 2.2, 1.5f, 132},
    {"DreiMalDrei", SpielTyp::Typ3x3, 1.0, 1.0f, 60},
    {"DreiMalDreiZoomZwei", SpielTyp::Typ3x3, 2.0, 1.0f, 120},
    {"FuenfMalNeun", SpielTyp::Typ5x9, 1.0, 1.0f, 60},
    {"FuenfMalNeunDoppelt", SpielTyp::Typ5x9, 1.0, 2.0f, 60},
    {"VierMalVier", SpielTyp::Typ4x4, 1.0, 1.0f, 80},
    {"VierMalVierZoomZwei", SpielTyp::Typ4x4, 2.0, 1.0f, 160},
    {"VierMalVierGross", SpielTyp::Typ4x4, 3.0, 1.0f, 240},
    {"VierMalVierGrossDoppelt", SpielTyp::Typ4x4, 3.0, 2.0f, 240},
};
