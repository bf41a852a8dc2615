// The fonts of the window, in ImGui's font atlas: text, headings and the board's symbols, every
// glyph rasterised at exactly the pixel size it is shown at, so that none is ever a small bitmap
// stretched. From Dear ImGui 1.92 on the atlas makes each size the frame asks for itself: one font
// serves texts and symbols at every size. Before, the atlas holds one font per size: sizes are
// asked for while a frame is built, and a size the atlas lacks is added by neu_bauen(), which the
// runner calls between frames.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <map>
#include <optional>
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

    // Drawn at TEXTGROESSE and UEBERSCHRIFTGROESSE points (schrift_beginnen).
    ImFont* text() const { return text_; }
    ImFont* ueberschrift() const { return ueberschrift_; }

    // The font to draw symbols at a height of punkte points. Before 1.92: the font built for that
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
    ImFont* symbol_ = nullptr;       // from 1.92: the one font, as text_
    std::map<int, ImFont*> symbole_; // before 1.92: pixel size -> font in the atlas
    std::set<int> angefragt_;        // pixel sizes asked for since the last build
    bool neu_bauen_noetig_ = false;
    unsigned int bauten_ = 0;
};

// Text in font at punkte points until ImGui::PopFont(). Before 1.92 the font's size is its own.
void schrift_beginnen(ImFont* font, float punkte);

// The size of one character in font at groesse points: its advance and the line's height.
ImVec2 zeichengroesse(ImFont& font, float groesse, char zeichen);

// A glyph as the board draws it: its quad from the pen, in points at the size it was looked up
// at, and where its pixels lie in the font texture.
struct Glyphe
{
    ImVec2 min;
    ImVec2 max;
    ImVec2 uv_min;
    ImVec2 uv_max;
};

// The glyph of zeichen in font at groesse points, or none where it has no pixels (a space). While
// a frame is built: from 1.92 on it may rasterise the size, and it is looked up when it is drawn,
// as the atlas may move glyphs when it grows.
std::optional<Glyphe> glyphe(ImFont& font, float groesse, char zeichen);
