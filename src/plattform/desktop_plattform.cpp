#include "plattform/desktop_plattform.h"

#include "plattform/glfw_fassung.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

// The dialogs block the window's loop while they are open; whatever the player did to the
// window meanwhile is dropped (Fenster::waehrend_dialog), as a modal dialog promises. They are
// bound to the game window by its X11 id, none (0) where GLFW runs on another platform.
DesktopPlattform::DesktopPlattform(Fenster& fenster)
    : fenster_(fenster),
      dialoge_(glfw_x11() ? glfwGetX11Window(fenster.glfw()) : 0, [&fenster] { fenster.waehrend_dialog(); })
{
}

bool DesktopPlattform::hat_fokus() const
{
    return fenster_.hat_fokus();
}

void DesktopPlattform::fenster_schliessen()
{
    fenster_.schliessen();
}

ImTextureID DesktopPlattform::textur_anlegen(const std::string& name, int breite, int hoehe,
                                             const unsigned char* rgba)
{
    return texturen_.anlegen(name, breite, hoehe, rgba);
}

void DesktopPlattform::textur_freigeben(ImTextureID textur)
{
    texturen_.freigeben(textur);
}

std::optional<std::filesystem::path>
DesktopPlattform::datei_zum_oeffnen(const DateiDialogEinstellungen& dialog)
{
    return dialoge_.oeffnen(dialog);
}

std::optional<std::filesystem::path>
DesktopPlattform::datei_zum_speichern(const DateiDialogEinstellungen& dialog)
{
    return dialoge_.speichern(dialog);
}

bool DesktopPlattform::frage_ja_nein(const std::string& frage)
{
    return dialoge_.frage_ja_nein(frage);
}

void DesktopPlattform::meldung(const std::string& text)
{
    dialoge_.meldung(text);
}
