// The game window's toplevel exported through xdg-foreign, for the dialogs on Wayland: GTK opens
// them on a connection of its own and makes them children of the game window by the handle given
// here. Built with GLFW 3.4 and later, whose windows can be Wayland windows.
#pragma once

#include <string>

struct GLFWwindow;
struct wl_event_queue;
struct zxdg_exported_v1;
struct zxdg_exported_v2;

class WaylandExport
{
  public:
    // fenster: a Wayland window of GLFW's, which must outlive this.
    explicit WaylandExport(GLFWwindow* fenster) : fenster_(fenster) {}
    ~WaylandExport();

    WaylandExport(const WaylandExport&) = delete;
    WaylandExport& operator=(const WaylandExport&) = delete;

    // The handle, exported on the first call and valid while this lives, in the protocol version
    // GTK imports with: the compositor's version 2 where it offers one, else its version 1 (GTK
    // 3.24.49, Debian 13's, prefers 2 and falls back to 1; a compositor may keep the handles of
    // the two apart). Empty where the compositor offers neither; it is not asked again.
    const std::string& kennung();

  private:
    GLFWwindow* fenster_;
    bool gefragt_ = false;
    std::string kennung_;
    wl_event_queue* warteschlange_ = nullptr; // this module's events only
    // The handle is valid while the one that was made lives.
    zxdg_exported_v2* exportiert_v2_ = nullptr;
    zxdg_exported_v1* exportiert_v1_ = nullptr;
};
