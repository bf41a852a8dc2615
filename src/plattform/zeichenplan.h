// What the kept picture draws and shows of a frame, decided without a display: from how the frame
// differs from the picture shown (unterschied.h), the way the picture is kept, and the OpenGL
// backend's rules, either the whole frame, or the scissor boxes to clear and a cut draw list that
// draws exactly the pixels a full redraw would draw there; then what to put on the screen.
// Plain values and functions; Teilbild (teilbild.h) carries a plan out.
#pragma once

#include "plattform/unterschied.h"

#include <imgui.h>

#include <array>
#include <vector>

// The two ways of keeping the picture between frames (teilbild.h).
enum class Zeigeweg
{
    Teilkopie,
    Bildpuffer,
};

// The kept picture as it stands before a frame.
struct Bildstand
{
    Zeigeweg weg = Zeigeweg::Bildpuffer;
    bool schaden_tausch = false; // Bildpuffer: the swap can name the changed rectangles (EGL)
    int breite = 0;              // the framebuffer size it is kept at; 0 before the first picture
    int hoehe = 0;
    bool rueckpuffer_unbekannt = true; // Teilkopie, after a swap: the back buffer holds no known picture
    // The size of the back buffer the next frame goes into, where the window system can tell it
    // without a round trip (EGL); 0 where it cannot. It lags behind the window's new size when the
    // buffer was taken before the size changed: Mesa on Wayland takes one when the context is made
    // current, and a scale the compositor sends before the first picture is shown then reaches
    // that picture's buffer only at the swap after it.
    int puffer_breite = 0;
    int puffer_hoehe = 0;
};

// A rectangle in OpenGL's window coordinates, x and y from the bottom left, as glScissor,
// glXCopySubBufferMESA and eglSwapBuffersWithDamage take it.
struct GlRechteck
{
    int x = 0, y = 0, breite = 0, hoehe = 0;
    bool operator==(const GlRechteck&) const = default;
};

// Commands of a frame, each with just the vertices it uses, its indices counted from the first.
struct Teilliste
{
    std::vector<ImDrawCmd> befehle;
    std::vector<ImDrawVert> ecken;
    std::vector<ImDrawIdx> indizes;
};

// One drawing into the kept picture.
struct Zeichnung
{
    bool ganz = true; // all of it cleared and drawn with the frame's own lists
    // Else each box cleared, then teil drawn: the commands that reach a box, once per box they
    // reach, cut to it by their clip rectangle. The boxes do not overlap, so no pixel is blended
    // twice.
    std::vector<GlRechteck> scheren;
    Teilliste teil;
};

struct Zeichenplan
{
    enum class Zeigen
    {
        Nichts,
        Tauschen,        // the whole picture, with a buffer swap
        Kopieren,        // Teilkopie: the rectangles gezeigt, copied from the back buffer
        SchadenTauschen, // Bildpuffer: the whole picture swapped, naming the rectangles gezeigt
    };

    int breite = 0; // the window's framebuffer
    int hoehe = 0;
    bool neue_groesse = false; // the kept picture is sized to it first
    Zeichnung zeichnung;
    Zeigen zeigen = Zeigen::Tauschen;
    std::vector<GlRechteck> gezeigt;
    // Shown at a new size, which the window system may have shown cut to the old one: the next
    // frame must be drawn and shown whole.
    bool nochmal = false;
    // After the first picture only, drawn and not shown: where the swap left the back buffer
    // unknown, the picture again; then a part, unchanged, which has the software renderer prepare
    // the ways of clearing and drawing that every change uses later.
    std::vector<Zeichnung> danach;
};

// The plan for a frame that is not Gleich to the picture shown. framebuffer: the window's.
Zeichenplan planen(const Unterschied& unterschied, const BildSicht& bild, std::array<int, 2> framebuffer,
                   const Bildstand& stand);

// The scissor box the OpenGL backend sets for a command's clip rectangle, y downwards: the clip
// rectangle moved by the origin, scaled, and truncated, against the framebuffer's height.
// Repeated from the OpenGL3 backend (fassung/uebernommene_regeln.h): ImGui_ImplOpenGL3_RenderDrawData.
Rechteck schere_des_backends(const ImVec4& clip, const BildSicht& bild);
