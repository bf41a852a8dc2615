// The picture on the screen, kept between frames, so that a frame is drawn and shown only where it
// changed: it carries out a Zeichenplan (zeichenplan.h) with OpenGL. Two ways of keeping it
// (Zeigeweg), the first that the window system allows:
// - Teilkopie, on X11 where GLX has GLX_MESA_copy_sub_buffer: the picture stays in the back
//   buffer; a change is drawn there and only its rectangles are copied to the window.
// - Bildpuffer, everywhere else (EGL on Wayland among them): the picture stays in a framebuffer
//   object, is copied whole into the back buffer and swapped; where EGL can, the swap names the
//   changed rectangles, and the compositor takes only those.
#pragma once

#include "plattform/egl_zugang.h"
#include "plattform/zeichenplan.h"

#include <imgui.h>

struct GLFWwindow;

class Teilbild
{
  public:
    // hoechstens: the first way to try (the tests run each); one the window system lacks is
    // skipped. With the window's OpenGL context current.
    explicit Teilbild(GLFWwindow* fenster, Zeigeweg hoechstens = Zeigeweg::Teilkopie);
    ~Teilbild();

    Teilbild(const Teilbild&) = delete;
    Teilbild& operator=(const Teilbild&) = delete;

    // What a plan for the next frame starts from.
    Bildstand stand() const;

    // Draws the frame, whose draw data daten is, as the plan says, and shows it.
    // klarfarbe: premultiplied RGBA.
    void ausfuehren(const Zeichenplan& plan, ImDrawData& daten, ImVec4 klarfarbe);

    Zeigeweg weg() const { return im_rueckpuffer() ? Zeigeweg::Teilkopie : Zeigeweg::Bildpuffer; }

    // While a modal dialog is up no frame is built. sichern() keeps the picture shown as it is
    // (Teilkopie: a copy of the back buffer, which a change of the window's size would lose; the
    // next frame drawn lets it go); wieder_zeigen() shows it again when the window system asks,
    // at the window's top left, the window breite x hoehe pixels now, the background colour
    // klarfarbe beyond the picture where the window grew.
    // vor_dem_dialog() comes before the frame the dialog is shown over, nach_dem_dialog() once
    // the dialogs have answered: in between no swap waits for the compositor.
    void vor_dem_dialog();
    void sichern();
    void wieder_zeigen(int breite, int hoehe, ImVec4 klarfarbe);
    void nach_dem_dialog();

  private:
    // Teilkopie: the back buffer is copied from, not swapped, so it holds what was last drawn into
    // it. Only a picture at a new size is swapped (the window system sizes the back buffer anew at
    // a swap). Bildpuffer relies on nothing a swap leaves.
    bool im_rueckpuffer() const { return teil_kopieren_ != nullptr; }
    void groesse_setzen(int breite, int hoehe);
    void zeichnen(const Zeichnung& zeichnung, ImDrawData& daten, ImVec4 klarfarbe);
    void zeigen(const Zeichenplan& plan);

    GLFWwindow* fenster_;
    // The framebuffer object at breite_ x hoehe_, made where there is none.
    void farbpuffer_anlegen();
    void kopie_freigeben();
    void tauschen();

    // Bildpuffer: where the picture is kept. Teilkopie: the copy sichern() made, while a dialog is up.
    unsigned int fbo_ = 0;
    unsigned int farbe_ = 0; // its renderbuffer, RGBA8
    int breite_ = 0;
    int hoehe_ = 0;
    bool rueckpuffer_unbekannt_ = true; // the back buffer holds no known picture (Bildpuffer: never)
    using TeilKopie = void (*)(void* anzeige, unsigned long fenster, int x, int y, int breite, int hoehe);
    TeilKopie teil_kopieren_ = nullptr; // glXCopySubBufferMESA, where the GLX implementation has it
    EglZugang egl_;          // where the window's context is EGL's: its swaps and the back buffer's size
    bool im_dialog_ = false; // between vor_dem_dialog() and nach_dem_dialog()
    // After sichern(): the size the back buffer has, as far as is known.
    int puffer_breite_ = 0;
    int puffer_hoehe_ = 0;
};
