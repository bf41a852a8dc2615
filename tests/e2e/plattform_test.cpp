// The platform layer against a real X server (run under x_umgebung.py): the window's scale and
// first size, ImGui's view of a scaled display, textures in a real OpenGL context, the
// application object's texture over a run, GTK's dialogs driven by xdotool, and GTK's dialogs
// when there is no display.
#include "assets/eingebettet.h"
#include "fassung/imgui_fassung.h"
#include "fassung/schriften.h"
#include "plattform/desktop_plattform.h"
#include "plattform/eingaben.h"
#include "plattform/fenster.h"
#include "plattform/gl_texturen.h"
#include "plattform/gtk_dialoge.h"
#include "view/view.h"
#include "x_warten.h"

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <errno.h>  // program_invocation_short_name
#include <stdlib.h> // mkdtemp

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::unique_ptr<Fenster> fenster_oeffnen(ImVec2 groesse)
{
    auto ergebnis = Fenster::oeffnen("plattform_test", groesse);
    if (auto* fehler = std::get_if<std::string>(&ergebnis))
    {
        ADD_FAILURE() << "no window: " << *fehler;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<Fenster>>(ergebnis));
}

// GLFW reads Xft.dpi when it starts, so the resource is set before the window is opened.
void setze_xft_dpi(int dpi)
{
    const std::string befehl = "echo 'Xft.dpi: " + std::to_string(dpi) + "' | xrdb -nocpp -merge";
    ASSERT_EQ(std::system(befehl.c_str()), 0);
}

GLuint als_gl(ImTextureID textur)
{
    return static_cast<GLuint>(textur_name(textur));
}

GLint textur_parameter(GLuint textur, GLenum name)
{
    GLint wert = 0;
    glBindTexture(GL_TEXTURE_2D, textur);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &wert);
    return wert;
}

GLint ebene_parameter(GLuint textur, GLenum name)
{
    GLint wert = 0;
    glBindTexture(GL_TEXTURE_2D, textur);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &wert);
    return wert;
}

} // namespace

// --- Scaled displays -----------------------------------------------------------------------

struct SkalierungsFall
{
    const char* name;
    int dpi;
    float skalierung;         // expected points -> pixels
    ImVec2 punkte;            // first size asked for
    std::array<int, 2> pixel; // window size expected, the Xvfb screen being 1600 x 1000
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const SkalierungsFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class Skalierung : public testing::TestWithParam<SkalierungsFall>
{
};

// The window opens at the asked size times the scale, shrunk to the screen; ImGui then sees the
// window in points, renders in pixels, and reads the pointer in points.
TEST_P(Skalierung, FensterUndImGuiInPunkten)
{
    const SkalierungsFall& fall = GetParam();
    setze_xft_dpi(fall.dpi);
    // Away from where the test moves it, so that the move below is a real one.
    ASSERT_EQ(std::system("xdotool mousemove 1590 990"), 0);
    auto fenster = fenster_oeffnen(fall.punkte);
    ASSERT_NE(fenster, nullptr);
    EXPECT_FLOAT_EQ(fenster->skalierung(), fall.skalierung);

    int breite = 0;
    int hoehe = 0;
    glfwGetWindowSize(fenster->glfw(), &breite, &hoehe);
    EXPECT_EQ((std::array<int, 2>{breite, hoehe}), fall.pixel);

    Schriften schriften(schrift_ttf(), fenster->skalierung());
    ImVec2 anzeige;
    ImVec2 fb_skalierung;
    ImVec2 zeiger(-1, -1);
    ImVec2 vor_bewegung(-1, -1);
    int frames = 0;
    fenster->laufen(
        schriften,
        [&]
        {
            const ImGuiIO& io = ImGui::GetIO();
            anzeige = io.DisplaySize;
            fb_skalierung = io.DisplayFramebufferScale;
            ++frames;
            if (frames == 2)
            {
                if (ImGui::IsMousePosValid(&io.MousePos))
                {
                    vor_bewegung = io.MousePos;
                }
                // The move reaches the loop as an event and wakes it for more frames.
                ASSERT_EQ(std::system("xdotool mousemove 120 90"), 0);
            }
            if (frames > 2 && ImGui::IsMousePosValid(&io.MousePos) &&
                (io.MousePos.x != vor_bewegung.x || io.MousePos.y != vor_bewegung.y))
            {
                zeiger = io.MousePos;
                fenster->schliessen();
            }
        },
        ImVec4(0, 0, 0, 1));

    EXPECT_FLOAT_EQ(anzeige.x, static_cast<float>(breite) / fall.skalierung);
    EXPECT_FLOAT_EQ(anzeige.y, static_cast<float>(hoehe) / fall.skalierung);
    EXPECT_FLOAT_EQ(fb_skalierung.x, fall.skalierung);
    EXPECT_FLOAT_EQ(fb_skalierung.y, fall.skalierung);
    EXPECT_FLOAT_EQ(zeiger.x, 120.0f / fall.skalierung);
    EXPECT_FLOAT_EQ(zeiger.y, 90.0f / fall.skalierung);
    EXPECT_FLOAT_EQ(schriften.skalierung(), fall.skalierung);
}

INSTANTIATE_TEST_SUITE_P(
    Xft, Skalierung,
    testing::Values(SkalierungsFall{"Dpi96", 96, 1.0f, {400, 300}, {400, 300}},
                    SkalierungsFall{"Dpi144", 144, 1.5f, {401, 300}, {602, 450}},
                    SkalierungsFall{"Dpi192", 192, 2.0f, {400, 300}, {800, 600}},
                    SkalierungsFall{"Dpi192Begrenzt", 192, 2.0f, {900, 300}, {1600, 600}},
                    SkalierungsFall{"Dpi96Begrenzt", 96, 1.0f, {2000, 3000}, {1600, 1000}}),
    [](const testing::TestParamInfo<SkalierungsFall>& fall) { return fall.param.name; });

// --- Input changes, one per frame ----------------------------------------------------------

namespace
{

constexpr int TASTE_A = GLFW_KEY_A;

struct Schritt
{
    enum Art
    {
        Bewegt,
        Verlassen,
        Betreten,
        BetretenOhneOrt,
        Drueckt,
        LaesstLos,
        TasteRunter,
        TasteHoch,
        Zeichen,
    } art;
    ImVec2 position{}; // Bewegt
    int code{};        // taste, Zeichen
};

struct ImGuiSieht
{
    ImVec2 position;
    bool knopf;
    bool taste_a;
    std::string zeichen; // characters handed over in this frame
};

struct EingabeFall
{
    const char* name;
    std::vector<Schritt> ereignisse; // all in one batch, before the first frame
    std::vector<ImGuiSieht> frames;  // frame by frame
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const EingabeFall& fall, std::ostream* os)
{
    *os << fall.name;
}

// A window of 800 x 600 points at 96 dpi, with ImGui's fonts, display and frame time set, as the
// input tests take it.
class MitEingabefenster : public testing::Test
{
  protected:
    void SetUp() override
    {
        setze_xft_dpi(96);
        fenster = fenster_oeffnen(ImVec2(800, 600));
        ASSERT_NE(fenster, nullptr);
        schriften.emplace(schrift_ttf(), 1.0f);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        schriften.reset();
        fenster.reset();
    }

    std::unique_ptr<Fenster> fenster;
    std::optional<Schriften> schriften;
};

class Eingabe : public MitEingabefenster, public testing::WithParamInterface<EingabeFall>
{
};

class ErsteBewegung : public MitEingabefenster
{
};

} // namespace

// The pointer rests at (500, 400) in the window (a frame has seen it), then a batch of events arrives, as
// GLFW reports them; a change reaches ImGui's frames in a frame of its own, at the place where it happened,
// and between changes the pointer is where it was last reported. The frames are ImGui's own, with
// whichever way of taking input the ImGui version has.
TEST_P(Eingabe, EineAenderungProFrameAnIhrerStelle)
{
    ImGuiIO& io = ImGui::GetIO();
    Eingaben eingaben(fenster->glfw());
    eingaben.bewegt(ImVec2(500, 400));
    eingaben.vor_frame(io);
    ImGui::NewFrame();
    ImGui::EndFrame();
    for (const Schritt& schritt : GetParam().ereignisse)
    {
        switch (schritt.art)
        {
        case Schritt::Bewegt:
            eingaben.bewegt(schritt.position);
            break;
        case Schritt::Verlassen:
            eingaben.grenze(false, true);
            break;
        case Schritt::Betreten:
            eingaben.grenze(true, true);
            break;
        case Schritt::BetretenOhneOrt:
            eingaben.grenze(true, false);
            break;
        case Schritt::Drueckt:
        case Schritt::LaesstLos:
            eingaben.knopf(0, schritt.art == Schritt::Drueckt ? GLFW_PRESS : GLFW_RELEASE);
            break;
        case Schritt::TasteRunter:
        case Schritt::TasteHoch:
            eingaben.taste(schritt.code, 0, schritt.art == Schritt::TasteRunter ? GLFW_PRESS : GLFW_RELEASE,
                           0);
            break;
        case Schritt::Zeichen:
            eingaben.zeichen(static_cast<unsigned int>(schritt.code));
            break;
        }
    }
    // A press, a key or a character waits for a frame that takes it; a pointer that only moved,
    // left or came in leaves nothing waiting: the frame its move wakes takes it whole, and the
    // window may skip that frame where the move changes nothing.
    const auto wartet = [](const Schritt& schritt) { return schritt.art >= Schritt::Drueckt; };
    EXPECT_EQ(eingaben.wartend(),
              std::any_of(GetParam().ereignisse.begin(), GetParam().ereignisse.end(), wartet));
    for (std::size_t i = 0; i < GetParam().frames.size(); ++i)
    {
        eingaben.vor_frame(io);
        ImGui::NewFrame();
        const ImGuiSieht& erwartet = GetParam().frames[i];
        std::string zeichen;
        for (const ImWchar c : io.InputQueueCharacters)
        {
            zeichen += static_cast<char>(c);
        }
        EXPECT_EQ(io.MousePos.x, erwartet.position.x) << "frame " << i;
        EXPECT_EQ(io.MousePos.y, erwartet.position.y) << "frame " << i;
        EXPECT_EQ(io.MouseDown[0], erwartet.knopf) << "frame " << i;
        EXPECT_EQ(ist_unten(ImGuiKey_A), erwartet.taste_a) << "frame " << i;
        EXPECT_EQ(zeichen, erwartet.zeichen) << "frame " << i;
        ImGui::EndFrame();
    }
    EXPECT_FALSE(eingaben.wartend());
}

INSTANTIATE_TEST_SUITE_P(
    Batch, Eingabe,
    testing::Values(
        EingabeFall{"NurBewegt",
                    {{Schritt::Bewegt, {10, 20}}, {Schritt::Bewegt, {300, 300}}},
                    {{{300, 300}, false, false, ""}}},
        EingabeFall{
            "SchnellerKlickUndWeg",
            {{Schritt::Bewegt, {10, 20}},
             {Schritt::Drueckt},
             {Schritt::LaesstLos},
             {Schritt::Bewegt, {300, 300}}},
            {{{10, 20}, true, false, ""}, {{10, 20}, false, false, ""}, {{300, 300}, false, false, ""}}},
        EingabeFall{
            "Ziehen",
            {{Schritt::Bewegt, {10, 20}},
             {Schritt::Drueckt},
             {Schritt::Bewegt, {60, 70}},
             {Schritt::LaesstLos}},
            {{{10, 20}, true, false, ""}, {{60, 70}, false, false, ""}, {{60, 70}, false, false, ""}}},
        EingabeFall{"GehaltenBleibtUnten",
                    {{Schritt::Bewegt, {10, 20}}, {Schritt::Drueckt}},
                    {{{10, 20}, true, false, ""}, {{10, 20}, true, false, ""}, {{10, 20}, true, false, ""}}},
        EingabeFall{"OhneBewegungWoErRuht",
                    {{Schritt::Drueckt}, {Schritt::LaesstLos}},
                    {{{500, 400}, true, false, ""}, {{500, 400}, false, false, ""}}},
        // Gone out of the window: ImGui sees no pointer, not the last place inside.
        EingabeFall{"Hinaus",
                    {{Schritt::Bewegt, {790, 20}}, {Schritt::Verlassen}},
                    {{{-FLT_MAX, -FLT_MAX}, false, false, ""}}},
        // A drag over the edge: the moves outside still come, and the release happens there.
        EingabeFall{
            "UeberDenRandGezogen",
            {{Schritt::Drueckt}, {Schritt::Verlassen}, {Schritt::Bewegt, {-30, 40}}, {Schritt::LaesstLos}},
            {{{500, 400}, true, false, ""}, {{-30, 40}, false, false, ""}, {{-30, 40}, false, false, ""}}},
        // Back in where it left: GLFW reports no move, and the click counts there.
        EingabeFall{"ZurueckAnDieselbeStelle",
                    {{Schritt::Bewegt, {10, 20}},
                     {Schritt::Verlassen},
                     {Schritt::Betreten},
                     {Schritt::Drueckt},
                     {Schritt::LaesstLos}},
                    {{{10, 20}, true, false, ""}, {{10, 20}, false, false, ""}}},
        // Back in, but GLFW gives no place (Wayland): the pointer is nowhere until it moves, and a
        // click before that acts nowhere, not where the pointer left.
        EingabeFall{"ZurueckOhneOrt",
                    {{Schritt::Bewegt, {10, 20}},
                     {Schritt::Verlassen},
                     {Schritt::BetretenOhneOrt},
                     {Schritt::Drueckt},
                     {Schritt::LaesstLos},
                     {Schritt::Bewegt, {300, 40}}},
                    {{{-FLT_MAX, -FLT_MAX}, true, false, ""},
                     {{-FLT_MAX, -FLT_MAX}, false, false, ""},
                     {{300, 40}, false, false, ""}}},
        // Clicked and gone in one batch: the click counts where it happened.
        EingabeFall{"GeklicktUndHinaus",
                    {{Schritt::Drueckt}, {Schritt::LaesstLos}, {Schritt::Verlassen}},
                    {{{500, 400}, true, false, ""},
                     {{500, 400}, false, false, ""},
                     {{-FLT_MAX, -FLT_MAX}, false, false, ""}}},
        // A key typed twice in one batch: ImGui sees it go down and up twice.
        EingabeFall{"ZweimalGetipptInEinemSchub",
                    {{Schritt::TasteRunter, {}, TASTE_A},
                     {Schritt::TasteHoch, {}, TASTE_A},
                     {Schritt::TasteRunter, {}, TASTE_A},
                     {Schritt::TasteHoch, {}, TASTE_A}},
                    {{{500, 400}, false, true, ""},
                     {{500, 400}, false, false, ""},
                     {{500, 400}, false, true, ""},
                     {{500, 400}, false, false, ""}}},
        // A character, then a key, in the order typed. ImGui from 1.87 on keeps the two apart only
        // while a text field takes text: here they come in one frame.
        EingabeFall{"ZeichenVorTaste",
                    {{Schritt::Zeichen, {}, '3'},
                     {Schritt::TasteRunter, {}, TASTE_A},
                     {Schritt::TasteHoch, {}, TASTE_A}},
                    IMGUI_EREIGNISSE ? std::vector<ImGuiSieht>{{{500, 400}, false, true, "3"},
                                                               {{500, 400}, false, false, ""}}
                                     : std::vector<ImGuiSieht>{{{500, 400}, false, false, "3"},
                                                               {{500, 400}, false, true, ""},
                                                               {{500, 400}, false, false, ""}}},
        EingabeFall{"UnbekannteTasteOhneWirkung",
                    {{Schritt::TasteRunter, {}, GLFW_KEY_UNKNOWN}, {Schritt::Zeichen, {}, 'x'}},
                    {{{500, 400}, false, false, "x"}, {{500, 400}, false, false, ""}}}),
    [](const testing::TestParamInfo<EingabeFall>& fall) { return fall.param.name; });

// The keyboard's focus shows on an item with the pointer's hover (after a dialog or a menu closed by
// key, say), and the pointer is out of the window. It comes back where GLFW reports no place at the
// coming in (Wayland): its first motion ends the hover's wait, even where a second motion reaches
// the same frame (ImGui takes the first place after none for no move, and would see none at all).
TEST_F(ErsteBewegung, NachDemKommenOhneOrtZaehlt)
{
    ImGuiIO& io = ImGui::GetIO();
    struct Fall
    {
        const char* name;
        std::vector<ImVec2> bewegungen; // after the coming in, all before one frame
        bool wartet_danach;
    };
    const Fall faelle[] = {
        {"ZweiBewegungen", {{100, 100}, {101, 100}}, false},
        {"EineBewegung", {{100, 100}}, false},
        {"KeineBewegung", {}, true},
    };
    for (const Fall& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        Eingaben eingaben(fenster->glfw());
        eingaben.bewegt(ImVec2(500, 400));
        eingaben.grenze(false, false);
        eingaben.vor_frame(io);
        ImGui::NewFrame();
        ImGui::EndFrame();
        setze_hover_wartet(true);
        eingaben.grenze(true, false);
        for (const ImVec2 punkt : fall.bewegungen)
        {
            eingaben.bewegt(punkt);
        }
        eingaben.vor_frame(io);
        ImGui::NewFrame();
        EXPECT_EQ(hover_wartet(), fall.wartet_danach);
        ImGui::EndFrame();
    }
}

// A click that reached the window while a modal dialog blocked the loop is dropped when the
// dialog answers; a click right after that, while the dialog is still being taken down, counts.
TEST(Fenster, KlickWaehrendEinesDialogsVerfaelltDerDanachZaehlt)
{
    setze_xft_dpi(96);
    ASSERT_EQ(std::system("xdotool mousemove 1590 990"), 0);
    auto fenster = fenster_oeffnen(ImVec2(400, 300));
    ASSERT_NE(fenster, nullptr);
    Schriften schriften(schrift_ttf(), fenster->skalierung());
    int frames = 0;
    int klicks = 0;
    fenster->laufen(
        schriften,
        [&]
        {
            ++frames;
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Left))
            {
                ++klicks;
            }
            if (frames == 2)
            {
                // As if a dialog were open now: the click reaches the window's connection while
                // the loop is held up (waited for there, not taken out); the dialog answers and
                // the window reads what came meanwhile; the player clicks again.
                ASSERT_EQ(std::system("xdotool mousemove --sync 100 100 click 1"), 0);
                warte_auf_losgelassenen_knopf();
                fenster->waehrend_dialog();
                ASSERT_EQ(std::system("xdotool click 1"), 0);
                warte_auf_losgelassenen_knopf();
            }
            else if (frames > 12)
            {
                fenster->schliessen();
            }
            else
            {
                // This frame may draw nothing new, so only an event brings the next one.
                ASSERT_EQ(std::system("xdotool mousemove_relative 1 0"), 0);
            }
        },
        ImVec4(0, 0, 0, 1));
    EXPECT_EQ(klicks, 1);
}

// --- Textures ------------------------------------------------------------------------------

TEST(Texturen, RgbaTexturMitLinearemFilterUndGeklemmtenKanten)
{
    setze_xft_dpi(96);
    auto fenster = fenster_oeffnen(ImVec2(200, 100));
    ASSERT_NE(fenster, nullptr);

    // 3 x 2 pixels, each one different, rows top to bottom.
    std::vector<unsigned char> rgba;
    for (unsigned char i = 0; i < 6; ++i)
    {
        rgba.insert(rgba.end(), {static_cast<unsigned char>(40 * i), static_cast<unsigned char>(255 - 40 * i),
                                 static_cast<unsigned char>(7 * i), static_cast<unsigned char>(100 + i)});
    }
    GlTexturen texturen;
    const GLuint textur = als_gl(texturen.anlegen("probe", 3, 2, rgba.data()));
    ASSERT_NE(textur, 0u);
    EXPECT_EQ(glIsTexture(textur), GL_TRUE);
    EXPECT_EQ(ebene_parameter(textur, GL_TEXTURE_WIDTH), 3);
    EXPECT_EQ(ebene_parameter(textur, GL_TEXTURE_HEIGHT), 2);
    EXPECT_EQ(ebene_parameter(textur, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(textur_parameter(textur, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textur_parameter(textur, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textur_parameter(textur, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textur_parameter(textur, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textur_parameter(textur, GL_TEXTURE_MAX_LEVEL), 0);

    // The pixels arrive unchanged, in order (not flipped, not premultiplied).
    std::vector<unsigned char> zurueck(rgba.size());
    glBindTexture(GL_TEXTURE_2D, textur);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, zurueck.data());
    EXPECT_EQ(zurueck, rgba);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(texturen.lebendig(), 1u);
    texturen.freigeben(textur_id(textur));
    EXPECT_EQ(glIsTexture(textur), GL_FALSE);
    EXPECT_EQ(texturen.lebendig(), 0u);
    texturen.freigeben(textur_id(textur)); // twice: ignored
    EXPECT_EQ(texturen.angelegt(), (std::map<std::string, int>{{"probe", 1}}));
}

// Over a run of several frames the application object registers its picture once, in the first
// frame, and frees it when it goes; every frame that reached the screen had its fonts.
TEST(Texturen, ProgrammbildEinmalAngelegtUndFreigegeben)
{
    setze_xft_dpi(96);
    auto fenster = fenster_oeffnen(ImVec2(900, 620));
    ASSERT_NE(fenster, nullptr);
    Schriften schriften(schrift_ttf(), fenster->skalierung());
    DesktopPlattform plattform(*fenster);
    std::vector<std::map<std::string, int>> nach_frame;
    {
        SudokuView view(plattform, schriften);
        fenster->laufen(
            schriften,
            [&]
            {
                view.aktualisiere();
                nach_frame.push_back(plattform.texturen().angelegt());
                if (nach_frame.size() == 4)
                {
                    plattform.fenster_schliessen();
                }
                else
                {
                    // Frames that look alike stop the loop; a pointer move from the board to the
                    // left panel's empty part and back brings the next one (a move within one
                    // square or one empty area would bring none).
                    ASSERT_EQ(std::system(nach_frame.size() % 2 == 0 ? "xdotool mousemove 300 300"
                                                                     : "xdotool mousemove 60 560"),
                              0);
                }
            },
            SudokuView::klarfarbe());
        EXPECT_FALSE(schriften.neu_bauen_noetig());
        EXPECT_EQ(plattform.texturen().lebendig(), 1u);
    }
    ASSERT_EQ(nach_frame.size(), 4u);
    for (const auto& angelegt : nach_frame)
    {
        EXPECT_EQ(angelegt, (std::map<std::string, int>{{"about_icon", 1}}));
    }
    EXPECT_EQ(plattform.texturen().lebendig(), 0u);
}

// --- GTK dialogs, driven by xdotool --------------------------------------------------------

namespace
{

// Plays keys into a dialog while the test blocks in it: waits for the visible window of that
// name, focuses it and runs the xdotool commands (a shell line: "type" takes all that follows
// it on its command line, so what comes after typing is a further "; xdotool ..."). The keys go
// to the focused window through XTest, not to the dialog's window id, which is gone as soon as a
// key press has closed the dialog.
class Bediener
{
  public:
    Bediener(const std::string& fenstername, const std::string& befehle)
        : faden_(
              [this, fenstername, befehle]
              {
                  const std::string befehl = "timeout 20 xdotool search --sync --onlyvisible --name '^" +
                                             fenstername + "$' windowfocus --sync && xdotool " + befehle;
                  ergebnis_ = std::system(befehl.c_str());
              })
    {
    }
    ~Bediener()
    {
        if (faden_.joinable())
        {
            faden_.join();
        }
    }
    int ergebnis()
    {
        faden_.join();
        return ergebnis_;
    }

  private:
    int ergebnis_ = -1;
    std::thread faden_;
};

// A folder of its own with one existing game, and the process inside its parent, so that the
// dialog is given a relative start folder.
class DateiDialog : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string muster = (std::filesystem::temp_directory_path() / "gtk-dialog-XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        ordner_ = muster;
        std::ofstream(ordner_ / "vorhanden.pzlx") << "{}";
        vorher_ = std::filesystem::current_path();
        std::filesystem::current_path(ordner_.parent_path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(vorher_);
        std::filesystem::remove_all(ordner_);
    }
    DateiDialogEinstellungen einstellungen(const std::string& vorschlag = "") const
    {
        return {ordner_.filename(), {{"Sudoku-Dateien", {"*.pzlx"}}, {"Alle Dateien", {"*"}}}, vorschlag};
    }

    std::filesystem::path ordner_;
    std::filesystem::path vorher_;
};

struct DialogFall
{
    const char* name;
    bool speichern;
    const char* tasten;
    std::optional<std::string> erwartet; // file name in the start folder; none: cancelled
    std::string vorschlag = "";          // the name proposed to the save dialog
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const DialogFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class DateiDialogFaelle : public DateiDialog, public testing::WithParamInterface<DialogFall>
{
};

} // namespace

// The dialog opens in the start folder (a bare name lands there), hands back the chosen path,
// counts Escape as cancelled. The save dialog asks nothing before an existing file is replaced
// (the program does; before, GTK's question took the first Escape), and it starts with the name
// proposed to it.
TEST_P(DateiDialogFaelle, GewaehlterPfad)
{
    const DialogFall& fall = GetParam();
    GtkDialoge dialoge;
    // GTK titles the file chooser with the program's name.
    Bediener bediener(program_invocation_short_name, fall.tasten);
    const auto gewaehlt =
        fall.speichern ? dialoge.speichern(einstellungen(fall.vorschlag)) : dialoge.oeffnen(einstellungen());
    EXPECT_EQ(bediener.ergebnis(), 0);
    if (fall.erwartet)
    {
        EXPECT_EQ(gewaehlt, std::filesystem::absolute(ordner_ / *fall.erwartet));
    }
    else
    {
        EXPECT_EQ(gewaehlt, std::nullopt);
    }
    // The chosen file does not end up in the desktop's list of recent files (GTK may still
    // write the list, empty).
    const char* daten = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(daten, nullptr);
    std::ifstream liste(std::filesystem::path(daten) / "recently-used.xbel");
    const std::string eintraege{std::istreambuf_iterator<char>(liste), std::istreambuf_iterator<char>()};
    EXPECT_EQ(eintraege.find(ordner_.filename().string()), std::string::npos) << eintraege;
}

INSTANTIATE_TEST_SUITE_P(
    Gtk, DateiDialogFaelle,
    testing::Values(
        DialogFall{"SpeichernNeuerName", true,
                   "key ctrl+a type --delay 20 spiel.txt; sleep 1; xdotool key Return", "spiel.txt"},
        DialogFall{"SpeichernAbgebrochen", true, "key Escape", std::nullopt},
        DialogFall{
            "SpeichernVorhandeneOhneFrage", true,
            "key ctrl+a type --delay 20 vorhanden.pzlx; sleep 1; xdotool key Return sleep 1 key Escape "
            "sleep 0.5 key Escape",
            "vorhanden.pzlx"},
        DialogFall{"SpeichernMitVorschlag", true, "sleep 1 key Return", "vorschlag.txt", "vorschlag.txt"},
        DialogFall{"OeffnenVorhandene", false,
                   "key ctrl+l type --delay 20 vorhanden.pzlx; sleep 1; xdotool key Return",
                   "vorhanden.pzlx"},
        DialogFall{"OeffnenAbgebrochen", false, "key Escape", std::nullopt}),
    [](const testing::TestParamInfo<DialogFall>& fall) { return fall.param.name; });

struct FrageFall
{
    const char* name;
    const char* tasten;
    bool ja;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const FrageFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class Frage : public testing::TestWithParam<FrageFall>
{
};

// Only an explicit "Ja" counts; Return alone answers no. The buttons are the program's own,
// "Ja" and "Nein" with Alt+J and Alt+N, whatever GTK's language (here C); a key that
// answered nothing is followed by Escape.
TEST_P(Frage, AntwortJaNein)
{
    GtkDialoge dialoge;
    Bediener bediener("Sudoku", GetParam().tasten);
    EXPECT_EQ(dialoge.frage_ja_nein("Die Datei „spiel.pzlx“ ist bereits vorhanden. Soll sie ersetzt werden?"),
              GetParam().ja);
    EXPECT_EQ(bediener.ergebnis(), 0);
}

INSTANTIATE_TEST_SUITE_P(Gtk, Frage,
                         testing::Values(FrageFall{"Ja", "key alt+j sleep 1 key Escape", true},
                                         FrageFall{"ReturnHeisstNein", "key Return", false},
                                         FrageFall{"EscapeHeisstNein", "key Escape", false},
                                         FrageFall{"Nein", "key alt+n", false}),
                         [](const testing::TestParamInfo<FrageFall>& fall) { return fall.param.name; });

// The message closes with its one button, "OK" (Alt+O), with Return and with Escape.
TEST(Meldung, SchliesstMitOk)
{
    for (const char* tasten : {"key alt+o", "key Return", "key Escape"})
    {
        SCOPED_TRACE(tasten);
        GtkDialoge dialoge;
        Bediener bediener("Sudoku", tasten);
        dialoge.meldung("„x.pzlx“ ist ein Ordner und kann nicht ersetzt werden.");
        EXPECT_EQ(bediener.ergebnis(), 0);
    }
}

// What the window is given to run while a dialog is open (it reads the window's events and
// drops them) stops with the answer. GTK calls it every 50 ms; taking longer than that, as it
// may on a loaded machine, it kept GTK's loop busy while the dialog was taken down, so that the
// program stayed in the dialog, dropping every click, long after the dialog had gone.
TEST(Meldung, NachDerAntwortLaeuftNichtsMehrNebenher)
{
    std::atomic<bool> geantwortet{false}; // Escape sent
    int danach = 0;
    GtkDialoge dialoge({},
                       [&]
                       {
                           if (geantwortet)
                           {
                               ++danach;
                           }
                           // Slower than GTK's tick, for a while: long enough to show the fault,
                           // short enough to end even with it.
                           if (danach < 20)
                           {
                               std::this_thread::sleep_for(std::chrono::milliseconds(80));
                           }
                       });
    int ergebnis = -1;
    std::thread bediener(
        [&]
        {
            ergebnis = std::system(
                "timeout 20 xdotool search --sync --onlyvisible --name '^Sudoku$' windowfocus --sync && "
                "xdotool key Escape");
            geantwortet = true;
        });
    dialoge.meldung("Nichts zu ersetzen.");
    bediener.join();
    EXPECT_EQ(ergebnis, 0);
    // After the key: a turn of GTK's loop that was under way when it came, the turn that takes
    // it, and the one call when the dialog has answered.
    EXPECT_LE(danach, 3);
}

// --- GTK without a display -----------------------------------------------------------------

// Run without DISPLAY: GTK cannot start, and nothing ends the program.
TEST(GtkOhneAnzeige, DialogeAbgebrochenFrageVerneint)
{
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    ASSERT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr);
    GtkDialoge dialoge;
    const DateiDialogEinstellungen einstellungen{
        ".", {{"Sudoku-Dateien", {"*.pzlx"}}, {"Alle Dateien", {"*"}}}, "spiel.pzlx"};
    for (int versuch = 0; versuch < 2; ++versuch)
    {
        EXPECT_EQ(dialoge.oeffnen(einstellungen), std::nullopt);
        EXPECT_EQ(dialoge.speichern(einstellungen), std::nullopt);
        EXPECT_FALSE(dialoge.frage_ja_nein("Datei ersetzen?"));
        dialoge.meldung("Nichts zu sehen.");
    }
}
