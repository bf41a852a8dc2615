// The about dialog: the program picture, version and build time over a tinted backdrop
// that swallows every click meant for the window below.
#pragma once

class SudokuView;

// Tints the whole window and lays a click-swallowing area over the panels and the menu bar.
void modal_hintergrund();

// Shows the dialog for this frame; returns whether it stays open.
bool ueber_dialog(SudokuView& app);
