// The native dialogs through GTK 3: GtkFileChooserNative picks files (through the desktop
// portal where one is configured, with GTK's own dialog otherwise), a message dialog asks yes/no
// questions and shows messages. GTK is loaded and started with the first dialog, not with the program; if it
// is missing or cannot start, every dialog counts as cancelled and every question as answered "no". The
// program's loop stays GLFW's: GTK runs only while one of its dialogs is open. On X11 every dialog is
// transient for the game window and modal to it, so a window manager keeps it there.
#pragma once

#include "view/plattform.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class GtkDialoge
{
  public:
    // eltern: the game window's X11 id, which every dialog is transient for and modal to;
    // 0 where the game window is no X11 window. nebenher, if given, runs every 50 ms while a
    // dialog is open, and once more when the dialog has answered, before it leaves the screen:
    // the game window reads its events meanwhile, so that the display server never holds them up
    // for it (a Wayland compositor drops a client whose events pile up).
    explicit GtkDialoge(unsigned long eltern = 0, std::function<void()> nebenher = {})
        : eltern_(eltern), nebenher_(std::move(nebenher))
    {
    }

    // One existing file.
    std::optional<std::filesystem::path> oeffnen(const DateiDialogEinstellungen& dialog);
    // A file name to save to; the dialog asks nothing about an existing file (the program does).
    std::optional<std::filesystem::path> speichern(const DateiDialogEinstellungen& dialog);
    // Buttons "Nein" (the default) and "Ja"; true for "Ja".
    bool frage_ja_nein(const std::string& frage);
    // One button, "OK".
    void meldung(const std::string& text);

  private:
    unsigned long eltern_;
    std::function<void()> nebenher_;
};
