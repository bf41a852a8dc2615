// The window draws again only what changed, and shows exactly the picture a full redraw gives:
// the real view in a real window under Xvfb, driven by a seeded random run of real input (pointer
// moves, clicks on the board, game types, zoom, candidates, theme, the about dialog, the wheel on
// a large board). After every frame that reached the screen, the window's pixels as the X server
// holds them are compared byte for byte with the same draw data drawn whole into a framebuffer
// object of the test's own.
#include "assets/eingebettet.h"
#include "plattform/desktop_plattform.h"
#include "plattform/fenster.h"
#include "view/schriften.h"
#include "view/view.h"
#include "x_eingaben.h"

#define GL_GLEXT_PROTOTYPES
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GL/glext.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>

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

// The frame drawn whole, as the window drew every frame before it kept its picture.
class GanzesBild
{
  public:
    ~GanzesBild()
    {
        if (fbo_ != 0)
        {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &farbe_);
        }
    }

    // RGB rows from the top.
    std::vector<unsigned char> zeichnen(ImDrawData& daten, ImVec4 klarfarbe, int breite, int hoehe)
    {
        if (fbo_ == 0)
        {
            glGenFramebuffers(1, &fbo_);
            glGenRenderbuffers(1, &farbe_);
        }
        if (breite != breite_ || hoehe != hoehe_)
        {
            glBindRenderbuffer(GL_RENDERBUFFER, farbe_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, breite, hoehe);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, farbe_);
            breite_ = breite;
            hoehe_ = hoehe;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, breite, hoehe);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(klarfarbe.x, klarfarbe.y, klarfarbe.z, klarfarbe.w);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(&daten);
        std::vector<unsigned char> rgba(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe) *
                                        4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, breite, hoehe, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    GLuint fbo_ = 0;
    GLuint farbe_ = 0;
    int breite_ = 0;
    int hoehe_ = 0;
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

} // namespace

TEST(Teilbild, JedesGezeigteBildGleichDemGanzGezeichneten)
{
    ASSERT_EQ(std::system("echo 'Xft.dpi: 96' | xrdb -nocpp -merge"), 0);
    ASSERT_EQ(std::system("xdotool mousemove 1590 990"), 0);
    auto geoeffnet = Fenster::oeffnen("teilbild_test", ImVec2(BREITE, HOEHE));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Fenster>>(geoeffnet));
    Fenster& fenster = *std::get<std::unique_ptr<Fenster>>(geoeffnet);
    Punkt ursprung{};
    glfwGetWindowPos(fenster.glfw(), &ursprung.x, &ursprung.y);

    Schriften schriften(schrift_ttf(), fenster.skalierung());
    DesktopPlattform plattform(fenster);
    GanzesBild ganz;
    int gezeigt = 0;
    int teilweise = 0;
    int falsch = 0;
    std::string erster_fehler;
    fenster.nach_dem_zeigen(
        [&](std::span<const Rechteck> bereiche)
        {
            ++gezeigt;
            teilweise += bereiche.empty() ? 0 : 1;
            int breite = 0;
            int hoehe = 0;
            glfwGetFramebufferSize(fenster.glfw(), &breite, &hoehe);
            const std::vector<unsigned char> soll =
                ganz.zeichnen(*ImGui::GetDrawData(), SudokuView::klarfarbe(), breite, hoehe);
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
                     << umriss.y0 << ") - (" << umriss.x1 << ", " << umriss.y1 << "); drawn:";
                for (const Rechteck& r : bereiche)
                {
                    text << " (" << r.x0 << ", " << r.y0 << ") - (" << r.x1 << ", " << r.y1 << ")";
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
