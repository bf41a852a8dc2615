// Touches on the game window natively on Wayland. GLFW has no touch input, and a Wayland
// compositor does not turn touches into pointer events (X11 and XWayland do): the program takes
// the compositor's wl_touch events for the game window's surface itself, on a seat binding of
// its own beside GLFW's. Built with GLFW 3.4 and later, whose windows can be Wayland windows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct GLFWwindow;
struct wl_seat;
struct wl_surface;
struct wl_touch;

// One finger's change, at its place on the window's surface in window coordinates.
struct Beruehrung
{
    enum class Art
    {
        Unten,
        Bewegt,
        Oben,
        Abgebrochen, // the compositor took the touch for itself (a gesture), or the screen went
    } art;
    double x = 0.0;
    double y = 0.0;
};

class WaylandBeruehrung
{
  public:
    using Ziel = std::function<void(const Beruehrung&)>;

    // fenster: a Wayland window of GLFW's, which must outlive this. ziel is called from inside
    // GLFW's event functions (glfwPollEvents, glfwWaitEvents), which dispatch these events with
    // GLFW's own, for the first finger on the window only: a second finger while one is down is
    // ignored, as are touches on other surfaces (the title bar a decoration plugin draws).
    WaylandBeruehrung(GLFWwindow* fenster, Ziel ziel);
    ~WaylandBeruehrung();

    WaylandBeruehrung(const WaylandBeruehrung&) = delete;
    WaylandBeruehrung& operator=(const WaylandBeruehrung&) = delete;

    // What the registry's and the seats' listeners call.
    void sitz_gefunden(wl_seat* sitz);
    void faehigkeiten(wl_seat* sitz, std::uint32_t faehigkeiten);
    void unten(wl_surface* flaeche, std::int32_t finger, double x, double y);
    void bewegt(std::int32_t finger, double x, double y);
    void oben(std::int32_t finger);
    void abgebrochen();

  private:
    struct Sitz
    {
        wl_seat* sitz = nullptr;
        wl_touch* touch = nullptr;
    };

    wl_surface* flaeche_ = nullptr; // the game window's
    Ziel ziel_;
    std::vector<Sitz> sitze_;
    bool aktiv_ = false;       // a finger is down on the window
    std::int32_t finger_ = 0;  // its id, while aktiv_
    double x_ = 0.0, y_ = 0.0; // where it was last
};
