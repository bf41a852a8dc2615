// EGL's functions for the window's current context, where that context is EGL's (Wayland): the
// kept picture swaps and asks the surface's size with them, and the window gives its first buffer
// back. libEGL is only asked when GLFW has loaded it already, so a GLX window never loads it. No
// EGL header here: EGL's brings Xlib's along.
#pragma once

struct EglZugang
{
    void* anzeige = nullptr; // EGLDisplay and EGLSurface of the current context; none: not EGL
    void* flaeche = nullptr;
    // eglQuerySurface, eglSwapBuffers and eglSwapInterval, with EGL's types (EGLBoolean, EGLint)
    unsigned int (*fragen)(void* anzeige, void* flaeche, int was, int* wert) = nullptr;
    unsigned int (*tauschen)(void* anzeige, void* flaeche) = nullptr;
    unsigned int (*intervall)(void* anzeige, int intervall) = nullptr;
    // eglSwapBuffersWithDamageKHR or ...EXT, where EGL has either
    unsigned int (*schaden_tauschen)(void* anzeige, void* flaeche, const int* rechtecke,
                                     int anzahl) = nullptr;
};

// With the window's context current. Everything empty where the context is not EGL's.
EglZugang egl_zugang();

// Whether a space-separated list of extensions, as EGL and GLX give them, names this one.
bool hat_erweiterung(const char* erweiterungen, const char* name);
