/*
 * Injects pointer motion and button events through XTest on a private display connection, and
 * reads window pixels back over GLFW's connection. The injecting calls need verbunden() to be true
 * first; each ends in XSync, so the server has processed the request on return, though the
 * receiving program may not have handled the event yet.
 */
#include "x_eingaben.h"

#define GLFW_INCLUDE_NONE
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

struct XEingaben::Verbindung
{
    Display* anzeige = XOpenDisplay(nullptr);
};

XEingaben::XEingaben() : verbindung_(std::make_unique<Verbindung>()) {}

XEingaben::~XEingaben()
{
    if (verbunden())
    {
        XCloseDisplay(verbindung_->anzeige);
    }
}

bool XEingaben::verbunden() const
{
    return verbindung_->anzeige != nullptr;
}

void XEingaben::zeiger_nach(int x, int y)
{
    // Screen -1 means the screen the pointer is already on.
    XTestFakeMotionEvent(verbindung_->anzeige, -1, x, y, CurrentTime);
    XSync(verbindung_->anzeige, False);
}

void XEingaben::knopf(unsigned int knopf, bool gedrueckt)
{
    XTestFakeButtonEvent(verbindung_->anzeige, knopf, gedrueckt ? True : False, CurrentTime);
    XSync(verbindung_->anzeige, False);
}

void XEingaben::klicken(int x, int y)
{
    zeiger_nach(x, y);
    knopf(1, true);
    knopf(1, false);
}

std::vector<unsigned char> fensterinhalt(GLFWwindow* fenster, int breite, int hoehe)
{
    std::vector<unsigned char> rgb;
    XImage* bild =
        XGetImage(glfwGetX11Display(), glfwGetX11Window(fenster), 0, 0, static_cast<unsigned int>(breite),
                  static_cast<unsigned int>(hoehe), AllPlanes, ZPixmap);
    // An empty result means no image was obtained.
    if (bild == nullptr)
    {
        return rgb;
    }
    rgb.reserve(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe) * 3);
    for (int y = 0; y < hoehe; ++y)
    {
        for (int x = 0; x < breite; ++x)
        {
            const unsigned long pixel = XGetPixel(bild, x, y);
            // The shifts fit masks of 0xff0000, 0xff00 and 0xff: pixel 0x336699 gives the bytes
            // 0x33, 0x66, 0x99.
            rgb.push_back(static_cast<unsigned char>((pixel & bild->red_mask) >> 16));
            rgb.push_back(static_cast<unsigned char>((pixel & bild->green_mask) >> 8));
            rgb.push_back(static_cast<unsigned char>(pixel & bild->blue_mask));
        }
    }
    XDestroyImage(bild);
    return rgb;
}
