#include "plattform/wayland_puffer.h"

#define GLFW_INCLUDE_NONE
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WAYLAND
#include <GLFW/glfw3native.h>
#include <dlfcn.h>
#include <wayland-client.h>

void wayland_ersten_puffer_freigeben(GLFWwindow* fenster)
{
    wl_surface* flaeche = glfwGetWaylandWindow(fenster);
    // GLFW's own swap does nothing for a hidden window: EGL's, through the libEGL GLFW loaded.
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (flaeche == nullptr || egl == nullptr)
    {
        return;
    }
    const auto anzeige_von =
        reinterpret_cast<decltype(&eglGetCurrentDisplay)>(dlsym(egl, "eglGetCurrentDisplay"));
    const auto flaeche_von =
        reinterpret_cast<decltype(&eglGetCurrentSurface)>(dlsym(egl, "eglGetCurrentSurface"));
    const auto tauschen = reinterpret_cast<decltype(&eglSwapBuffers)>(dlsym(egl, "eglSwapBuffers"));
    const auto intervall = reinterpret_cast<decltype(&eglSwapInterval)>(dlsym(egl, "eglSwapInterval"));
    if (anzeige_von != nullptr && flaeche_von != nullptr && tauschen != nullptr && intervall != nullptr)
    {
        const EGLDisplay anzeige = anzeige_von();
        const EGLSurface egl_flaeche = flaeche_von(EGL_DRAW);
        if (anzeige != EGL_NO_DISPLAY && egl_flaeche != EGL_NO_SURFACE)
        {
            // Without the wait for the compositor's frame: a surface without a role gets none.
            intervall(anzeige, 0);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            tauschen(anzeige, egl_flaeche);
            wl_surface_attach(flaeche, nullptr, 0, 0);
            wl_surface_commit(flaeche);
            intervall(anzeige, 1);
        }
    }
    dlclose(egl); // GLFW keeps it loaded
}
