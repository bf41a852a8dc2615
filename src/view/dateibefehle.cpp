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

} // namespace

DateiDialogEinstellungen datei_dialog(const std::optional<std::filesystem::path>& letzter_ordner)
{
    return {
        letzter_ordner.value_or("."),
        {{"Sudoku-Dateien", {"*.pzlx"}}, {"Alle Dateien", {"*"}}},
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
    const auto gewaehlt = app.plattform.datei_zum_speichern(datei_dialog(app.letzter_ordner));
    if (!gewaehlt)
    {
        return;
    }
    const auto pfad = mit_endung_pzlx(*gewaehlt);
    // The dialog asked about the name the player chose; a different file that the new
    // extension would replace needs its own yes.
    std::error_code fehler;
    if (pfad != *gewaehlt && std::filesystem::exists(pfad, fehler))
    {
        const std::string frage =
            "Die Datei „" + als_text(pfad.filename()) + "“ ist bereits vorhanden. Soll sie ersetzt werden?";
        if (!app.plattform.frage_ja_nein(frage))
        {
            return;
        }
    }
    ordner_merken(app, pfad);
    // The path's own bytes: a name that is no UTF-8 (a Latin-1 "ä" from an old disk) is
    // written exactly as chosen. The outcome is not shown in the window; a file that cannot be
    // created is reported on the standard error stream by speichern itself.
    app.spiel_modelview.speichern(pfad.native());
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
