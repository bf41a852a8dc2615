// The files are pulled in by the assembler (.incbin), so the compiler never sees them as
// source; the paths come from the build (SCHRIFT_PFAD, PROGRAMMBILD_PFAD).
#include "assets/eingebettet.h"

// PFAD must be a string literal, since it is joined to the assembler text around it. NAME becomes
// the prefix of two symbols: sudoku_schrift gives sudoku_schrift_start and sudoku_schrift_ende.
// .previous returns to the section that was active before, so that whatever follows does not land
// in .rodata.
#define EINBETTEN(NAME, PFAD)                                                                                \
    __asm__(".section .rodata\n"                                                                             \
            ".global " #NAME "_start\n"                                                                      \
            ".balign 16\n" #NAME "_start:\n"                                                                 \
            ".incbin \"" PFAD "\"\n"                                                                         \
            ".global " #NAME "_ende\n" #NAME "_ende:\n"                                                      \
            ".byte 0\n"                                                                                      \
            ".previous\n");                                                                                  \
    extern "C" const unsigned char NAME##_start[];                                                           \
    extern "C" const unsigned char NAME##_ende[];

EINBETTEN(sudoku_schrift, SCHRIFT_PFAD)
EINBETTEN(sudoku_programmbild, PROGRAMMBILD_PFAD)

std::span<const unsigned char> schrift_ttf()
{
    // The length is the distance between the two labels, so the zero byte placed after _ende is
    // not counted. The bytes last as long as the program and nobody frees them.
    return {sudoku_schrift_start, sudoku_schrift_ende};
}

std::span<const unsigned char> programmbild_png()
{
    return {sudoku_programmbild_start, sudoku_programmbild_ende};
}
