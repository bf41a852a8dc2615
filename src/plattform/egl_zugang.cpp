/*
 * Borrows the EGL library already in the process, asks it for the current display and draw
 * surface, and fills the struct only if both exist and the query and lookup functions were found.
 * Core functions come straight from the library; the swap with damage is an extension, so its name
 * must stand in the display's extension string before its address is fetched. Otherwise the caller
 * gets null members.
 */
#include "plattform/egl_zugang.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstring>
#include <initializer_list>

bool hat_erweiterung(const char* erweiterungen, const char* name)
{
    if (erweiterungen == nullptr)
    {
        return false;
    }
    const std::size_t laenge = std::strlen(name);
    for (const char* stelle = std::strstr(erweiterungen, name); stelle != nullptr;
         stelle = std::strstr(stelle + laenge, name))
    {
        // Only whole words count: "EGL_EXT_swap" is found in "EGL_EXT_swap_buffers_with_damage",
        // but '_' follows, so the search goes on behind it. At the list's start, stelle[-1] is not
        // read.
        const bool anfang = stelle == erweiterungen || stelle[-1] == ' ';
        if (anfang && (stelle[laenge] == ' ' || stelle[laenge] == '\0'))
        {
            return true;
        }
    }
    return false;
}

namespace
{

template <typename Funktion> void nachschlagen(void* bibliothek, const char* name, Funktion& funktion)
{
    // A missing symbol leaves the pointer null.
    funktion = reinterpret_cast<Funktion>(dlsym(bibliothek, name));
}

} // namespace

EglZugang egl_zugang()
{
    EglZugang zugang;
    // RTLD_NOLOAD yields null if the library is not loaded; otherwise it adds a reference, which
    // dlclose below gives back.
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (egl == nullptr)
    {
        return zugang;
    }
    const auto aktuelle_anzeige =
        reinterpret_cast<decltype(&eglGetCurrentDisplay)>(dlsym(egl, "eglGetCurrentDisplay"));
    const auto aktuelle_flaeche =
        reinterpret_cast<decltype(&eglGetCurrentSurface)>(dlsym(egl, "eglGetCurrentSurface"));
    const auto abfragen = reinterpret_cast<decltype(&eglQueryString)>(dlsym(egl, "eglQueryString"));
    const auto adresse = reinterpret_cast<decltype(&eglGetProcAddress)>(dlsym(egl, "eglGetProcAddress"));
    const EGLDisplay anzeige = aktuelle_anzeige != nullptr ? aktuelle_anzeige() : EGL_NO_DISPLAY;
    const EGLSurface flaeche = aktuelle_flaeche != nullptr ? aktuelle_flaeche(EGL_DRAW) : EGL_NO_SURFACE;
    if (anzeige != EGL_NO_DISPLAY && flaeche != EGL_NO_SURFACE && abfragen != nullptr && adresse != nullptr)
    {
        zugang.anzeige = anzeige;
        zugang.flaeche = flaeche;
        nachschlagen(egl, "eglQuerySurface", zugang.fragen);
        nachschlagen(egl, "eglSwapBuffers", zugang.tauschen);
        nachschlagen(egl, "eglSwapInterval", zugang.intervall);
        const char* erweiterungen = abfragen(zugang.anzeige, EGL_EXTENSIONS);
        for (const char* name : {"EGL_KHR_swap_buffers_with_damage", "EGL_EXT_swap_buffers_with_damage"})
        {
            // KHR comes first and wins where both are listed.
            if (zugang.schaden_tauschen == nullptr && hat_erweiterung(erweiterungen, name))
            {
                const bool khr = name[4] == 'K';
                zugang.schaden_tauschen = reinterpret_cast<decltype(zugang.schaden_tauschen)>(
                    adresse(khr ? "eglSwapBuffersWithDamageKHR" : "eglSwapBuffersWithDamageEXT"));
            }
        }
    }
    dlclose(egl); // GLFW keeps it loaded
    return zugang;
}
