// The program's one window: GLFW with an OpenGL 3.3 core context and Dear ImGui's GLFW and
// OpenGL3 backends. The loop waits for events and renders only while something changes.
// Geometry is in logical points; on a scaled display ImGui sees points and the renderer pixels.
#pragma once

#include "fassung/schriften.h"
#include "plattform/bildtakt.h"
#include "plattform/darstellung.h"
#include "plattform/eingaben.h"
#include "plattform/imgui_ruhe.h"
#include "view/zeigerzone.h"

#include <imgui.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct GLFWwindow;
struct GLFWcursor;
struct Beruehrung;
class WaylandBeruehrung;

class Fenster
{
  public:
    // Opens the window, still hidden, with its context and the ImGui context. groesse: the first
    // size in logical points, shrunk to fit the monitor's work area. vorher, if given, runs before
    // the window is created, with the expected scale and the ImGui context already there (to
    // build the font atlas).
    // zeigeweg: the first way of keeping and showing the picture to try (teilbild.h); the tests
    // run each. On failure GLFW's own description of the error (the last one it reported).
    static std::variant<std::unique_ptr<Fenster>, std::string>
    oeffnen(const char* titel, ImVec2 groesse, const std::function<void(float skalierung)>& vorher = {},
            Zeigeweg zeigeweg = Zeigeweg::Teilkopie);
    ~Fenster();

    Fenster(const Fenster&) = delete;
    Fenster& operator=(const Fenster&) = delete;

    // Physical pixels per logical point: 2 on an X11 display set to 192 dpi or a Wayland output
    // scaled 2x.
    float skalierung() const;

    // Shows the window and runs frames until it is asked to close. frame lays out one frame
    // between ImGui::NewFrame() and ImGui::Render(); the fonts' atlas is rebuilt between frames
    // when a frame asked for a size it lacks. klarfarbe: premultiplied RGBA.
    void laufen(Schriften& schriften, const std::function<void()>& frame, ImVec4 klarfarbe);

    // Closes the window after the current frame; laufen() then returns.
    void schliessen();

    // While a modal dialog is open, and once more when it has answered but is still on the
    // screen: reads the window's events, dropping presses, keys and wheel turns, which were meant
    // for the time of the dialog. What comes after that is kept: a click right after the dialog
    // has gone counts. The frame after the dialog is shown whole.
    void waehrend_dialog();

    // Where the pointer may move without changing the frame just built, as the view reports it.
    void ruhezone_setzen(std::optional<Zeigerzone> zone) { ruhezone_ = zone; }

    // Runs befehl (a modal dialog) once the frame after the current one has been built and
    // shown, before any further input is handled: the frame in which a menu item was chosen
    // still shows the menu, the one after it the game as it is behind the dialog.
    void nach_dem_zeigen(std::function<void()> befehl) { danach_.push_back(std::move(befehl)); }

    GLFWwindow* glfw() const { return fenster_; }
    // As the window system last said (asking it would be a round trip every frame); until it
    // says otherwise the window counts as focused.
    bool hat_fokus() const { return fokus_; }
    // How frames reach the screen; the tests check each one there.
    Darstellung& darstellung() { return *darstellung_; }

  private:
    explicit Fenster(GLFWwindow* fenster);

    static Fenster& von(GLFWwindow* fenster);
    void rueckrufe_setzen();
    void ganz_zeigen();
    void groesse_anpassen(ImVec2 punkte);

    // Builds one frame; rebuilds the atlas and builds it again while the frame asked for a font
    // size the atlas lacked. True when the draw data is complete and may be presented.
    bool frame_bauen(Schriften& schriften, const std::function<void()>& frame);
    // Builds a frame, presents it and tells the clock what it came to.
    void frame_zeigen(Schriften& schriften, const std::function<void()>& frame);
    void neuer_frame(Schriften& schriften);
    void zeigerform_setzen();
    void freigeben();
    // A finger's change on the window (natively on Wayland): to ImGui as the left button there.
    void beruehrt(const Beruehrung& beruehrung);
    // For an input callback: asks for a frame.
    Eingaben& eingabe()
    {
        takt_.ereignis();
        return eingaben_;
    }

    GLFWwindow* fenster_;
    Eingaben eingaben_;
    bool gl_bereit_ = false; // the OpenGL3 backend is initialised
    Bildtakt takt_;          // on the clock of glfwGetTime()
    ImguiRuhe imgui_ruhe_;   // what ImGui still settles after a frame
    double zeit_ = 0.0;      // glfwGetTime() at the start of the last frame; 0: none yet
    struct
    {
        std::array<int, 2> fenster{};     // screen coordinates
        std::array<int, 2> framebuffer{}; // pixels
    } groessen_;                          // as the size callbacks last reported them
    std::unique_ptr<Darstellung> darstellung_;
    // Natively on Wayland only. Its deleter is set where it is made: a build without Wayland has no
    // WaylandBeruehrung to destroy.
    std::unique_ptr<WaylandBeruehrung, void (*)(WaylandBeruehrung*)> beruehrung_{nullptr, nullptr};
    ImGuiMouseCursor zeigerform_ = ImGuiMouseCursor_COUNT; // as last set; none yet
    std::array<GLFWcursor*, 6> zeiger_{}; // GLFW's six standard shapes, made when first needed
    // Where the pointer may move without changing the frame last built, in points, as the view
    // reported it.
    std::optional<Zeigerzone> ruhezone_;
    float skalierung_ = 1.0f;              // window coordinates per point, as of the last frame
    unsigned int schrift_hochgeladen_ = 0; // the atlas build the font texture holds; 0: none yet
    bool freigeben_ = true; // memory freed since the last time the loop went idle: give it back
    bool fokus_ = true;     // the desktop's keyboard focus, from the focus callback
    ImVec4 klarfarbe_{};    // the background, premultiplied, as laufen() was given it
    std::vector<std::function<void()>> danach_; // nach_dem_zeigen(), for after the next frame
    bool neu_zeigen_ = false;                   // the window system asked for the picture again (ganz_zeigen)
};
