// The platform of the real program: the view's Plattform over the GLFW window, OpenGL textures
// and the GTK dialogs.
#pragma once

#include "plattform/fenster.h"
#include "plattform/gl_texturen.h"
#include "plattform/gtk_dialoge.h"
#include "view/plattform.h"

class DesktopPlattform final : public Plattform
{
  public:
    // The window must outlive the platform: its textures are deleted in the window's context.
    explicit DesktopPlattform(Fenster& fenster);

    void fenster_schliessen() override;
    bool hat_fokus() const override;
    ImTextureID textur_anlegen(const std::string& name, int breite, int hoehe,
                               const unsigned char* rgba) override;
    void textur_freigeben(ImTextureID textur) override;
    std::optional<std::filesystem::path> datei_zum_oeffnen(const DateiDialogEinstellungen& dialog) override;
    std::optional<std::filesystem::path> datei_zum_speichern(const DateiDialogEinstellungen& dialog) override;
    bool frage_ja_nein(const std::string& frage) override;
    void meldung(const std::string& text) override;
    void ruhezone_melden(std::optional<Zeigerzone> zone) override { fenster_.ruhezone_setzen(zone); }
    void nach_dem_zeigen(std::function<void()> befehl) override
    {
        fenster_.nach_dem_zeigen(std::move(befehl));
    }

    const GlTexturen& texturen() const { return texturen_; }

  private:
    Fenster& fenster_;
    GlTexturen texturen_;
    GtkDialoge dialoge_;
};
