// The GLFW versions the program builds with, and what differs between them, decided here and
// nowhere else: 3.3 (Debian 12: X11 only) and 3.4 (Debian 13: X11 and Wayland in one library,
// chosen when GLFW starts).
//
// What the next port touches: the platform queries and the app id below; 3.4's larger set of
// standard cursors (glfw_form_fuer in fenster.cpp maps ImGui's cursors to 3.3's six).
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

static_assert(GLFW_VERSION_MAJOR == 3 && GLFW_VERSION_MINOR >= 3 && GLFW_VERSION_MINOR <= 5,
              "built and tested with GLFW 3.3, 3.4 and 3.5: see the list above before a new version");

// Whether the windows are X11 windows (GLX, Xlib). After glfwInit().
inline bool glfw_x11()
{
#if GLFW_VERSION_MINOR >= 4
    return glfwGetPlatform() == GLFW_PLATFORM_X11;
#else
    return true;
#endif
}

// Whether the windows are Wayland windows (EGL, xdg-shell). After glfwInit().
inline bool glfw_wayland()
{
#if GLFW_VERSION_MINOR >= 4
    return glfwGetPlatform() == GLFW_PLATFORM_WAYLAND;
#else
    return false;
#endif
}

// Whether GLFW reports where the pointer comes into a window. X11 does (unless it is where it was
// last reported); GLFW 3.4 on Wayland drops the place the compositor gives with the entering, and
// the pointer's place is known again only from its next motion.
inline bool glfw_ort_beim_betreten()
{
    return glfw_x11();
}

// The id a Wayland compositor matches with the desktop entry (icon and name in the dock), for the
// next window created. X11 matches the window's class, which GLFW takes from its title.
inline void glfw_app_id(const char* id)
{
#if GLFW_VERSION_MINOR >= 4
    glfwWindowHintString(GLFW_WAYLAND_APP_ID, id);
#else
    (void)id;
#endif
}
