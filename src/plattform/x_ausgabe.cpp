/*
 * Carries rectangles from OpenGL's read framebuffer into an X11 window by way of the program's
 * memory. fuer() is the only way to get an object and checks renderer, visual and pixel size, so
 * zeigen() can rely on one fixed 32-bit layout. For each rectangle zeigen() fills the shared
 * buffer pixel_, reverses its rows and sends it as an X image that borrows the buffer. The
 * graphics context is created and freed here; display, window and visual are borrowed and must
 * outlive the object.
 */
#include "plattform/x_ausgabe.h"

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GL/glext.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GL/glx.h>
#include <GL/glxext.h>
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace
{

// GLX_MESA_query_renderer: false when the renderer is a software rasteriser.
bool beschleunigt(Display* anzeige)
{
    const char* erweiterungen = glXQueryExtensionsString(anzeige, DefaultScreen(anzeige));
    if (erweiterungen == nullptr || std::strstr(erweiterungen, "GLX_MESA_query_renderer") == nullptr)
    {
        return true; // unknown: treated as accelerated
    }
    using Abfrage = Bool (*)(int attribut, unsigned int* wert);
    // A non-null address does not prove that the function is supported, which is why the extension
    // string is looked at first.
    const auto abfrage = reinterpret_cast<Abfrage>(
        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
    // Only a successful query that yields 0 counts as software; a missing function or a failed
    // query counts as accelerated.
    unsigned int wert = 1;
    return abfrage == nullptr || abfrage(GLX_RENDERER_ACCELERATED_MESA, &wert) == False || wert != 0;
}

} // namespace

std::unique_ptr<XAusgabe> XAusgabe::fuer(GLFWwindow* fenster)
{
    Display* anzeige = glfwGetX11Display();
    const Window x_fenster = anzeige != nullptr ? glfwGetX11Window(fenster) : 0;
    // The order matters: the renderer is queried only once a window, and with it a display, is
    // known to exist.
    if (x_fenster == 0 || beschleunigt(anzeige))
    {
        return nullptr;
    }
    XWindowAttributes attribute;
    if (XGetWindowAttributes(anzeige, x_fenster, &attribute) == 0 || attribute.depth != 24 ||
        attribute.visual == nullptr || attribute.visual->c_class != TrueColor ||
        attribute.visual->red_mask != 0xff0000 || attribute.visual->green_mask != 0xff00 ||
        attribute.visual->blue_mask != 0xff)
    {
        return nullptr;
    }
    // 24-bit pixels are 32 bits wide in every server known, but the server says so.
    XImage* probe = XCreateImage(anzeige, attribute.visual, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
    const bool passt = probe != nullptr && probe->bits_per_pixel == 32;
    if (probe != nullptr)
    {
        XDestroyImage(probe);
    }
    if (!passt)
    {
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<XAusgabe>(new XAusgabe(anzeige, x_fenster, attribute.visual));
}

XAusgabe::XAusgabe(void* anzeige, unsigned long fenster, void* visual)
    : anzeige_(anzeige), fenster_(fenster), visual_(visual),
      gc_(XCreateGC(static_cast<Display*>(anzeige), fenster, 0, nullptr))
{
}

XAusgabe::~XAusgabe()
{
    XFreeGC(static_cast<Display*>(anzeige_), static_cast<GC>(gc_));
}

void XAusgabe::zeigen(std::span<const Rechteck> bereiche, int bild_hoehe)
{
    Display* anzeige = static_cast<Display*>(anzeige_);
    // Pixels are 4 bytes, so with this alignment rows follow each other without padding, as the
    // buffer size and the row swapping assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (const Rechteck& r : bereiche)
    {
        // An empty rectangle must not get further: with a height of 0, the last row's index below
        // would wrap around.
        if (r.leer())
        {
            continue;
        }
        // x1 and y1 lie just outside the rectangle. With y0 = 10 and y1 = 30 in a picture 100
        // high, 20 rows are read, starting at OpenGL's row 100 - 30 = 70.
        const int breite = r.x1 - r.x0;
        const int hoehe = r.y1 - r.y0;
        const auto b = static_cast<std::size_t>(breite);
        pixel_.resize(b * static_cast<std::size_t>(hoehe));
        // B, G, R, A in memory: read as a little-endian 32-bit word, red in byte 2.
        glReadPixels(r.x0, bild_hoehe - r.y1, breite, hoehe, GL_BGRA, GL_UNSIGNED_BYTE, pixel_.data());
        // OpenGL's rows run upwards, an X image's downwards.
        for (std::size_t oben = 0, unten = static_cast<std::size_t>(hoehe) - 1; oben < unten; ++oben, --unten)
        {
            // With three rows, 0 and 2 change places and the loop ends at the middle one.
            std::swap_ranges(pixel_.begin() + static_cast<std::ptrdiff_t>(oben * b),
                             pixel_.begin() + static_cast<std::ptrdiff_t>((oben + 1) * b),
                             pixel_.begin() + static_cast<std::ptrdiff_t>(unten * b));
        }
        XImage* bild = XCreateImage(anzeige, static_cast<Visual*>(visual_), 24, ZPixmap, 0,
                                    reinterpret_cast<char*>(pixel_.data()), static_cast<unsigned int>(breite),
                                    static_cast<unsigned int>(hoehe), 32, breite * 4);
        if (bild == nullptr)
        {
            continue;
        }
        bild->byte_order = LSBFirst; // as OpenGL wrote the words; Xlib swaps for a server that differs
        // X counts from the top as the rectangles do, so y0 is used unchanged. The pixels are
        // copied into the request, which frees pixel_ for the next rectangle.
        XPutImage(anzeige, fenster_, static_cast<GC>(gc_), bild, 0, 0, r.x0, r.y0,
                  static_cast<unsigned int>(breite), static_cast<unsigned int>(hoehe));
        // Otherwise XDestroyImage would free memory that the vector owns.
        bild->data = nullptr; // the pixels stay ours
        XDestroyImage(bild);
    }
    // Sends the queued requests once for all rectangles; they could otherwise wait in Xlib's
    // buffer.
    XFlush(anzeige);
}
