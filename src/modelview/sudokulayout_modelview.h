// Zoom, base symbol size and the board's colours behind a lock. Nothing here is saved:
// every run starts with the defaults.
#pragma once

#include "modelview/geschuetzt.h"

#include <cstdint>
#include <memory>

// An opaque or translucent RGBA colour, one byte per channel, in the toolkit's packing
// (red in the lowest byte), so the view can hand it over unchanged.
struct Farbe
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr std::uint32_t gepackt() const
    {
        return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
               static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
    }
    friend bool operator==(const Farbe&, const Farbe&) = default;
};

struct SudokuLayout
{
    double zoom = 1.0;          // the slider keeps it in 0.8 .. 3.0; set_zoom does not
    float basisgroesse = 20.0f; // side of one symbol square at zoom 1.0, in points
    Farbe hintergrundfarbe{173, 216, 230, 255};
    Farbe hintergrundfarbe_hover{220, 220, 220, 255};
    Farbe symbolfarbe{0, 0, 0, 255};
    Farbe symbolfarbe_hover{0, 0, 139, 255};
    Farbe rahmenfarbe{139, 0, 0, 255}; // the 2-point frame around the board
};

class SudokuLayoutModelview
{
  public:
    static SudokuLayoutModelview neu();

    double zoom() const;
    void set_zoom(double wert); // stored unchanged
    // basisgroesse * zoom in 32-bit arithmetic.
    float symbolgroesse() const;

    Farbe hintergrundfarbe() const;
    Farbe hintergrundfarbe_hover() const;
    Farbe symbolfarbe() const;
    Farbe symbolfarbe_hover() const;
    Farbe rahmenfarbe() const;

  private:
    using Daten = Geschuetzt<SudokuLayout>;
    explicit SudokuLayoutModelview(std::shared_ptr<Daten> daten) : daten_(std::move(daten)) {}

    std::shared_ptr<Daten> daten_;
};
