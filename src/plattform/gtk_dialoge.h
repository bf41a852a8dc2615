// The native dialogs through GTK 3: GtkFileChooserNative picks files (through the desktop
// portal where one is configured, with GTK's own dialog otherwise), a message dialog asks yes/no
// questions and shows messages. GTK is loaded and started with the first dialog, not with the program; if it
// is missing or cannot start, every dialog counts as cancelled and every question as answered "no". The
// program's loop stays GLFW's: GTK runs only while one of its dialogs is open. Every dialog is a child
// of the game window, so that the window manager or compositor keeps it there: on X11 transient for
// it and modal to it, on Wayland through xdg-foreign.
#pragma once

#include "view/plattform.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The game window, which the dialogs belong to; neither field set: they open on their own.
struct Spielfenster
{
    unsigned long x11 = 0; // its X11 id; 0 where it is no X11 window
    // Where it is a Wayland window: the handle it is exported by through xdg-foreign, in the
    // version GTK imports with, asked for as a dialog opens; empty where the compositor exports
    // nothing.
    std::function<std::string()> wayland;
};

class GtkDialoge
{
  public:
    // spielfenster: the window every dialog is a child of. nebenher, if given, runs every 50 ms
    // while a dialog is open, and once more when the dialog has answered, before it leaves the
    // screen: the game window reads its events meanwhile, so that the display server never holds
    // them up for it (a Wayland compositor drops a client whose events pile up).
    explicit GtkDialoge(Spielfenster spielfenster = {}, std::function<void()> nebenher = {})
        : spielfenster_(std::move(spielfenster)), nebenher_(std::move(nebenher))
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
    Spielfenster spielfenster_;
    std::function<void()> nebenher_;
};
