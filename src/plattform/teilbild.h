// The picture on the screen, kept in a framebuffer object of the window's own: a frame is drawn
// into it whole or only inside the rectangles where it changed, and then shown, whole or only
// those rectangles. Nothing relies on what a buffer swap leaves in the window's back buffer.
#pragma once

#include "plattform/zeichendaten.h"

#include <imgui.h>

#include <array>
#include <span>
#include <vector>

struct GLFWwindow;

class Teilbild
{
  public:
    explicit Teilbild(GLFWwindow* fenster);
    ~Teilbild();

    Teilbild(const Teilbild&) = delete;
    Teilbild& operator=(const Teilbild&) = delete;

    // Draws the frame into the kept picture, sized as the window's framebuffer: all of it when bereiche is
    // empty, else every command clipped to the rectangles, which must not overlap, each cleared first. True
    // when only the rectangles were drawn; false when the frame was drawn whole (new size, or a scale at
    // which the backend's clipping cannot be matched exactly). klarfarbe: premultiplied RGBA.
    bool zeichnen(ImDrawData& daten, std::array<int, 2> framebuffer, std::span<const Rechteck> bereiche,
                  ImVec4 klarfarbe);

    // The first picture: drawn straight into the window's back buffer and swapped, as the window
    // did before it kept its picture, so that the start waits for nothing else; then drawn into
    // the kept picture too, which also has the software renderer prepare the other ways of
    // drawing, clearing and copying used later.
    void erstes_bild(ImDrawData& daten, std::array<int, 2> framebuffer, ImVec4 klarfarbe);

    // Puts the kept picture on the screen: only the rectangles when the window system can copy
    // parts of the back buffer (GLX_MESA_copy_sub_buffer), else all of it with a buffer swap.
    void zeigen(std::span<const Rechteck> bereiche);

  private:
    void groesse_setzen(int breite, int hoehe);
    // Fills teil_; false when some part cannot be clipped exactly as the backend would.
    bool zuschneiden(const ImDrawData& daten, std::span<const Rechteck> bereiche);

    GLFWwindow* fenster_;
    unsigned int fbo_ = 0;
    unsigned int farbe_ = 0; // renderbuffer, RGBA8
    int breite_ = 0;
    int hoehe_ = 0;
    int bild_hoehe_ = 0; // the backend's framebuffer height, where its y axis starts
    using TeilKopie = void (*)(void* anzeige, unsigned long fenster, int x, int y, int breite, int hoehe);
    TeilKopie teil_kopieren_ = nullptr; // glXCopySubBufferMESA, where the GLX implementation has it
    // The commands cut to the damage, in drawing order, with the vertices they use; reused.
    ImDrawList teil_{nullptr};
};
