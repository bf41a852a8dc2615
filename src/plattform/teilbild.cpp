#include "plattform/teilbild.h"

#include "fassung/imgui_fassung.h"
#include "plattform/egl_zugang.h"

#define GL_GLEXT_PROTOTYPES
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GL/glext.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include "plattform/glfw_fassung.h"

#include <EGL/egl.h>
#include <GL/glx.h>
#include <GLFW/glfw3native.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>

// Sections: where the picture is kept, drawing, showing.

// --- Where the picture is kept ----------------------------------------------------------------

Teilbild::Teilbild(GLFWwindow* fenster, Zeigeweg hoechstens) : fenster_(fenster)
{
    Display* anzeige = glfw_x11() ? glfwGetX11Display() : nullptr;
    const char* erweiterungen =
        anzeige != nullptr ? glXQueryExtensionsString(anzeige, DefaultScreen(anzeige)) : "";
    if (hoechstens == Zeigeweg::Teilkopie && hat_erweiterung(erweiterungen, "GLX_MESA_copy_sub_buffer"))
    {
        teil_kopieren_ = reinterpret_cast<TeilKopie>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
    if (teil_kopieren_ == nullptr)
    {
        egl_ = egl_zugang();
    }
}

Teilbild::~Teilbild()
{
    kopie_freigeben();
}

void Teilbild::kopie_freigeben()
{
    if (fbo_ != 0)
    {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &farbe_);
        fbo_ = 0;
        farbe_ = 0;
    }
}

void Teilbild::groesse_setzen(int breite, int hoehe)
{
    breite_ = breite;
    hoehe_ = hoehe;
    if (im_rueckpuffer())
    {
        return; // the window system sizes the back buffer with the window
    }
    farbpuffer_anlegen();
}

void Teilbild::farbpuffer_anlegen()
{
    if (fbo_ == 0)
    {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &farbe_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, farbe_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, breite_, hoehe_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, farbe_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bildstand Teilbild::stand() const
{
    Bildstand stand{weg(), egl_.schaden_tauschen != nullptr, breite_, hoehe_, rueckpuffer_unbekannt_};
    // A local call: EGL answers from the surface it keeps, without asking the compositor.
    EGLint breite = 0;
    EGLint hoehe = 0;
    if (egl_.fragen != nullptr && egl_.fragen(egl_.anzeige, egl_.flaeche, EGL_WIDTH, &breite) != 0 &&
        egl_.fragen(egl_.anzeige, egl_.flaeche, EGL_HEIGHT, &hoehe) != 0)
    {
        stand.puffer_breite = breite;
        stand.puffer_hoehe = hoehe;
    }
    return stand;
}

// --- Drawing -------------------------------------------------------------------------------

namespace
{

template <typename T> void kopieren(ImVector<T>& ziel, const std::vector<T>& quelle)
{
    ziel.resize(static_cast<int>(quelle.size()));
    std::copy(quelle.begin(), quelle.end(), ziel.Data);
}

} // namespace

void Teilbild::ausfuehren(const Zeichenplan& plan, ImDrawData& daten, ImVec4 klarfarbe)
{
    if (im_rueckpuffer())
    {
        kopie_freigeben(); // the dialog it was kept for has gone
    }
    if (plan.neue_groesse)
    {
        groesse_setzen(plan.breite, plan.hoehe);
    }
    zeichnen(plan.zeichnung, daten, klarfarbe);
    zeigen(plan);
    for (const Zeichnung& zeichnung : plan.danach)
    {
        zeichnen(zeichnung, daten, klarfarbe);
    }
}

void Teilbild::zeichnen(const Zeichnung& zeichnung, ImDrawData& daten, ImVec4 klarfarbe)
{
    if (!zeichnung.ganz && zeichnung.scheren.empty())
    {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, im_rueckpuffer() ? 0 : fbo_);
    glViewport(0, 0, breite_, hoehe_);
    glClearColor(klarfarbe.x, klarfarbe.y, klarfarbe.z, klarfarbe.w);
    if (zeichnung.ganz)
    {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(&daten);
        rueckpuffer_unbekannt_ = !im_rueckpuffer();
    }
    else
    {
        glEnable(GL_SCISSOR_TEST);
        for (const GlRechteck& r : zeichnung.scheren)
        {
            glScissor(r.x, r.y, r.breite, r.hoehe);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        // Made anew each time: kept, it would hold on to what the largest change needed.
        ImDrawList teil(nullptr);
        kopieren(teil.CmdBuffer, zeichnung.teil.befehle);
        kopieren(teil.VtxBuffer, zeichnung.teil.ecken);
        kopieren(teil.IdxBuffer, zeichnung.teil.indizes);
        ImDrawList* liste = &teil;
        ImDrawData teil_daten = mit_liste(daten, liste);
        ImGui_ImplOpenGL3_RenderDrawData(&teil_daten);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// --- Showing -------------------------------------------------------------------------------

void Teilbild::zeigen(const Zeichenplan& plan)
{
    using Zeigen = Zeichenplan::Zeigen;
    if (plan.zeigen == Zeigen::Nichts)
    {
        return;
    }
    if (plan.zeigen == Zeigen::Kopieren)
    {
        Display* anzeige = glfwGetX11Display();
        const GLXWindow fenster = glfwGetGLXWindow(fenster_);
        for (const GlRechteck& r : plan.gezeigt)
        {
            teil_kopieren_(anzeige, fenster, r.x, r.y, r.breite, r.hoehe);
        }
        return;
    }
    if (!im_rueckpuffer())
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, breite_, hoehe_, 0, 0, breite_, hoehe_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    if (plan.zeigen == Zeigen::SchadenTauschen)
    {
        std::vector<int> schaden;
        for (const GlRechteck& r : plan.gezeigt)
        {
            schaden.insert(schaden.end(), {r.x, r.y, r.breite, r.hoehe});
        }
        egl_.schaden_tauschen(egl_.anzeige, egl_.flaeche, schaden.data(),
                              static_cast<int>(plan.gezeigt.size()));
    }
    else
    {
        tauschen();
    }
    rueckpuffer_unbekannt_ = true;
}

void Teilbild::tauschen()
{
    if (egl_.tauschen != nullptr)
    {
        // EGL's own swap, not GLFW's: GLFW 3.5 on Wayland waits at most 20 ms for the compositor
        // to have shown the frame before, and drops the swap when it has not; the picture on the
        // screen would then stay the one before, the program taking the new one for shown.
        egl_.tauschen(egl_.anzeige, egl_.flaeche);
    }
    else
    {
        glfwSwapBuffers(fenster_);
    }
}

// --- Behind a dialog -------------------------------------------------------------------------

void Teilbild::vor_dem_dialog()
{
    // Under a dialog that covers it the window gets no frame callbacks from the compositor, and a
    // swap waits for the one the swap before it asked for: from the frame the dialog comes over on
    // until the dialog has gone, no swap asks for one.
    if (egl_.intervall != nullptr)
    {
        egl_.intervall(egl_.anzeige, 0);
    }
    im_dialog_ = true;
}

void Teilbild::sichern()
{
    puffer_breite_ = breite_;
    puffer_hoehe_ = hoehe_;
    if (!im_rueckpuffer() || fbo_ != 0 || breite_ <= 0 || hoehe_ <= 0)
    {
        return; // Bildpuffer keeps it anyway; or kept already; or nothing shown yet
    }
    farbpuffer_anlegen();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, breite_, hoehe_, 0, 0, breite_, hoehe_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Teilbild::nach_dem_dialog()
{
    if (im_dialog_ && egl_.intervall != nullptr)
    {
        egl_.intervall(egl_.anzeige, 1);
    }
    im_dialog_ = false;
}

void Teilbild::wieder_zeigen(int breite, int hoehe, ImVec4 klarfarbe)
{
    if (fbo_ == 0 || breite <= 0 || hoehe <= 0)
    {
        return; // nothing kept, or iconified
    }
    // The window system sizes the back buffer anew only at a swap: at a new size the picture is
    // shown, swapped, and drawn and shown once more into the buffer of the new size.
    const bool neue_groesse = breite != puffer_breite_ || hoehe != puffer_hoehe_;
    for (int durchgang = neue_groesse ? 2 : 1; durchgang > 0; --durchgang)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, breite, hoehe);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(klarfarbe.x, klarfarbe.y, klarfarbe.z, klarfarbe.w);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts rows from the bottom: the picture's top rows go to the window's top.
        const int b = std::min(breite, breite_);
        const int h = std::min(hoehe, hoehe_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, hoehe_ - h, b, hoehe_, 0, hoehe - h, b, hoehe, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        if (im_rueckpuffer() && durchgang == 1)
        {
            teil_kopieren_(glfwGetX11Display(), glfwGetGLXWindow(fenster_), 0, 0, breite, hoehe);
        }
        else
        {
            tauschen();
        }
    }
    puffer_breite_ = breite;
    puffer_hoehe_ = hoehe;
    rueckpuffer_unbekannt_ = true;
}
