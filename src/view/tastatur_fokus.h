// The keyboard between the window's parts: Tab and Shift+Tab from the selection panel to the
// board to the control panel and round, Alt or F10 into the menu "Datei", and the focus given back
// to where it was when a menu or the about dialog closes. Within a part ImGui's own navigation
// moves the focus (arrows, Space, Enter).
#pragma once

#include <imgui.h>

struct ImGuiWindow;

#include <optional>

class TastaturFokus
{
  public:
    // At the frame's start, before any window is laid out. dialog_offen: the about dialog has
    // the keyboard; nothing here moves the focus then. fenster_fokus: the window has the
    // desktop's keyboard focus; an Alt that goes up while it has not (Alt+Tab to another window)
    // was not tapped.
    void frame_beginnen(bool dialog_offen, bool fenster_fokus);

    // Which menu of the bar opens in this frame from the keyboard, or -1: the first ("Datei") on
    // Alt or F10, the next or the one before on Right or Left while one is open (offen, of
    // anzahl). The menu bar asks this inside its window, before its first menu, and then opens
    // that menu with the focus in it.
    int menue_oeffnen(int offen, int anzahl);

    // The parts in reading order, as laid out in this frame: the board's scroll area and the two
    // panels. Called by the frame after each of them.
    void auswahl_ist(ImGuiID fenster) { teile_[0] = fenster; }
    void brett_ist(ImGuiID fenster);
    void steuerung_ist(ImGuiID fenster) { teile_[2] = fenster; }

    // Remembers where the focus is, to come back to when the menus and the dialog have closed;
    // what was remembered first stays.
    void fokus_merken();
    // After the menu bar and the dialog: once no menu and no dialog is open, the focus goes back.
    void fokus_zurueck(bool dialog_offen);

  private:
    struct Gemerkt
    {
        ImGuiID fenster = 0;   // the window whose last focused item gets the focus back
        bool sichtbar = false; // its frame showed
    };

    int teil_mit_fokus() const;
    static void fokus_in(ImGuiWindow* fenster);

    ImGuiID teile_[3] = {0, 0, 0};
    bool brett_gesehen_ = false;
    std::optional<Gemerkt> zurueck_;
    bool dialog_war_offen_ = false;
    bool alt_unten_ = false;
    bool alt_allein_ = false; // no other key went down while Alt was held
    bool datei_oeffnen_ = false;
};
