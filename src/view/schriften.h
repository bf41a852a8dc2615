// The fonts of the window, in ImGui's font atlas: the text and heading fonts, and the
// symbol fonts rasterised at exactly the pixel sizes the board shows, so that no glyph is
// ever a small bitmap stretched. Sizes are asked for while a frame is built; a size the
// atlas lacks is added by neu_bauen(), which the runner calls between frames.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <map>
#include <set>
#include <span>

class Schriften
{
  public:
    // skalierung: physical pixels per logical point (2 on a display set to 192 dpi).
    Schriften(std::span<const unsigned char> ttf, float skalierung);

    Schriften(const Schriften&) = delete;
    Schriften& operator=(const Schriften&) = delete;

    float skalierung() const { return skalierung_; }
    // A new scale (the window moved to another screen): the atlas is rebuilt before the next frame.
    void setze_skalierung(float skalierung);

    ImFont* text() const { return text_; }
    ImFont* ueberschrift() const { return ueberschrift_; }

    // The font to draw symbols at a height of punkte points. Returns the font built for that
    // size, or, until neu_bauen() has run, the nearest one there is.
    ImFont* symbol(float punkte);

    // True when a frame asked for a size the atlas does not hold yet, or the scale changed.
    bool neu_bauen_noetig() const { return neu_bauen_noetig_; }

    // Rebuilds the atlas with the symbol sizes asked for since the last build. The caller
    // uploads the atlas texture anew afterwards (the OpenGL backend's font texture).
    void neu_bauen();

    // How many times the atlas has been built: a new count means new glyphs under old texture
    // coordinates, and whatever was drawn with the old atlas is drawn again.
    unsigned int bauten() const { return bauten_; }

    // Body text: small enough that "Nur Mögliche Anzeigen" fits on its button, with the
    // paddings, in a side panel of the default 150 points (at 13 points it would not).
    static constexpr float TEXTGROESSE = 12.0f;
    static constexpr float UEBERSCHRIFTGROESSE = 19.0f;

    // The pixel size a symbol shown at punkte points is rasterised at: at or just above it.
    int pixel_fuer(float punkte) const;

  private:
    std::span<const unsigned char> ttf_;
    float skalierung_;
    ImFont* text_ = nullptr;
    ImFont* ueberschrift_ = nullptr;
    std::map<int, ImFont*> symbole_; // pixel size -> font in the atlas
    std::set<int> angefragt_;        // pixel sizes asked for since the last build
    bool neu_bauen_noetig_ = false;
    unsigned int bauten_ = 0;
};
