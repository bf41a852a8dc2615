#include "plattform/desktop_plattform.h"

#include "plattform/glfw_fassung.h"
#if SUDOKU_WAYLAND
#include "plattform/wayland_export.h"
#endif

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <memory>

namespace
{

// The game window as the dialogs know it: by its X11 id, or on Wayland by the handle it is
// exported by, made when the first dialog opens and kept while the platform lives. Built without
// Wayland (GLFW 3.3), or on a platform that is neither, the dialogs open on their own.
Spielfenster spielfenster(GLFWwindow* fenster)
{
    if (glfw_x11())
    {
        return {glfwGetX11Window(fenster), {}};
    }
#if SUDOKU_WAYLAND
    if (glfw_wayland())
    {
        auto exportiert = std::make_shared<WaylandExport>(fenster);
        return {0, [exportiert] { return exportiert->kennung(); }};
    }
#endif
    return {};
}

} // namespace

// The dialogs block the window's loop while they are open; whatever the player did to the
// window meanwhile is dropped (Fenster::waehrend_dialog), as a modal dialog promises.
DesktopPlattform::DesktopPlattform(Fenster& fenster)
    : fenster_(fenster), dialoge_(spielfenster(fenster.glfw()), [&fenster] { fenster.waehrend_dialog(); })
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
