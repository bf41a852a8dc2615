#include "plattform/teilbild.h"

#include "fassung/imgui_fassung.h"
#include "fassung/uebernommene_regeln.h"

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
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

// Sections: clipping to the damage, where the picture is kept, drawing, showing.

namespace
{

// --- Clipping to the damage ------------------------------------------------------------------

// The scissor box the OpenGL backend sets for a command (the clip rectangle moved by the display
// position, scaled, and truncated), y downwards. A damaged part is drawn with exactly the pixels a
// full redraw would touch, so this follows the backend's rounding.
// Repeated from the OpenGL3 backend (fassung/uebernommene_regeln.h): ImGui_ImplOpenGL3_RenderDrawData.
Rechteck schere_des_backends(const ImVec4& clip, const ImDrawData& daten, int fb_hoehe)
{
    const ImVec2 min((clip.x - daten.DisplayPos.x) * daten.FramebufferScale.x,
                     (clip.y - daten.DisplayPos.y) * daten.FramebufferScale.y);
    const ImVec2 max((clip.z - daten.DisplayPos.x) * daten.FramebufferScale.x,
                     (clip.w - daten.DisplayPos.y) * daten.FramebufferScale.y);
    if (max.x <= min.x || max.y <= min.y)
    {
        return {};
    }
    const int x = static_cast<int>(min.x);
    const int y_gl = static_cast<int>(static_cast<float>(fb_hoehe) - max.y);
    const int w = static_cast<int>(max.x - min.x);
    const int h = static_cast<int>(max.y - min.y);
    return {x, fb_hoehe - y_gl - h, x + w, fb_hoehe - y_gl};
}

Rechteck schnitt(const Rechteck& a, const Rechteck& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A point coordinate that the backend turns into exactly pixel n: n / skalierung, or a
// neighbouring float where that rounds.
std::optional<float> punkt_fuer(int n, float skalierung)
{
    const float ziel = static_cast<float>(n);
    float punkt = ziel / skalierung;
    for (int versuch = 0; versuch < 8; ++versuch)
    {
        const float pixel = punkt * skalierung;
        if (pixel == ziel)
        {
            return punkt;
        }
        punkt = std::nextafter(punkt, pixel < ziel ? std::numeric_limits<float>::infinity()
                                                   : -std::numeric_limits<float>::infinity());
    }
    return std::nullopt;
}

// The clip rectangle that makes the backend set exactly the scissor box r (not empty).
std::optional<ImVec4> clip_fuer(const Rechteck& r, const ImDrawData& daten)
{
    const auto x0 = punkt_fuer(r.x0, daten.FramebufferScale.x);
    const auto y0 = punkt_fuer(r.y0, daten.FramebufferScale.y);
    const auto x1 = punkt_fuer(r.x1, daten.FramebufferScale.x);
    const auto y1 = punkt_fuer(r.y1, daten.FramebufferScale.y);
    if (!x0 || !y0 || !x1 || !y1)
    {
        return std::nullopt;
    }
    return ImVec4(*x0, *y0, *x1, *y1);
}

// Whether any triangle of a command reaches r. A command that reaches it is drawn whole, with
// the scissor box doing the cutting: the software renderer decides per draw, from the number of
// indices and their grouping, whether it takes pairs of triangles for rectangles and fills them
// another way, which can round a blended pixel differently; a run cut out of the command would
// not always be grouped as the whole command is.
// Repeated from Mesa's llvmpipe (fassung/uebernommene_regeln.h): triangle pairs as rectangles.
bool reicht_hinein(const ImDrawCmd& befehl, const ImDrawList& liste, const ImDrawData& daten,
                   const Rechteck& r)
{
    const ImVec2 s = daten.FramebufferScale;
    const ImVec2 o = daten.DisplayPos;
    // In points, a pixel wider on each side than r, so that rounding never cuts a triangle off.
    const float x0 = (static_cast<float>(r.x0) - 1.0f) / s.x + o.x;
    const float y0 = (static_cast<float>(r.y0) - 1.0f) / s.y + o.y;
    const float x1 = (static_cast<float>(r.x1) + 1.0f) / s.x + o.x;
    const float y1 = (static_cast<float>(r.y1) + 1.0f) / s.y + o.y;
    const ImDrawIdx* indizes = liste.IdxBuffer.Data + befehl.IdxOffset;
    const ImDrawVert* ecken = liste.VtxBuffer.Data + befehl.VtxOffset;
    for (unsigned int dreieck = 0; dreieck < befehl.ElemCount / 3; ++dreieck)
    {
        const ImVec2 a = ecken[indizes[3 * dreieck]].pos;
        const ImVec2 b = ecken[indizes[3 * dreieck + 1]].pos;
        const ImVec2 c = ecken[indizes[3 * dreieck + 2]].pos;
        if (std::max({a.x, b.x, c.x}) >= x0 && std::min({a.x, b.x, c.x}) <= x1 &&
            std::max({a.y, b.y, c.y}) >= y0 && std::min({a.y, b.y, c.y}) <= y1)
        {
            return true;
        }
    }
    return false;
}

// --- Where the picture is kept ----------------------------------------------------------------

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
        const bool anfang = stelle == erweiterungen || stelle[-1] == ' ';
        if (anfang && (stelle[laenge] == ' ' || stelle[laenge] == '\0'))
        {
            return true;
        }
    }
    return false;
}

// EGL's swap with damage for the current context, where it is EGL's: libEGL is only asked when
// GLFW has loaded it already, so a GLX window never loads it.
void* egl_schaden_tausch(void*& anzeige, void*& flaeche)
{
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (egl == nullptr)
    {
        return nullptr;
    }
    const auto aktuelle_anzeige =
        reinterpret_cast<decltype(&eglGetCurrentDisplay)>(dlsym(egl, "eglGetCurrentDisplay"));
    const auto aktuelle_flaeche =
        reinterpret_cast<decltype(&eglGetCurrentSurface)>(dlsym(egl, "eglGetCurrentSurface"));
    const auto abfragen = reinterpret_cast<decltype(&eglQueryString)>(dlsym(egl, "eglQueryString"));
    const auto adresse = reinterpret_cast<decltype(&eglGetProcAddress)>(dlsym(egl, "eglGetProcAddress"));
    void* tausch = nullptr;
    if (aktuelle_anzeige != nullptr && aktuelle_flaeche != nullptr && abfragen != nullptr &&
        adresse != nullptr)
    {
        anzeige = aktuelle_anzeige();
        flaeche = aktuelle_flaeche(EGL_DRAW);
        const char* erweiterungen = anzeige != EGL_NO_DISPLAY ? abfragen(anzeige, EGL_EXTENSIONS) : nullptr;
        for (const char* name : {"EGL_KHR_swap_buffers_with_damage", "EGL_EXT_swap_buffers_with_damage"})
        {
            if (tausch == nullptr && flaeche != EGL_NO_SURFACE && hat_erweiterung(erweiterungen, name))
            {
                const bool khr = name[4] == 'K';
                tausch = reinterpret_cast<void*>(
                    adresse(khr ? "eglSwapBuffersWithDamageKHR" : "eglSwapBuffersWithDamageEXT"));
            }
        }
    }
    dlclose(egl); // GLFW keeps it loaded
    return tausch;
}

} // namespace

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
        schaden_tauschen_ = reinterpret_cast<SchadenTausch>(egl_schaden_tausch(egl_anzeige_, egl_flaeche_));
    }
}

Teilbild::~Teilbild()
{
    if (fbo_ != 0)
    {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &farbe_);
    }
}

void Teilbild::groesse_setzen(int breite, int hoehe)
{
    breite_ = breite;
    hoehe_ = hoehe;
    neue_groesse_ = true;
    if (im_rueckpuffer())
    {
        return; // the window system sizes the back buffer with the window
    }
    if (fbo_ == 0)
    {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &farbe_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, farbe_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, breite, hoehe);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, farbe_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// --- Drawing -------------------------------------------------------------------------------

namespace
{

// Appends a command, with a clip rectangle of the damage, to the list teil with just the vertices
// it uses; it draws exactly what it drew in its own list, there.
void anhaengen(ImDrawList& teil, ImDrawCmd befehl, const ImDrawList& liste)
{
    const ImDrawIdx* indizes = liste.IdxBuffer.Data + befehl.IdxOffset;
    const auto [kleinster, groesster] = std::minmax_element(indizes, indizes + befehl.ElemCount);
    const unsigned int erster = *kleinster;
    const int ecken = static_cast<int>(*groesster - erster) + 1;
    const int ecken_basis = teil.VtxBuffer.Size;
    teil.VtxBuffer.resize(ecken_basis + ecken);
    std::memcpy(teil.VtxBuffer.Data + ecken_basis, liste.VtxBuffer.Data + befehl.VtxOffset + erster,
                static_cast<std::size_t>(ecken) * sizeof(ImDrawVert));
    const int index_basis = teil.IdxBuffer.Size;
    teil.IdxBuffer.resize(index_basis + static_cast<int>(befehl.ElemCount));
    for (unsigned int k = 0; k < befehl.ElemCount; ++k)
    {
        teil.IdxBuffer.Data[index_basis + static_cast<int>(k)] = static_cast<ImDrawIdx>(indizes[k] - erster);
    }
    befehl.VtxOffset = static_cast<unsigned int>(ecken_basis);
    befehl.IdxOffset = static_cast<unsigned int>(index_basis);
    teil.CmdBuffer.push_back(befehl);
}

// Fills teil with the commands that reach the damage, clipped to it, in drawing order; false when
// some part cannot be clipped exactly as the backend would.
bool zuschneiden(ImDrawList& teil, const ImDrawData& daten, std::span<const Rechteck> bereiche,
                 int bild_hoehe)
{
    if (daten.DisplayPos.x != 0.0f || daten.DisplayPos.y != 0.0f)
    {
        return false;
    }
    for (const ImDrawList* liste : zeichenlisten(daten))
    {
        for (const ImDrawCmd& befehl : liste->CmdBuffer)
        {
            const Rechteck schere = schere_des_backends(befehl.ClipRect, daten, bild_hoehe);
            for (const Rechteck& bereich : bereiche)
            {
                const Rechteck stueck = schnitt(schere, bereich);
                if (stueck.leer())
                {
                    continue;
                }
                const std::optional<ImVec4> clip = clip_fuer(stueck, daten);
                if (!clip || schere_des_backends(*clip, daten, bild_hoehe) != stueck)
                {
                    return false;
                }
                ImDrawCmd kopie = befehl;
                kopie.ClipRect = *clip;
                if (reicht_hinein(kopie, *liste, daten, stueck))
                {
                    anhaengen(teil, kopie, *liste);
                }
            }
        }
    }
    return true;
}

} // namespace

bool Teilbild::zeichnen(ImDrawData& daten, std::array<int, 2> framebuffer, std::span<const Rechteck> bereiche,
                        ImVec4 klarfarbe)
{
    // The kept picture is as large as the window's framebuffer; the backend draws into the part
    // its draw data covers, which can be a pixel smaller after rounding, from the bottom left.
    const auto [breite, hoehe] = framebuffer;
    const bool neue_groesse = breite != breite_ || hoehe != hoehe_;
    if (neue_groesse)
    {
        groesse_setzen(breite, hoehe);
    }
    bild_hoehe_ = bildflaeche(sicht_auf(daten)).y1;
    // Every command once per rectangle it reaches, clipped to it; the rectangles do not overlap,
    // so no pixel is blended twice. The renderer gets only those parts, not every list whole.
    const bool ganz = neue_groesse || (im_rueckpuffer() && rueckpuffer_unbekannt_);
    // Made anew each time: kept, it would hold on to what the largest change needed.
    ImDrawList teil(nullptr);
    const bool teilweise = !bereiche.empty() && !ganz && zuschneiden(teil, daten, bereiche, bild_hoehe_);
    if (!teilweise)
    {
        rueckpuffer_unbekannt_ = false;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, ziel());
    glViewport(0, 0, breite_, hoehe_);
    glClearColor(klarfarbe.x, klarfarbe.y, klarfarbe.z, klarfarbe.w);
    if (!teilweise)
    {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(&daten);
    }
    else
    {
        glEnable(GL_SCISSOR_TEST);
        for (const Rechteck& bereich : bereiche)
        {
            glScissor(bereich.x0, bild_hoehe_ - bereich.y1, bereich.x1 - bereich.x0, bereich.y1 - bereich.y0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        ImDrawList* liste = &teil;
        ImDrawData teil_daten = mit_liste(daten, liste);
        ImGui_ImplOpenGL3_RenderDrawData(&teil_daten);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return teilweise;
}

void Teilbild::erstes_bild(ImDrawData& daten, std::array<int, 2> framebuffer, ImVec4 klarfarbe)
{
    zeichnen(daten, framebuffer, {}, klarfarbe);
    zeigen({});
    if (im_rueckpuffer())
    {
        zeichnen(daten, framebuffer, {}, klarfarbe); // the swap left the back buffer unknown
    }
    const Rechteck ecke{0, 0, 1, 1};
    zeichnen(daten, framebuffer, {&ecke, 1}, klarfarbe);
}

// --- Showing -------------------------------------------------------------------------------

bool Teilbild::zeigen(std::span<const Rechteck> bereiche)
{
    // The window system learns the back buffer's new size at a swap: until then a picture at a
    // new size is drawn or copied into a buffer of the old one.
    const bool neue_groesse = neue_groesse_;
    neue_groesse_ = false;
    if (!im_rueckpuffer())
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, breite_, hoehe_, 0, 0, breite_, hoehe_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        if (schaden_tauschen_ != nullptr && !bereiche.empty() && !neue_groesse)
        {
            schaden_.clear();
            for (const Rechteck& r : bereiche)
            {
                schaden_.insert(schaden_.end(), {r.x0, bild_hoehe_ - r.y1, r.x1 - r.x0, r.y1 - r.y0});
            }
            schaden_tauschen_(egl_anzeige_, egl_flaeche_, schaden_.data(), static_cast<int>(bereiche.size()));
            return false;
        }
        glfwSwapBuffers(fenster_);
        return neue_groesse;
    }
    if (neue_groesse)
    {
        glfwSwapBuffers(fenster_);
        rueckpuffer_unbekannt_ = true;
        return true;
    }
    Display* anzeige = glfwGetX11Display();
    const GLXWindow fenster = glfwGetGLXWindow(fenster_);
    if (bereiche.empty())
    {
        teil_kopieren_(anzeige, fenster, 0, 0, breite_, hoehe_);
        return false;
    }
    const auto kopieren = [&](const Rechteck& r)
    { teil_kopieren_(anzeige, fenster, r.x0, bild_hoehe_ - r.y1, r.x1 - r.x0, r.y1 - r.y0); };
    // Each copy is a round trip to the X server; the back buffer holds the whole picture, so a
    // copy of the rectangles' bounds is right between them as well. One copy, unless the bounds
    // are much larger than the rectangles.
    Rechteck umriss = bereiche.front();
    long long summe = 0;
    for (const Rechteck& r : bereiche)
    {
        umriss = vereinigung(umriss, r);
        summe += r.flaeche();
    }
    constexpr long long SPIELRAUM = 256 * 256; // pixels copied in vain rather than a second round trip
    if (umriss.flaeche() <= summe + SPIELRAUM)
    {
        kopieren(umriss);
        return false;
    }
    for (const Rechteck& r : bereiche)
    {
        kopieren(r);
    }
    return false;
}
