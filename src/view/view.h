// The application object: owns the game, the layout record and the window's own state,
// and lays out the whole window once per frame (menu bar, side panels, board).
#pragma once

#include "fassung/schriften.h"
#include "modelview/sudokulayout_modelview.h"
#include "modelview/sudokuspiel_modelview.h"
#include "view/plattform.h"
#include "view/tastatur_fokus.h"
#include "view/zeigerzone.h"

#include <imgui.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

class SudokuView
{
  public:
    SudokuView(Plattform& plattform, Schriften& schriften);
    ~SudokuView(); // releases the icon texture
    SudokuView(const SudokuView&) = delete;
    SudokuView& operator=(const SudokuView&) = delete;

    // The per-frame update: runs between ImGui::NewFrame() and ImGui::Render().
    void aktualisiere();

    // The window's clear colour, premultiplied: RGB(12, 12, 12) at alpha 180. The panels cover
    // the whole window, so it never shows.
    static ImVec4 klarfarbe();

    // What the first frame needs, known before there is a window or a font: the size in points
    // that shows the start game ("3x3" at zoom 1) whole beside both panels and below the menu
    // bar, and the symbol sizes in points its board asks the fonts for (the squares of an empty
    // cell and the one square of a filled cell).
    static ImVec2 erste_groesse();
    static std::array<float, 2> erste_symbolgroessen();

    static constexpr float RAND = 8.0f; // inner margin of the central area

    Plattform& plattform;
    Schriften& schriften;

    SudokuSpielModelview spiel_modelview = SudokuSpielModelview::neu();
    SudokuLayoutModelview layout_modelview = SudokuLayoutModelview::neu();
    std::string status_text = "Spiel Status";
    bool nur_moegliche = false; // empty cells offer only their candidates
    bool dunkles_theme = false;
    bool ueber_offen = false;                            // the about dialog is shown
    std::optional<ImTextureID> ueber_icon;               // "about_icon", registered on the first frame
    std::optional<std::filesystem::path> letzter_ordner; // start folder of both file dialogs
    TastaturFokus tastatur; // the keyboard between menus, panels, board and dialog

  private:
    Zeigerzonen zeigerzonen_; // named while a frame is laid out, reported to the platform at its end
};

// Decodes the embedded program picture and registers it as texture "about_icon".
ImTextureID icon_laden(Plattform& plattform);
