#include "plattform/wayland_puffer.h"

#include "plattform/egl_zugang.h"

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WAYLAND
#include <GLFW/glfw3native.h>
#include <wayland-client.h>

void wayland_ersten_puffer_freigeben(GLFWwindow* fenster)
{
    wl_surface* flaeche = glfwGetWaylandWindow(fenster);
    // GLFW's own swap does nothing for a hidden window: EGL's.
    const EglZugang egl = egl_zugang();
    if (flaeche == nullptr || egl.tauschen == nullptr || egl.intervall == nullptr)
    {
        return;
    }
    // Without the wait for the compositor's frame: a surface without a role gets none.
    egl.intervall(egl.anzeige, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    egl.tauschen(egl.anzeige, egl.flaeche);
    wl_surface_attach(flaeche, nullptr, 0, 0);
    wl_surface_commit(flaeche);
    egl.intervall(egl.anzeige, 1);
}
