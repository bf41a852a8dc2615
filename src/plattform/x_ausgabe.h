// Where OpenGL draws in software, the kept picture lies in the program's own memory: the damaged
// rectangles are read out of it and put into the window as X images. Copying them into the back
// buffer first and then to the window (glXCopySubBufferMESA) costs the software renderer a second
// pass, with its threads woken twice per picture; this way they are woken once.
#pragma once

#include "plattform/zeichendaten.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct GLFWwindow;

class XAusgabe
{
  public:
    // With the window's OpenGL context current. Null where this way does not fit: an accelerated
    // renderer (reading back would wait for the GPU), no X11 window, or a visual other than 24-bit
    // true colour with red, green and blue in bytes 2, 1 and 0 of 32-bit pixels.
    static std::unique_ptr<XAusgabe> fuer(GLFWwindow* fenster);
    ~XAusgabe();

    XAusgabe(const XAusgabe&) = delete;
    XAusgabe& operator=(const XAusgabe&) = delete;

    // Reads the rectangles (y downwards, in a picture bild_hoehe pixels high whose rows OpenGL
    // counts upwards) from the bound read framebuffer and puts them at the same place in the window.
    void zeigen(std::span<const Rechteck> bereiche, int bild_hoehe);

  private:
    XAusgabe(void* anzeige, unsigned long fenster, void* visual);

    void* anzeige_;                    // Display*
    unsigned long fenster_;            // Window
    void* visual_;                     // Visual*
    void* gc_;                         // GC
    std::vector<std::uint32_t> pixel_; // one rectangle, reused
};
