// The window draws again only what changed, and shows exactly the picture a full redraw gives:
// the real view in a real window under Xvfb, driven by a seeded random run of real input (pointer
// moves, clicks on the board, game types, zoom, candidates, theme, the about dialog, the wheel on
// a large board). After every frame that reached the screen, the window's pixels as the X server
// holds them are compared byte for byte with the same draw data drawn whole into a framebuffer
// object of the test's own.
#include "assets/eingebettet.h"
#include "fassung/schriften.h"
#include "plattform/desktop_plattform.h"
#include "plattform/fenster.h"
#include "view/view.h"
#include "x_eingaben.h"

// Before X11's headers, whose macros (None) clash with its names.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GL/glext.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GL/glx.h>
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <backends/imgui_impl_opengl3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The frame drawn whole, as a window that draws every frame whole shows it: with the window's own
// context into the back buffer of a second window, never mapped, of the same GLX configuration, so
// that the pixel format and with it every rounding of the blending is the window's. (A framebuffer
// object of the context's choosing can differ from it by one in a blended channel.)
class GanzesBild
{
  public:
    explicit GanzesBild(GLFWwindow* fenster)
        : anzeige_(glfwGetX11Display()), kontext_(glfwGetGLXContext(fenster)),
          fenster_(glfwGetGLXWindow(fenster))
    {
        int konfiguration = 0;
        glXQueryContext(anzeige_, kontext_, GLX_FBCONFIG_ID, &konfiguration);
        const int merkmale[] = {GLX_FBCONFIG_ID, konfiguration, None};
        int anzahl = 0;
        konfigurationen_ = glXChooseFBConfig(anzeige_, DefaultScreen(anzeige_), merkmale, &anzahl);
        if (konfigurationen_ != nullptr && anzahl < 1)
        {
            XFree(konfigurationen_);
            konfigurationen_ = nullptr;
        }
        if (konfigurationen_ == nullptr)
        {
            return;
        }
        int breite = 0;
        int hoehe = 0;
        glfwGetFramebufferSize(fenster, &breite, &hoehe);
        groesse_setzen(breite, hoehe);
    }

    ~GanzesBild()
    {
        zweites_fenster_entfernen();
        if (konfigurationen_ != nullptr)
        {
            XFree(konfigurationen_);
        }
    }

    GanzesBild(const GanzesBild&) = delete;
    GanzesBild& operator=(const GanzesBild&) = delete;

    bool bereit() const { return glx_fenster_ != 0; }

    // RGB rows from the top; empty when the context cannot draw into the second window.
    // bildpuffer: drawn into a framebuffer object as the window keeps its picture on that way
    // instead, whose format the software renderer blends in another way than the window's.
    std::vector<unsigned char> zeichnen(ImDrawData& daten, ImVec4 klarfarbe, int breite, int hoehe,
                                        bool bildpuffer)
    {
        if (bildpuffer)
        {
            if (fbo_ == 0)
            {
                glGenFramebuffers(1, &fbo_);
                glGenRenderbuffers(1, &farbe_);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, farbe_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, breite, hoehe);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, farbe_);
        }
        else if (!groesse_setzen(breite, hoehe) ||
                 !glXMakeContextCurrent(anzeige_, glx_fenster_, glx_fenster_, kontext_))
        {
            return {};
        }
        else
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDrawBuffer(GL_BACK);
            glReadBuffer(GL_BACK);
        }
        glViewport(0, 0, breite, hoehe);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(klarfarbe.x, klarfarbe.y, klarfarbe.z, klarfarbe.w);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(&daten);
        std::vector<unsigned char> rgba(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe) *
                                        4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, breite, hoehe, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (bildpuffer)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        else
        {
            glXMakeContextCurrent(anzeige_, fenster_, fenster_, kontext_);
        }
        std::vector<unsigned char> rgb;
        rgb.reserve(rgba.size() / 4 * 3);
        for (int y = hoehe - 1; y >= 0; --y)
        {
            for (int x = 0; x < breite; ++x)
            {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(breite) +
                                       static_cast<std::size_t>(x)) *
                                      4;
                rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
            }
        }
        return rgb;
    }

  private:
    // The second window exactly as large as the frame, made again when the frame's size changes.
    // Drawn into the bottom left corner of a larger window, the frame came out one lower in a
    // blended channel at the edge of the 4x4 board's scroll bar in some runs: the software
    // renderer counts rows from the top edge, and its rounding can depend on the row.
    // Seen with Mesa 22.3's llvmpipe (Debian 12).
    bool groesse_setzen(int breite, int hoehe)
    {
        if (glx_fenster_ != 0 && breite == breite_ && hoehe == hoehe_)
        {
            return true;
        }
        zweites_fenster_entfernen();
        XVisualInfo* visual = glXGetVisualFromFBConfig(anzeige_, konfigurationen_[0]);
        if (visual == nullptr)
        {
            return false;
        }
        if (breite <= 0 || hoehe <= 0)
        {
            XFree(visual);
            return false;
        }
        const Window wurzel = RootWindow(anzeige_, visual->screen);
        XSetWindowAttributes attribute{};
        attribute.colormap = farben_ = XCreateColormap(anzeige_, wurzel, visual->visual, AllocNone);
        x_fenster_ = XCreateWindow(anzeige_, wurzel, 0, 0, static_cast<unsigned int>(breite),
                                   static_cast<unsigned int>(hoehe), 0, visual->depth, InputOutput,
                                   visual->visual, CWColormap, &attribute);
        glx_fenster_ = glXCreateWindow(anzeige_, konfigurationen_[0], x_fenster_, nullptr);
        XFree(visual);
        breite_ = breite;
        hoehe_ = hoehe;
        return glx_fenster_ != 0;
    }

    void zweites_fenster_entfernen()
    {
        if (glx_fenster_ != 0)
        {
            glXDestroyWindow(anzeige_, glx_fenster_);
            glx_fenster_ = 0;
        }
        if (x_fenster_ != 0)
        {
            XDestroyWindow(anzeige_, x_fenster_);
            XFreeColormap(anzeige_, farben_);
            x_fenster_ = 0;
        }
    }

    Display* anzeige_;
    GLXContext kontext_;
    GLXWindow fenster_;
    GLXFBConfig* konfigurationen_ = nullptr;
    int breite_ = 0;
    int hoehe_ = 0;
    Colormap farben_ = 0;
    Window x_fenster_ = 0;
    GLXWindow glx_fenster_ = 0;
    GLuint fbo_ = 0; // the framebuffer object's, in the window's context; it goes with the context
    GLuint farbe_ = 0;
};

// Places in the 800 x 700 window at scale 1, as the view lays it out.
struct Punkt
{
    int x, y;
};
constexpr Punkt TYP_KNOEPFE[] = {{24, 85}, {24, 110}, {24, 135}, {24, 160}, {24, 185}, {24, 210}};
constexpr Punkt TYP_4X4{24, 110};
constexpr int ZOOM_Y = 235;
constexpr Punkt LOESEN{713, 85};
constexpr Punkt NUR_MOEGLICHE{713, 114};
constexpr Punkt MENUE_ANSICHT{87, 10};
constexpr Punkt HELLES_THEME{107, 36};
constexpr Punkt DUNKLES_THEME{110, 55};
constexpr Punkt MENUE_HILFE{142, 10};
constexpr Punkt UEBER{170, 31};
constexpr Punkt SCHLIESSEN{288, 384};
constexpr int BREITE = 800;
constexpr int HOEHE = 700;

// The run of input: seeded, so that a failure comes back with the same seed.
void eingaben_spielen(XEingaben& x, Punkt ursprung, unsigned int saat, int schritte)
{
    std::mt19937 zufall(saat);
    const auto zahl = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    const auto klick = [&](Punkt p)
    {
        x.klicken(ursprung.x + p.x, ursprung.y + p.y);
        std::this_thread::sleep_for(std::chrono::milliseconds(zahl(20, 120)));
    };
    const auto brett = [&] { return Punkt{zahl(160, 620), zahl(25, 690)}; };

    klick(TYP_4X4); // the large board first, with its scroll bars
    for (int schritt = 0; schritt < schritte; ++schritt)
    {
        const int art = zahl(0, 99);
        if (art < 35)
        {
            x.zeiger_nach(ursprung.x + zahl(0, BREITE - 1), ursprung.y + zahl(0, HOEHE - 1));
        }
        else if (art < 52)
        {
            klick(brett());
        }
        else if (art < 64)
        {
            const Punkt p = brett();
            x.zeiger_nach(ursprung.x + p.x, ursprung.y + p.y);
            const unsigned int rad = zahl(0, 1) == 0 ? 4u : 5u; // up or down
            for (int i = zahl(1, 4); i > 0; --i)
            {
                x.knopf(rad, true);
                x.knopf(rad, false);
            }
        }
        else if (art < 71)
        {
            klick(zahl(0, 2) == 0 ? TYP_KNOEPFE[zahl(0, 5)] : TYP_4X4);
        }
        else if (art < 77)
        {
            klick({zahl(10, 100), ZOOM_Y});
        }
        else if (art < 83)
        {
            klick(zahl(0, 3) == 0 ? LOESEN : NUR_MOEGLICHE);
        }
        else if (art < 90)
        {
            klick(MENUE_ANSICHT);
            klick(zahl(0, 1) == 0 ? HELLES_THEME : DUNKLES_THEME);
        }
        else
        {
            klick(MENUE_HILFE);
            klick(UEBER);
            x.zeiger_nach(ursprung.x + zahl(0, BREITE - 1), ursprung.y + zahl(0, HOEHE - 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(zahl(20, 120)));
            klick(SCHLIESSEN);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(zahl(10, 80)));
    }
}

class TeilweiseGezeigt : public testing::TestWithParam<Zeigeweg>
{
};

} // namespace

// Both ways of keeping the picture: the back buffer with copies of its parts (Xvfb's GLX has
// them), and the framebuffer object, shown whole, that every other window system gets.
TEST_P(TeilweiseGezeigt, JedesGezeigteBildGleichDemGanzGezeichneten)
{
    ASSERT_EQ(std::system("echo 'Xft.dpi: 96' | xrdb -nocpp -merge"), 0);
    ASSERT_EQ(std::system("xdotool mousemove 1590 990"), 0);
    auto geoeffnet = Fenster::oeffnen("teilbild_test", ImVec2(BREITE, HOEHE), {}, GetParam());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Fenster>>(geoeffnet));
    Fenster& fenster = *std::get<std::unique_ptr<Fenster>>(geoeffnet);
    ASSERT_EQ(fenster.darstellung().weg(), GetParam()) << "the window system lacks the way asked for";
    Punkt ursprung{};
    glfwGetWindowPos(fenster.glfw(), &ursprung.x, &ursprung.y);

    Schriften schriften(schrift_ttf(), fenster.skalierung());
    DesktopPlattform plattform(fenster);
    GanzesBild ganz(fenster.glfw());
    ASSERT_TRUE(ganz.bereit());
    int gezeigt = 0;
    int teilweise = 0;
    int falsch = 0;
    std::string erster_fehler;
    fenster.darstellung().nach_dem_zeigen(
        [&](const Zeichenplan& plan)
        {
            ++gezeigt;
            teilweise += plan.zeichnung.ganz ? 0 : 1;
            int breite = 0;
            int hoehe = 0;
            glfwGetFramebufferSize(fenster.glfw(), &breite, &hoehe);
            const std::vector<unsigned char> soll =
                ganz.zeichnen(*ImGui::GetDrawData(), SudokuView::klarfarbe(), breite, hoehe,
                              GetParam() == Zeigeweg::Bildpuffer);
            const std::vector<unsigned char> ist = fensterinhalt(fenster.glfw(), breite, hoehe);
            if (ist == soll)
            {
                return;
            }
            ++falsch;
            if (erster_fehler.empty())
            {
                Rechteck umriss{breite, hoehe, 0, 0};
                int pixel = 0;
                for (int i = 0; i < breite * hoehe && ist.size() == soll.size(); ++i)
                {
                    const auto p = static_cast<std::size_t>(i) * 3;
                    if (ist[p] != soll[p] || ist[p + 1] != soll[p + 1] || ist[p + 2] != soll[p + 2])
                    {
                        ++pixel;
                        umriss = {std::min(umriss.x0, i % breite), std::min(umriss.y0, i / breite),
                                  std::max(umriss.x1, i % breite + 1), std::max(umriss.y1, i / breite + 1)};
                    }
                }
                std::ostringstream text;
                text << "frame " << gezeigt << ": " << pixel << " pixels differ within (" << umriss.x0 << ", "
                     << umriss.y0 << ") - (" << umriss.x1 << ", " << umriss.y1 << "); drawn";
                if (plan.zeichnung.ganz)
                {
                    text << " whole";
                }
                for (const GlRechteck& r : plan.zeichnung.scheren)
                {
                    text << " " << r.breite << " x " << r.hoehe << " at (" << r.x << ", " << r.y
                         << ") from the bottom";
                }
                erster_fehler = text.str();
            }
        });

    std::atomic<bool> fertig = false;
    std::thread spieler(
        [&]
        {
            XEingaben x;
            if (x.verbunden())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the window is up
                eingaben_spielen(x, ursprung, 10, 140);
                fertig = true;
                x.zeiger_nach(ursprung.x + 5, ursprung.y + 300); // wakes the loop to see it
            }
            fertig = true;
        });
    {
        SudokuView view(plattform, schriften);
        fenster.laufen(
            schriften,
            [&]
            {
                view.aktualisiere();
                if (fertig)
                {
                    plattform.fenster_schliessen();
                }
            },
            SudokuView::klarfarbe());
    }
    spieler.join();

    std::cout << gezeigt << " frames shown, " << teilweise << " of them drawn in part\n";
    EXPECT_EQ(falsch, 0) << "of " << gezeigt << " frames shown; first: " << erster_fehler;
    // The run must have exercised the partial path, not only whole frames.
    EXPECT_GT(teilweise, gezeigt / 4) << teilweise << " of " << gezeigt << " frames drawn in part";
}

INSTANTIATE_TEST_SUITE_P(Zeigewege, TeilweiseGezeigt,
                         testing::Values(Zeigeweg::Teilkopie, Zeigeweg::Bildpuffer),
                         [](const testing::TestParamInfo<Zeigeweg>& weg)
                         { return weg.param == Zeigeweg::Teilkopie ? "Teilkopie" : "Bildpuffer"; });
