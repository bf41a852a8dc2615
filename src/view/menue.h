// The menu bar with its three menus "Datei", "Ansicht" and "Hilfe". The file commands behind
// "Datei" live in dateibefehle.
#pragma once

class SudokuView;
class Zeigerzonen;

// The menu bar of the top panel; also shows the about dialog while it is open. Names the bar's
// empty end in zonen.
void menue_leiste(SudokuView& app, Zeigerzonen& zonen);
void datei_menue(SudokuView& app);
void ansicht_menue(SudokuView& app);
void hilfe_menue(SudokuView& app);
