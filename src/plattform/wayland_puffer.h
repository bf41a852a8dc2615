// The back buffer Mesa holds for a Wayland window from the moment its EGL surface is made.
#pragma once

struct GLFWwindow;

// With the window's context current, before the window is shown: gives back the buffer Mesa took
// when GLFW made the window's EGL surface, so that the first picture goes into one of the size the
// window has when it is drawn. Mesa keeps the size of a buffer it holds until the next swap;
// GNOME Shell and KWin send the output's scale when the window is shown, after Mesa took it, and
// the first picture would go out at the size without the scale, cut and magnified. The buffer is
// swapped onto the surface while it has no role (nothing shows it) and taken off again, as a
// surface must have no buffer when it is made a window.
void wayland_ersten_puffer_freigeben(GLFWwindow* fenster);
