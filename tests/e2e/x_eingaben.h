// Real input through the X server (XTest) on a connection of its own, and the window's pixels as
// the X server holds them; kept apart from the tests, as Xlib's macros collide with GoogleTest.
#pragma once

#include <memory>
#include <vector>

struct GLFWwindow;

class XEingaben
{
  public:
    XEingaben(); // opens its own connection to $DISPLAY; usable from one other thread
    ~XEingaben();
    XEingaben(const XEingaben&) = delete;
    XEingaben& operator=(const XEingaben&) = delete;

    bool verbunden() const;
    void zeiger_nach(int x, int y);                 // screen coordinates
    void knopf(unsigned int knopf, bool gedrueckt); // 1 left, 4 and 5 the wheel
    void klicken(int x, int y);

  private:
    struct Verbindung;
    std::unique_ptr<Verbindung> verbindung_;
};

// The window's content as the X server shows it, RGB rows from the top, read on GLFW's own
// connection: after what the program sent there before.
std::vector<unsigned char> fensterinhalt(GLFWwindow* fenster, int breite, int hoehe);
