// Files built into the program: the text font and the program picture.
#pragma once

#include <span>

// DejaVu Sans, TrueType, with only the characters the window draws (and those FreeType measures
// them by: src/assets/CMakeLists.txt).
std::span<const unsigned char> schrift_ttf();
// The program picture: 32 x 32 pixels, 8-bit RGB PNG.
std::span<const unsigned char> programmbild_png();
