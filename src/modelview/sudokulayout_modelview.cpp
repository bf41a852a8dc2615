/*
 * Holds display settings behind a lock that copies of the object share through one pointer. Each
 * getter copies a single field out under its own hold, so two getters called in a row can see
 * values from before and after another thread's set_zoom.
 */
#include "modelview/sudokulayout_modelview.h"

SudokuLayoutModelview SudokuLayoutModelview::neu()
{
    return SudokuLayoutModelview(std::make_shared<Daten>(SudokuLayout{}));
}

double SudokuLayoutModelview::zoom() const
{
    return daten_->mit([](const SudokuLayout& d) { return d.zoom; });
}

void SudokuLayoutModelview::set_zoom(double wert)
{
    daten_->mit([wert](SudokuLayout& d) { d.zoom = wert; });
}

float SudokuLayoutModelview::symbolgroesse() const
{
    // Zoom is narrowed to float before the multiplication: 20.0f at zoom 1.5 gives 30.0f.
    return daten_->mit([](const SudokuLayout& d) { return d.basisgroesse * static_cast<float>(d.zoom); });
}

Farbe SudokuLayoutModelview::hintergrundfarbe() const
{
    return daten_->mit([](const SudokuLayout& d) { return d.hintergrundfarbe; });
}

Farbe SudokuLayoutModelview::hintergrundfarbe_hover() const
{
    return daten_->mit([](const SudokuLayout& d) { return d.hintergrundfarbe_hover; });
}

Farbe SudokuLayoutModelview::symbolfarbe() const
{
    return daten_->mit([](const SudokuLayout& d) { return d.symbolfarbe; });
}

Farbe SudokuLayoutModelview::symbolfarbe_hover() const
{
    return daten_->mit([](const SudokuLayout& d) { return d.symbolfarbe_hover; });
}

Farbe SudokuLayoutModelview::rahmenfarbe() const
{
    return daten_->mit([](const SudokuLayout& d) { return d.rahmenfarbe; });
}
