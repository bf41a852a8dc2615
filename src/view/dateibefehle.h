// The file commands behind the menu "Datei": opening and saving games through the platform's
// native file dialog, with what they need around it (reading a whole file, the UTF-8 check,
// the forced extension ".pzlx", the one question before a file is replaced).
#pragma once

#include "view/plattform.h"

#include <filesystem>
#include <optional>
#include <string_view>

class SudokuView;

// Settings shared by both dialogs: start in letzter_ordner (else "."), save files first.
DateiDialogEinstellungen datei_dialog(const std::optional<std::filesystem::path>& letzter_ordner);

void datei_oeffnen(SudokuView& app);
// Asks once before an existing file is replaced, about the file with the forced extension;
// "Nein", or a folder of that name, brings the save dialog back in the same folder and name.
void speichern_unter(SudokuView& app);

// The chosen name with its extension set to "pzlx": spiel -> spiel.pzlx, spiel.txt -> spiel.pzlx,
// a.b.c -> a.b.pzlx; a dot that starts the name begins no extension (.spiel -> .spiel.pzlx).
std::filesystem::path mit_endung_pzlx(std::filesystem::path pfad);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ist_utf8(std::string_view text);
