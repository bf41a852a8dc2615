// The little the view needs from the platform: closing the window, textures, the native file
// dialogs with a yes/no question and a plain message, and where the pointer may move without a
// frame. The program implements it over GLFW, OpenGL and GTK; view tests pass a fake that records
// calls and returns scripted answers.
#pragma once

#include "view/zeigerzone.h"

#include <imgui.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DateiFilter
{
    std::string name;                // shown to the player, e.g. "Sudoku-Dateien"
    std::vector<std::string> muster; // glob patterns, e.g. "*.pzlx"
};

struct DateiDialogEinstellungen
{
    std::filesystem::path start_ordner;
    std::vector<DateiFilter> filter; // in the order shown
    // Save dialog only: the name already in its name field, as the path's own bytes; empty: none.
    std::filesystem::path vorgeschlagener_name;
};

class Plattform
{
  public:
    virtual ~Plattform() = default;

    // Asks the runner to close the window after this frame.
    virtual void fenster_schliessen() = 0;

    // Whether the window has the keyboard focus of the desktop. Losing it releases every key in
    // ImGui without a key of its own being let go (Alt of Alt+Tab, for one).
    virtual bool hat_fokus() const = 0;

    // Registers unmultiplied RGBA pixels (4 bytes each, rows top to bottom) as a texture
    // with linear filtering, clamped edges and no mipmaps.
    virtual ImTextureID textur_anlegen(const std::string& name, int breite, int hoehe,
                                       const unsigned char* rgba) = 0;
    virtual void textur_freigeben(ImTextureID textur) = 0;

    // Modal native dialogs; no value when the player cancels.
    virtual std::optional<std::filesystem::path>
    datei_zum_oeffnen(const DateiDialogEinstellungen& dialog) = 0;
    virtual std::optional<std::filesystem::path>
    datei_zum_speichern(const DateiDialogEinstellungen& dialog) = 0;

    // A modal question with the answers "Ja" and "Nein"; true for "Ja".
    virtual bool frage_ja_nein(const std::string& frage) = 0;
    // A modal message with one button, "OK".
    virtual void meldung(const std::string& text) = 0;

    // Runs befehl once the frame after this one has been built and shown, before any further
    // input is handled: a dialog opened from a menu then shows over the game without the menu.
    virtual void nach_dem_zeigen(std::function<void()> befehl) = 0;

    // Where the pointer may move without changing the frame just laid out (zeigerzone.h), or none:
    // reported at the end of every frame, and again when a frame is built again; the last report
    // holds.
    virtual void ruhezone_melden(std::optional<Zeigerzone> zone) = 0;
};
