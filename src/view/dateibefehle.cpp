#include "view/dateibefehle.h"

#include "modelview/ergebnis.h"
#include "view/view.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

namespace
{

// The whole content of a file, or the system's error text.
Ergebnis<std::string> ganz_lesen(const std::filesystem::path& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei)
    {
        return Ergebnis<std::string>::fehler(std::strerror(errno));
    }
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    if (datei.bad() || !inhalt)
    {
        return Ergebnis<std::string>::fehler(std::strerror(errno));
    }
    return Ergebnis<std::string>::ok(std::move(inhalt).str());
}

void ordner_merken(SudokuView& app, const std::filesystem::path& pfad)
{
    if (pfad.has_parent_path())
    {
        app.letzter_ordner = pfad.parent_path();
    }
}

// A path as text to show the player: UTF-8, invalid sequences become U+FFFD. Never used to
// reach the file.
std::string als_text(const std::filesystem::path& pfad)
{
    const std::string roh = pfad.native();
    if (ist_utf8(roh))
    {
        return roh;
    }
    std::string text;
    for (std::size_t i = 0; i < roh.size();)
    {
        // Find the longest valid sequence starting here (1..4 bytes).
        std::size_t laenge = 0;
        for (std::size_t l = 1; l <= 4 && i + l <= roh.size(); ++l)
        {
            if (ist_utf8(std::string_view(roh).substr(i, l)))
            {
                laenge = l;
                break;
            }
        }
        if (laenge == 0)
        {
            text += "\xEF\xBF\xBD";
            ++i;
        }
        else
        {
            text.append(roh, i, laenge);
            i += laenge;
        }
    }
    return text;
}

// Whether the game may be written to pfad: yes when nothing is there; for a file, or a link to
// one, when the player says "Ja"; never for a folder or anything else, which gets a message.
bool ersetzen_erlaubt(Plattform& plattform, const std::filesystem::path& pfad)
{
    namespace fs = std::filesystem;
    std::error_code fehler;
    if (!fs::exists(fs::symlink_status(pfad, fehler)))
    {
        return true; // also when it cannot be looked at: speichern reports why it cannot write
    }
    const fs::file_status ziel = fs::status(pfad, fehler);
    const std::string name = als_text(pfad.filename());
    if (fs::is_regular_file(ziel))
    {
        return plattform.frage_ja_nein("Die Datei „" + name +
                                       "“ ist bereits vorhanden. Soll sie ersetzt werden?");
    }
    const char* was = fs::is_directory(ziel) ? "ein Ordner" : "keine gewöhnliche Datei";
    plattform.meldung("„" + name + "“ ist " + was + " und kann nicht ersetzt werden.");
    return false;
}

} // namespace

DateiDialogEinstellungen datei_dialog(const std::optional<std::filesystem::path>& letzter_ordner)
{
    return {
        letzter_ordner.value_or("."),
        {{"Sudoku-Dateien", {"*.pzlx"}}, {"Alle Dateien", {"*"}}},
        {},
    };
}

void datei_oeffnen(SudokuView& app)
{
    const auto pfad = app.plattform.datei_zum_oeffnen(datei_dialog(app.letzter_ordner));
    if (!pfad)
    {
        return;
    }
    ordner_merken(app, *pfad); // also when the file then fails to load
    const auto text = ganz_lesen(*pfad);
    if (!text || !ist_utf8(text.wert()))
    {
        return;
    }
    // A rejected file leaves the game as it was; the outcome is not shown.
    app.spiel_modelview.laden(text.wert());
}

void speichern_unter(SudokuView& app)
{
    DateiDialogEinstellungen dialog = datei_dialog(app.letzter_ordner);
    for (;;)
    {
        const auto gewaehlt = app.plattform.datei_zum_speichern(dialog);
        if (!gewaehlt)
        {
            return;
        }
        const auto pfad = mit_endung_pzlx(*gewaehlt);
        ordner_merken(app, pfad);
        // The dialog asks nothing itself: the file that would be replaced is the one with the
        // new extension, and only the program knows it. "Nein" or a name that cannot be
        // replaced brings the dialog back where the player was, with the name they chose.
        if (ersetzen_erlaubt(app.plattform, pfad))
        {
            // The path's own bytes: a name that is no UTF-8 (a Latin-1 "ä" from an old disk)
            // is written exactly as chosen. The outcome is not shown in the window; a file that
            // cannot be created is reported on the standard error stream by speichern itself.
            app.spiel_modelview.speichern(pfad.native());
            return;
        }
        dialog = datei_dialog(app.letzter_ordner);
        dialog.vorgeschlagener_name = gewaehlt->filename();
    }
}

std::filesystem::path mit_endung_pzlx(std::filesystem::path pfad)
{
    return pfad.replace_extension("pzlx");
}

bool ist_utf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t laenge = 0;
        char32_t wert = 0;
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0)
        {
            laenge = 2, wert = b0 & 0x1Fu, minimum = 0x80;
        }
        else if ((b0 & 0xF0) == 0xE0)
        {
            laenge = 3, wert = b0 & 0x0Fu, minimum = 0x800;
        }
        else if ((b0 & 0xF8) == 0xF0)
        {
            laenge = 4, wert = b0 & 0x07u, minimum = 0x10000;
        }
        else
        {
            return false;
        }
        if (i + laenge > text.size())
        {
            return false;
        }
        for (std::size_t k = 1; k < laenge; ++k)
        {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
            {
                return false;
            }
            wert = (wert << 6) | (b & 0x3Fu);
        }
        if (wert < minimum || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF))
        {
            return false;
        }
        i += laenge;
    }
    return true;
}
