#include "plattform/fenster.h"

#include "fassung/imgui_fassung.h"
#include "plattform/glfw_fassung.h"
#include "plattform/imgui_ruhe.h"
#include "plattform/wayland_beruehrung.h"
#if SUDOKU_WAYLAND
#include "plattform/wayland_puffer.h"
#endif
#include "view/frame.h"

#define GLFW_INCLUDE_NONE
#define GLFW_EXPOSE_NATIVE_X11
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <optional>

// Sections: start and end of the window, input, the loop, the frame.

namespace
{

// GLFW's description of the last error on this thread, which start-up reports. Read before
// glfwTerminate(), which forgets it.
std::string glfw_fehler()
{
    const char* beschreibung = nullptr;
    glfwGetError(&beschreibung);
    return beschreibung != nullptr ? beschreibung : "unknown error";
}

// Physical pixels per logical point, the scale text is rasterised at: the content scale on
// either display server (from Xft.dpi on X11, the output's scale on Wayland).
float pixel_pro_punkt(GLFWwindow* fenster)
{
    float x = 1.0f;
    float y = 1.0f;
    glfwGetWindowContentScale(fenster, &x, &y);
    return x > 0.0f && std::isfinite(x) ? x : 1.0f;
}

// Window coordinates per logical point, from the pixels per point. On X11 window coordinates are
// pixels and the content scale is the whole factor; where the framebuffer is already larger than
// the window (Wayland) window coordinates are points, and the rest is ImGui's framebuffer scale.
float skalierung_von(float pixel, int fenster_breite, int fb_breite)
{
    const float verhaeltnis = fenster_breite > 0 && fb_breite > 0
                                  ? static_cast<float>(fb_breite) / static_cast<float>(fenster_breite)
                                  : 1.0f;
    const float skalierung = pixel / verhaeltnis;
    return skalierung > 0.0f && std::isfinite(skalierung) ? skalierung : 1.0f;
}

// The same, with the sizes asked of the window system (on X11 a round trip each).
float skalierung_von(GLFWwindow* fenster)
{
    int fenster_breite = 0;
    int fenster_hoehe = 0;
    int fb_breite = 0;
    int fb_hoehe = 0;
    glfwGetWindowSize(fenster, &fenster_breite, &fenster_hoehe);
    glfwGetFramebufferSize(fenster, &fb_breite, &fb_hoehe);
    return skalierung_von(pixel_pro_punkt(fenster), fenster_breite, fb_breite);
}

// Before Dear ImGui 1.92: a new font atlas to the backend's font texture, one byte a pixel. The backend
// uploads the atlas as RGBA, four bytes a pixel of (255, 255, 255, coverage), and leaves both pixel copies on
// the CPU; its texture is given the atlas's own coverage instead, read as that same white with the coverage
// as alpha, and the copies are freed. Must follow every build of the atlas before its next frame: once the
// pixels are freed, asking the atlas for them would build it from the fonts it no longer holds. The first
// time, the backend's other objects are made with the texture (its NewFrame would make them, and read the
// pixels, on the first frame).
void schrift_hochladen(bool erstes_mal)
{
    if (erstes_mal)
    {
        ImGui_ImplOpenGL3_CreateDeviceObjects();
    }
    else
    {
        backend_schrifttextur_neu();
    }
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const AtlasDeckung deckung = atlas_deckung(atlas);
    GLint vorher = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &vorher);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textur_name(deckung.textur)));
    const GLint weiss_mit_deckung[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, weiss_mit_deckung);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, deckung.breite, deckung.hoehe, 0, GL_RED, GL_UNSIGNED_BYTE,
                 deckung.pixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(vorher));
    atlas_pixel_freigeben(atlas);
}

// GLFW's shape for ImGui's cursor. GLFW 3.3 has none for ImGui's other cursors; they get the
// arrow, which is set as the window's own too rather than none: none would show whatever the
// parent window has (a cross on a bare X server).
int glfw_form_fuer(ImGuiMouseCursor form)
{
    switch (form)
    {
    case ImGuiMouseCursor_TextInput:
        return GLFW_IBEAM_CURSOR;
    case ImGuiMouseCursor_ResizeNS:
        return GLFW_VRESIZE_CURSOR;
    case ImGuiMouseCursor_ResizeEW:
        return GLFW_HRESIZE_CURSOR;
    case ImGuiMouseCursor_Hand:
        return GLFW_HAND_CURSOR;
    default:
        return GLFW_ARROW_CURSOR;
    }
}

// Shows the window and gives it the focus, as glfwShowWindow does. On X11 that waits up to 0.1 s
// for the window to become visible, but GLFW (3.3 and 3.4) stops counting that time while any
// other event is queued, and some always are (the window's own property and size changes): until
// a window manager has mapped the window, the wait spins. On a loaded machine the window manager
// is slow to do so, and the spinning takes the CPU it needs. Nothing is drawn before the loop
// anyway, and what the window shows once mapped is drawn on its exposure: mapped without waiting.
void zeigen(GLFWwindow* fenster)
{
    if (!glfw_x11())
    {
        glfwShowWindow(fenster);
        return;
    }
    XMapWindow(glfwGetX11Display(), glfwGetX11Window(fenster));
    glfwFocusWindow(fenster);
}

} // namespace

// --- Start and end -------------------------------------------------------------------------

std::variant<std::unique_ptr<Fenster>, std::string> Fenster::oeffnen(const char* titel, ImVec2 groesse,
                                                                     const std::function<void(float)>& vorher,
                                                                     Zeigeweg zeigeweg)
{
    if (glfwInit() == GLFW_FALSE)
    {
        return glfw_fehler();
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the program reads and writes no file but the player's games
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    einstellungen_setzen(io);

    // The monitor's scale is the window's on X11; where it is not, the first frame finds out and
    // the fonts are rebuilt. They are built here on this thread, not on a second one beside the
    // window's creation: that saved 1 to 2 ms of a start of some 70, and left the atlas's glyphs
    // in a malloc arena of that thread's, among the pages of the font build's temporaries, some
    // 0.4 MiB that malloc_trim cannot give back.
    float monitor_x = 1.0f;
    float monitor_y = 1.0f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
    {
        glfwGetMonitorContentScale(monitor, &monitor_x, &monitor_y);
    }
    if (vorher)
    {
        vorher(monitor_x);
    }

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    // Hidden until the first frame is ready, so the window never shows without its fonts.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    // Where window coordinates are pixels (X11), the size asked for is in points.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfw_app_id(SUDOKU_APP_ID);
    GLFWwindow* glfw_fenster =
        glfwCreateWindow(static_cast<int>(groesse.x), static_cast<int>(groesse.y), titel, nullptr, nullptr);
    if (glfw_fenster == nullptr)
    {
        std::string fehler = glfw_fehler();
        ImGui::DestroyContext();
        glfwTerminate();
        return fehler;
    }

    std::unique_ptr<Fenster> fenster(new Fenster(glfw_fenster));
    glfwSetWindowUserPointer(glfw_fenster, fenster.get());
    // Sized before the context is made current: Mesa's software renderer takes the drawable's
    // size from then on, and a resize in between could leave it drawing at the old size.
    fenster->groesse_anpassen(groesse);
    glfwMakeContextCurrent(glfw_fenster);
    glfwSwapInterval(1);
#if SUDOKU_WAYLAND
    if (glfw_wayland())
    {
        wayland_ersten_puffer_freigeben(glfw_fenster);
    }
#endif

    // The GLFW backend translates keys and gives ImGui the clipboard. The callbacks are ours
    // (rueckrufe_setzen): everything reaches ImGui through Eingaben. The backend's NewFrame is not
    // used (neuer_frame).
    ImGui_ImplGlfw_InitForOpenGL(glfw_fenster, false);
    fenster->rueckrufe_setzen();
#if SUDOKU_WAYLAND
    if (glfw_wayland())
    {
        Fenster* f = fenster.get();
        f->beruehrung_ = {new WaylandBeruehrung(glfw_fenster, [f](const Beruehrung& b) { f->beruehrt(b); }),
                          [](WaylandBeruehrung* b) { delete b; }};
    }
#endif
    if (!ImGui_ImplOpenGL3_Init("#version 330 core"))
    {
        // The backend loads the OpenGL functions itself; GLFW has nothing to say about it.
        return std::string("OpenGL 3.3 functions could not be loaded");
    }
    fenster->gl_bereit_ = true;
    fenster->darstellung_ = std::make_unique<Darstellung>(glfw_fenster, zeigeweg);
    return fenster;
}

Fenster::Fenster(GLFWwindow* fenster) : fenster_(fenster), eingaben_(fenster) {}

Fenster::~Fenster()
{
    darstellung_.reset();
    beruehrung_.reset(); // before GLFW closes the connection its objects are on
    for (GLFWcursor* zeiger : zeiger_)
    {
        if (zeiger != nullptr)
        {
            glfwDestroyCursor(zeiger);
        }
    }
    if (gl_bereit_)
    {
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(fenster_);
    glfwTerminate();
}

Fenster& Fenster::von(GLFWwindow* fenster)
{
    return *static_cast<Fenster*>(glfwGetWindowUserPointer(fenster));
}

// The first size in points, in screen coordinates, no larger than the monitor's work area.
void Fenster::groesse_anpassen(ImVec2 punkte)
{
    const float s = skalierung_von(fenster_);
    int breite = static_cast<int>(std::ceil(punkte.x * s));
    int hoehe = static_cast<int>(std::ceil(punkte.y * s));
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
    {
        int x = 0;
        int y = 0;
        int frei_breite = 0;
        int frei_hoehe = 0;
        glfwGetMonitorWorkarea(monitor, &x, &y, &frei_breite, &frei_hoehe);
        if (frei_breite > 0 && frei_hoehe > 0)
        {
            breite = std::min(breite, frei_breite);
            hoehe = std::min(hoehe, frei_hoehe);
        }
    }
    int jetzt_breite = 0;
    int jetzt_hoehe = 0;
    glfwGetWindowSize(fenster_, &jetzt_breite, &jetzt_hoehe);
    if (breite != jetzt_breite || hoehe != jetzt_hoehe)
    {
        glfwSetWindowSize(fenster_, breite, hoehe);
    }
}

float Fenster::skalierung() const
{
    return pixel_pro_punkt(fenster_);
}

void Fenster::schliessen()
{
    glfwSetWindowShouldClose(fenster_, GLFW_TRUE);
    takt_.ereignis();
}

void Fenster::waehrend_dialog()
{
    neu_zeigen_ = false;
    eingaben_.verwerfen = true;
    glfwPollEvents();
    eingaben_.verwerfen = false;
    // Uncovered, exposed or resized while the dialog is up: the game as it was shown last, which
    // the dialog does not change before it has answered.
    if (neu_zeigen_ && darstellung_)
    {
        glfwMakeContextCurrent(fenster_);
        darstellung_->wieder_zeigen(groessen_.framebuffer, klarfarbe_);
    }
    freigeben_ = true;
    // What the window showed may be lost under the dialog: the next frame, built when the dialog
    // has gone, is shown whole.
    ganz_zeigen();
}

// --- Input ---------------------------------------------------------------------------------

void Fenster::ganz_zeigen()
{
    neu_zeigen_ = true;
    if (darstellung_)
    {
        darstellung_->ganz_zeigen(); // it starts with the whole picture anyway
    }
    takt_.ereignis();
}

// Every event that can change what the window shows asks for a frame (Bildtakt): eingabe().
void Fenster::rueckrufe_setzen()
{
    // Buttons, keys, characters and the pointer go to Eingaben, not to the backend: see there.
    glfwSetMouseButtonCallback(fenster_, [](GLFWwindow* w, int knopf, int aktion, int)
                               { von(w).eingabe().knopf(knopf, aktion); });
    glfwSetCursorPosCallback(fenster_,
                             [](GLFWwindow* w, double x, double y)
                             {
                                 Fenster& f = von(w);
                                 const float s = f.skalierung_;
                                 f.eingaben_.bewegt(
                                     ImVec2(static_cast<float>(x) / s, static_cast<float>(y) / s));
                                 f.takt_.zeiger_bewegt();
                             });
    glfwSetKeyCallback(fenster_, [](GLFWwindow* w, int taste, int scancode, int aktion, int modifikatoren)
                       { von(w).eingabe().taste(taste, scancode, aktion, modifikatoren); });
    glfwSetCharCallback(fenster_,
                        [](GLFWwindow* w, unsigned int zeichen) { von(w).eingabe().zeichen(zeichen); });
    glfwSetScrollCallback(fenster_,
                          [](GLFWwindow* w, double dx, double dy) { von(w).eingabe().rad(dx, dy); });
    glfwSetWindowFocusCallback(fenster_,
                               [](GLFWwindow* w, int fokus)
                               {
                                   von(w).fokus_ = fokus == GLFW_TRUE;
                                   von(w).eingabe().fokus(fokus == GLFW_TRUE);
                               });
    // Coming in, GLFW reports the position right after, if new.
    glfwSetCursorEnterCallback(fenster_, [](GLFWwindow* w, int drinnen)
                               { von(w).eingabe().grenze(drinnen == GLFW_TRUE, glfw_ort_beim_betreten()); });
    // The window system may have dropped what the window showed (uncovered, restored, resized):
    // the whole picture goes to the screen again, even if the frame draws nothing new.
    glfwSetWindowSizeCallback(fenster_,
                              [](GLFWwindow* w, int breite, int hoehe)
                              {
                                  von(w).groessen_.fenster = {breite, hoehe};
                                  von(w).ganz_zeigen();
                              });
    glfwSetFramebufferSizeCallback(fenster_,
                                   [](GLFWwindow* w, int breite, int hoehe)
                                   {
                                       von(w).groessen_.framebuffer = {breite, hoehe};
                                       von(w).ganz_zeigen();
                                   });
    glfwSetWindowRefreshCallback(fenster_, [](GLFWwindow* w) { von(w).ganz_zeigen(); });
    glfwSetWindowIconifyCallback(fenster_, [](GLFWwindow* w, int) { von(w).ganz_zeigen(); });
    // A new scale reaches the fonts at the start of the next frame (neuer_frame).
    glfwSetWindowContentScaleCallback(fenster_, [](GLFWwindow* w, float, float) { von(w).ganz_zeigen(); });
}

void Fenster::beruehrt(const Beruehrung& beruehrung)
{
#if SUDOKU_WAYLAND
    // Surface coordinates are window coordinates, as the pointer's are.
    const ImVec2 punkt(static_cast<float>(beruehrung.x) / skalierung_,
                       static_cast<float>(beruehrung.y) / skalierung_);
    Eingaben& e = eingabe();
    switch (beruehrung.art)
    {
    case Beruehrung::Art::Unten:
        e.beruehrt(punkt);
        break;
    case Beruehrung::Art::Bewegt:
        e.beruehrung_bewegt(punkt);
        break;
    case Beruehrung::Art::Oben:
        e.beruehrung_endet();
        break;
    case Beruehrung::Art::Abgebrochen:
        e.beruehrung_abgebrochen();
        break;
    }
#else
    (void)beruehrung;
#endif
}

// --- The loop ------------------------------------------------------------------------------

void Fenster::laufen(Schriften& schriften, const std::function<void()>& frame, ImVec4 klarfarbe)
{
    klarfarbe_ = klarfarbe;
    // Warm-up while hidden: the first frame asks for its symbol sizes and lets ImGui measure its
    // windows, so the first frame on screen is complete. On Wayland a window shows nothing before
    // its first picture, and the compositor tells the output's scale only once it is shown: shown
    // first there, the warm-up is built at the scale the window has, and no glyph is made at
    // another.
    // The sizes are asked once; from then on the size callbacks keep them (asking is a round trip
    // to the X server, several times a frame).
    const bool erst_zeigen = glfw_wayland();
    if (erst_zeigen)
    {
        glfwShowWindow(fenster_);
    }
    glfwGetWindowSize(fenster_, &groessen_.fenster[0], &groessen_.fenster[1]);
    glfwGetFramebufferSize(fenster_, &groessen_.framebuffer[0], &groessen_.framebuffer[1]);
    frame_bauen(schriften, frame);
    if (!erst_zeigen)
    {
        zeigen(fenster_);
    }
    ganz_zeigen();

    // Frames are built as the clock says (Bildtakt); only frames that look different are presented.
    while (glfwWindowShouldClose(fenster_) == GLFW_FALSE)
    {
        const Bildtakt::Warten warten = takt_.warten();
        if (warten.art == Bildtakt::Warten::Sofort)
        {
            glfwPollEvents();
        }
        else if (warten.art == Bildtakt::Warten::Bis)
        {
            glfwWaitEventsTimeout(std::max(0.0, warten.bis - glfwGetTime()));
        }
        else
        {
            freigeben();
            glfwWaitEvents();
        }
        if (glfwWindowShouldClose(fenster_) == GLFW_TRUE ||
            !takt_.bauen(glfwGetTime(), eingaben_.wartend(), eingaben_.zeiger()))
        {
            continue;
        }
        frame_zeigen(schriften, frame);
        if (!danach_.empty())
        {
            // A dialog was chosen (nach_dem_zeigen): the frame after, built at once with all
            // input held back, shows the game without the menu; the dialog comes over that
            // picture, which is kept to be shown again while the dialog is up.
            const std::vector<std::function<void()>> befehle = std::move(danach_);
            danach_.clear();
            darstellung_->vor_dem_dialog();
            eingaben_.zurueckhalten(true);
            frame_zeigen(schriften, frame);
            eingaben_.zurueckhalten(false);
            darstellung_->sichern();
            for (const std::function<void()>& befehl : befehle)
            {
                befehl();
            }
            darstellung_->nach_dem_dialog();
            takt_.ereignis();
        }
    }
}

void Fenster::frame_zeigen(Schriften& schriften, const std::function<void()>& frame)
{
    const unsigned int schrift_vorher = schrift_hochgeladen_;
    const bool vollstaendig = frame_bauen(schriften, frame);
    // A font texture made or changed for this frame: uploaded before it (before 1.92), or as the
    // frame's draw data asks (from 1.92 on).
    const bool neue_schrift =
        backend_texturen_nachfuehren(*ImGui::GetDrawData()) || schrift_hochgeladen_ != schrift_vorher;
    const bool anders =
        darstellung_->praesentieren(*ImGui::GetDrawData(), groessen_.framebuffer, klarfarbe_, neue_schrift);
    const bool gehalten = ImGui::IsAnyItemActive() || ImGui::IsAnyMouseDown();
    takt_.gebaut({vollstaendig, neue_schrift, anders, gehalten, imgui_ruhe_.braucht_frame(), ruhezone_},
                 glfwGetTime());
}

// Start-up, a font atlas built anew and a dialog each allocate and free some megabytes (the font
// file per size, the atlas's pixels in two formats, GTK), which glibc keeps for allocations that,
// here, never come: given back once the window goes idle after them.
void Fenster::freigeben()
{
    if (freigeben_)
    {
        malloc_trim(0);
        freigeben_ = false;
    }
}

// --- The frame -----------------------------------------------------------------------------

bool Fenster::frame_bauen(Schriften& schriften, const std::function<void()>& frame)
{
    const bool vollstaendig = ::frame_bauen(
        schriften, [&] { neuer_frame(schriften); }, frame);
    zeigerform_setzen();
    return vollstaendig;
}

// The shape the frame just built asked for (a text cursor over a text field, arrows over a
// panel's edge), set only when it changes: setting it is a request to the X server.
void Fenster::zeigerform_setzen()
{
    const ImGuiMouseCursor form = ImGui::GetMouseCursor();
    if (form == zeigerform_)
    {
        return;
    }
    zeigerform_ = form;
    if (form == ImGuiMouseCursor_None)
    {
        glfwSetInputMode(fenster_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        return;
    }
    const int glfw_form = glfw_form_fuer(form);
    GLFWcursor*& zeiger = zeiger_[static_cast<std::size_t>(glfw_form - GLFW_ARROW_CURSOR)];
    if (zeiger == nullptr)
    {
        // A cursor theme may lack a shape: GLFW reports an error, and the window keeps its
        // parent's cursor until the next change.
        zeiger = glfwCreateStandardCursor(glfw_form);
    }
    glfwSetCursor(fenster_, zeiger);
    glfwSetInputMode(fenster_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

void Fenster::neuer_frame(Schriften& schriften)
{
    const auto [fenster_breite, fenster_hoehe] = groessen_.fenster;
    const auto [fb_breite, fb_hoehe] = groessen_.framebuffer;
    const float pixel = pixel_pro_punkt(fenster_);
    const float s = skalierung_von(pixel, fenster_breite, fb_breite);
    if (pixel != schriften.skalierung())
    {
        schriften.setze_skalierung(pixel);
        schriften.neu_bauen();
    }
    if (!IMGUI_TEXTUREN_IM_FRAME && schriften.bauten() != schrift_hochgeladen_)
    {
        schrift_hochladen(schrift_hochgeladen_ == 0);
        schrift_hochgeladen_ = schriften.bauten();
        freigeben_ = true;
    }

    // Not the GLFW backend's NewFrame: it asks the X server for the window's two sizes, its focus
    // and the pointer, a round trip each, every frame. The callbacks have told the window all of
    // that already; what is left of it is the time and the pointer's shape (zeigerform_setzen).
    ImGui_ImplOpenGL3_NewFrame();
    const double jetzt = glfwGetTime();

    // One waiting change per frame (Bildtakt::gebaut).
    ImGuiIO& io = ImGui::GetIO();
    eingaben_.vor_frame(io);

    // The backend reports window coordinates; ImGui works in points.
    io.DisplaySize = ImVec2(static_cast<float>(fenster_breite) / s, static_cast<float>(fenster_hoehe) / s);
    if (fenster_breite > 0 && fenster_hoehe > 0)
    {
        io.DisplayFramebufferScale =
            ImVec2(static_cast<float>(fb_breite) / static_cast<float>(fenster_breite) * s,
                   static_cast<float>(fb_hoehe) / static_cast<float>(fenster_hoehe) * s);
    }
    skalierung_ = s;
    // A frame built again right after a font rebuild can come within the timer's resolution.
    io.DeltaTime = zeit_ > 0.0 ? std::max(static_cast<float>(jetzt - zeit_), 1e-6f) : 1.0f / 60.0f;
    zeit_ = jetzt;

    enter_wie_leertaste(io);
    ImGui::NewFrame();
}
