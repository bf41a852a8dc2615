// The two side panels beside the board: the selection panel on the left (game type and
// zoom) and the control panel on the right (status, solving, candidate display).
#pragma once

#include "fassung/schriften.h"
#include "modelview/sudokulayout_modelview.h"
#include "modelview/sudokuspiel_modelview.h"
#include "view/zeigerzone.h"

#include <imgui.h>

#include <string>
#include <string_view>

inline constexpr float PANEL_BREITE = 150.0f;    // default width of both panels
inline constexpr float PANEL_MIN_BREITE = 96.0f; // narrowest a player can drag either
// The control panel's width in the first frame: the default. Its widest caption, "Nur Mögliche
// Anzeigen", fits there because the text font is small enough (steuerung_mindestbreite());
// dragged narrower, a caption is clipped like the left panel's "Zoom".
inline constexpr float STEUERUNG_ERSTE_BREITE = PANEL_BREITE;
inline constexpr double ZOOM_MIN = 0.8;
inline constexpr double ZOOM_MAX = 3.0;

enum class Seite
{
    Links,
    Rechts,
};

// Opens a side panel window of the full height below oben, PANEL_BREITE wide at first and
// resizable from its inner edge down to PANEL_MIN_BREITE. id: the window's name, "Name###id"
// (see view.cpp). Call seitenleiste_ende() after the content; it names the panel's empty areas in
// zonen and returns the panel's width.
void seitenleiste_beginnen(const char* id, Seite seite, float oben);
float seitenleiste_ende(Zeigerzonen& zonen);

// Heading, type label, the six type buttons and the "Zoom" slider. A panel names the button under
// the pointer in zonen.
void auswahl_panel(Schriften& schriften, std::string_view typ_bezeichnung, SudokuSpielModelview& spiel,
                   SudokuLayoutModelview& layout, Zeigerzonen& zonen);

// Heading, status text, "Spiel Lösen" and the candidate toggle. The toggle's id, whichever its
// caption: UMSCHALTER in the panel's id scope.
inline constexpr const char* UMSCHALTER = "###nur_moegliche";
void steuerung_panel(Schriften& schriften, SudokuSpielModelview& spiel, const std::string& status_text,
                     bool& nur_moegliche, Zeigerzonen& zonen);

// The narrowest width at which the control panel's buttons show their whole captions; no more
// than PANEL_BREITE with the program's text font.
float steuerung_mindestbreite();
