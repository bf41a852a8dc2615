// The picture on the screen, kept between frames, so that a frame is drawn and shown only where it
// changed. Two ways of keeping it (Zeigeweg), the first that the window system allows:
// - Teilkopie, on X11 where GLX has GLX_MESA_copy_sub_buffer: the picture stays in the back
//   buffer; a change is drawn there and only its rectangles are copied to the window.
// - Bildpuffer, everywhere else (EGL on Wayland among them): the picture stays in a framebuffer
//   object, is copied whole into the back buffer and swapped; where EGL can, the swap names the
//   changed rectangles, and the compositor takes only those.
#pragma once

#include "plattform/schaden.h"

#include <imgui.h>

#include <array>
#include <span>
#include <vector>

struct GLFWwindow;

enum class Zeigeweg
{
    Teilkopie,
    Bildpuffer,
};

class Teilbild
{
  public:
    // hoechstens: the first way to try (the tests run each); one the window system lacks is
    // skipped. With the window's OpenGL context current.
    explicit Teilbild(GLFWwindow* fenster, Zeigeweg hoechstens = Zeigeweg::Teilkopie);
    ~Teilbild();

    Teilbild(const Teilbild&) = delete;
    Teilbild& operator=(const Teilbild&) = delete;

    // Draws the frame into the kept picture, sized as the window's framebuffer: all of it when bereiche is
    // empty, else every command clipped to the rectangles, which must not overlap, each cleared first. True
    // when only the rectangles were drawn; false when the frame was drawn whole (new size, a back buffer
    // that holds no known picture after a swap, or a scale at which the backend's clipping cannot be
    // matched exactly). klarfarbe: premultiplied RGBA.
    bool zeichnen(ImDrawData& daten, std::array<int, 2> framebuffer, std::span<const Rechteck> bereiche,
                  ImVec4 klarfarbe);

    // The first picture: drawn whole and shown at once, so that the start waits for nothing else;
    // then drawn again where it is kept (whole where the swap left the back buffer unknown) and in
    // a part, unchanged, which has the software renderer prepare the ways of clearing and drawing
    // used for every change later.
    void erstes_bild(ImDrawData& daten, std::array<int, 2> framebuffer, ImVec4 klarfarbe);

    // Puts the kept picture on the screen: only the rectangles (none: all of it) where the back
    // buffer keeps it, else all of it with a buffer swap that names them. True when the picture
    // was the first at a new size, which the window system may have shown cut to the old one:
    // it must be drawn and shown whole once more.
    bool zeigen(std::span<const Rechteck> bereiche);

    Zeigeweg weg() const { return im_rueckpuffer() ? Zeigeweg::Teilkopie : Zeigeweg::Bildpuffer; }

  private:
    // Teilkopie: the back buffer is copied from, not swapped, so it holds what was last drawn into
    // it. Only a picture at a new size is swapped (the window system sizes the back buffer anew at
    // a swap), and the next picture that differs is drawn whole. Bildpuffer relies on nothing a swap leaves.
    bool im_rueckpuffer() const { return teil_kopieren_ != nullptr; }
    unsigned int ziel() const { return im_rueckpuffer() ? 0 : fbo_; }
    void groesse_setzen(int breite, int hoehe);

    GLFWwindow* fenster_;
    unsigned int fbo_ = 0;   // where the back buffer does not keep the picture
    unsigned int farbe_ = 0; // its renderbuffer, RGBA8
    int breite_ = 0;
    int hoehe_ = 0;
    int bild_hoehe_ = 0;                // the backend's framebuffer height, where its y axis starts
    bool neue_groesse_ = false;         // drawn at a new size, not shown yet
    bool rueckpuffer_unbekannt_ = true; // after a swap: the back buffer holds no known picture
    using TeilKopie = void (*)(void* anzeige, unsigned long fenster, int x, int y, int breite, int hoehe);
    TeilKopie teil_kopieren_ = nullptr; // glXCopySubBufferMESA, where the GLX implementation has it
    // eglSwapBuffersWithDamageKHR or ...EXT, where the window's context is EGL's and has it
    using SchadenTausch = unsigned int (*)(void* anzeige, void* flaeche, const int* rechtecke, int anzahl);
    SchadenTausch schaden_tauschen_ = nullptr;
    void* egl_anzeige_ = nullptr; // EGLDisplay and EGLSurface of the window, for schaden_tauschen_
    void* egl_flaeche_ = nullptr;
    std::vector<int> schaden_; // x, y from the bottom, width, height; reused
};
