// File faults through the file commands of the real view: saving onto a full disk, past the
// file size limit, into a read-only file system, a missing folder, a folder removed
// while the dialog is open; opening files that are no save file (not UTF-8, 10 MiB of valid JSON,
// 100 000 nested brackets). After each the earlier save file is unchanged byte for byte, the
// failure is reported, the game is as it was, and the program goes on: frames run and the next
// save succeeds.
//
// The disk and the read-only file system are a small tmpfs mounted in a child process with a
// mount namespace of its own, so nothing outside the child ever sees them; where mounting is not
// allowed those cases are skipped with the reason.
#include "kopflos.h"
#include "temp_ordner.h"

#include "modelview/spielstand.h"
#include "view/dateibefehle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Everything a player could see of the game: type, values and candidates.
std::vector<std::uint32_t> anblick(const SudokuSpielModelview& spiel)
{
    std::vector<std::uint32_t> alles{static_cast<std::uint32_t>(spiel.spiel_typ())};
    for (std::uint32_t r = 0; r < spiel.zeilen(); ++r)
    {
        for (std::uint32_t c = 0; c < spiel.spalten(); ++c)
        {
            alles.push_back(spiel.wert(r, c));
            alles.push_back(spiel.kandidaten(r, c));
        }
    }
    return alles;
}

// A tmpfs of 64 KiB at ordner, seen only by this process and its children.
std::optional<std::string> eigene_platte(const fs::path& ordner)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=64k") != 0)
    {
        return std::string("uebersprungen: cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    return std::nullopt;
}

class Dateifehler : public ::testing::Test
{
  protected:
    Dateifehler()
    {
        k.frame();
        // A game worth keeping: entries and the candidates they leave.
        auto& spiel = k.view->spiel_modelview;
        spiel.setze_wert(0, 0, 5);
        spiel.setze_wert(4, 4, 9);
        spiel.setze_wert(8, 1, 2);
    }
    // "Speichern unter…" with the dialog answering gewaehlt; returns what went to standard error.
    std::string speichern_unter_als(const fs::path& gewaehlt)
    {
        k.plattform.speichern_antworten.push_back(gewaehlt);
        testing::internal::CaptureStderr();
        speichern_unter(*k.view);
        return testing::internal::GetCapturedStderr();
    }

    // "Datei öffnen…" with the dialog answering pfad.
    void oeffnen(const fs::path& pfad)
    {
        k.plattform.oeffnen_antworten.push_back(pfad);
        datei_oeffnen(*k.view);
    }

    // After a fault: the game as it was, frames run, and a save to a good place works and
    // holds the game.
    std::string geht_weiter(const std::vector<std::uint32_t>& vorher)
    {
        std::string fehler;
        if (anblick(k.view->spiel_modelview) != vorher)
        {
            fehler += "the game changed\n";
        }
        k.frame();
        k.klick(k.quadrat(2, 2, 6));
        if (k.view->spiel_modelview.wert(2, 2) != 7)
        {
            fehler += "a click after the fault entered nothing\n";
        }
        const fs::path gut = ordner / "danach.pzlx";
        fs::remove(gut);
        if (!speichern_unter_als(gut).empty() ||
            datei_lesen(gut) != spielstand_text(k.view->spiel_modelview.spielstand()))
        {
            fehler += "the next save failed\n";
        }
        return fehler;
    }

    Kopflos k;
    TempOrdner temp;
    const fs::path ordner = temp.pfad();
};

const std::string NICHT_ERSTELLT = "Konnte Datei nicht erstellen: ";

} // namespace

// ---- saving --------------------------------------------------------------------------------

TEST_F(Dateifehler, ZielUnerreichbar)
{
    fs::create_directory(ordner / "verschwindet");
    const struct
    {
        const char* name;
        fs::path gewaehlt;
        int nummer;
        bool ordner_verschwindet;
    } faelle[] = {
        {"OrdnerFehlt", ordner / "fehlt" / "spiel.pzlx", ENOENT, false},
        {"OrdnerVerschwindetWaehrendDesDialogs", ordner / "verschwindet" / "spiel.pzlx", ENOENT, true},
    };
    const auto vorher = anblick(k.view->spiel_modelview);
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        const auto dateien_vorher = eintraege(ordner);
        if (fall.ordner_verschwindet)
        {
            k.plattform.waehrend_dialog = [&] { fs::remove_all(ordner / "verschwindet"); };
        }
        const std::string fehlerausgabe = speichern_unter_als(fall.gewaehlt);
        k.plattform.waehrend_dialog = nullptr;

        EXPECT_EQ(fehlerausgabe, NICHT_ERSTELLT + std::strerror(fall.nummer) + "\n");
        const Ergebnis<std::string> direkt = k.view->spiel_modelview.speichern(fall.gewaehlt.string());
        EXPECT_FALSE(direkt.erfolg());
        EXPECT_EQ(direkt.text(), std::strerror(fall.nummer));
        auto dateien_nachher = eintraege(ordner);
        if (fall.ordner_verschwindet)
        {
            dateien_nachher.insert("verschwindet");
        }
        EXPECT_EQ(dateien_nachher, dateien_vorher) << "nothing may be left behind";
        EXPECT_EQ(anblick(k.view->spiel_modelview), vorher);
    }
    EXPECT_EQ(geht_weiter(vorher), "");
}

// The earlier save file lies on a small disk of its own; then the disk fills up, becomes
// read-only, or the process may write no file that large.
TEST_F(Dateifehler, SchreibenScheitertUndAlteDateiBleibt)
{
    enum class Fehler
    {
        PlatteVoll,
        NurLesbar,
        Groessengrenze,
    };
    const struct
    {
        const char* name;
        Fehler fehler;
        int nummer;
        bool beim_erstellen; // the file cannot even be created: the line on standard error
    } faelle[] = {
        {"PlatteVoll", Fehler::PlatteVoll, ENOSPC, false},
        {"NurLesbaresDateisystem", Fehler::NurLesbar, EROFS, true},
        {"Dateigroessengrenze", Fehler::Groessengrenze, EFBIG, false},
    };
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        const fs::path platte = ordner / fall.name;
        fs::create_directory(platte);
        const std::string bericht = im_kind(
            [&]() -> std::string
            {
                if (auto nicht = eigene_platte(platte))
                {
                    return *nicht;
                }
                // The earlier save, a small "2x2" game.
                auto& spiel = k.view->spiel_modelview;
                spiel.neues_spiel(SpielTyp::Typ2x2);
                spiel.setze_wert(1, 1, 3);
                const fs::path ziel = platte / "spiel.pzlx";
                if (!speichern_unter_als(ziel).empty())
                {
                    return "the earlier save failed";
                }
                const std::string alt = datei_lesen(ziel);

                // Then a "5x9" game, about 5 KB of text, to be saved over it.
                spiel.neues_spiel(SpielTyp::Typ5x9);
                spiel.setze_wert(6, 6, 4);
                const auto vorher = anblick(spiel);
                switch (fall.fehler)
                {
                case Fehler::PlatteVoll:
                {
                    std::ofstream fueller(platte / "fueller", std::ios::binary);
                    const std::string block(1024, 'x');
                    while (fueller.write(block.data(), static_cast<std::streamsize>(block.size())))
                    {
                    }
                    break;
                }
                case Fehler::NurLesbar:
                    if (::mount(nullptr, platte.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                    {
                        return std::string("uebersprungen: cannot remount read-only: ") +
                               std::strerror(errno);
                    }
                    break;
                case Fehler::Groessengrenze:
                {
                    std::signal(SIGXFSZ, SIG_IGN); // past the limit a write fails with EFBIG
                    rlimit grenze{};
                    ::getrlimit(RLIMIT_FSIZE, &grenze);
                    grenze.rlim_cur = 1000;
                    ::setrlimit(RLIMIT_FSIZE, &grenze);
                    break;
                }
                }
                const auto dateien = eintraege(platte);

                std::string fehler;
                const std::string fehlerausgabe = speichern_unter_als(ziel);
                const std::string erwartet =
                    fall.beim_erstellen ? NICHT_ERSTELLT + std::strerror(fall.nummer) + "\n" : "";
                if (fehlerausgabe != erwartet)
                {
                    fehler += "standard error: '" + fehlerausgabe + "'\n";
                }
                const Ergebnis<std::string> direkt = spiel.speichern(ziel.string());
                if (direkt.erfolg() || direkt.text() != std::strerror(fall.nummer))
                {
                    fehler += "result: " + direkt.text() + "\n";
                }
                if (datei_lesen(ziel) != alt)
                {
                    fehler += "the earlier save file changed\n";
                }
                if (eintraege(platte) != dateien)
                {
                    fehler += "a file was left behind\n";
                }
                // The fault passes (the limit is lifted, the disk stays as it is) and the program
                // goes on.
                rlimit grenze{};
                ::getrlimit(RLIMIT_FSIZE, &grenze);
                grenze.rlim_cur = grenze.rlim_max;
                ::setrlimit(RLIMIT_FSIZE, &grenze);
                return fehler + geht_weiter(vorher);
            });
        if (bericht.starts_with("uebersprungen: "))
        {
            GTEST_SKIP() << bericht;
        }
        EXPECT_EQ(bericht, "");
    }
}

// ---- opening -------------------------------------------------------------------------------

// Valid JSON of about groesse bytes: arrays and objects nested at random (as often closed as
// opened, so the depth wanders), strings with escapes, numbers of every form, true, false, null.
std::string json_rauschen(std::size_t groesse, std::mt19937& zufall)
{
    const auto zahl = [&](int bis) { return std::uniform_int_distribution<int>(0, bis)(zufall); };
    std::string text = "[";
    std::vector<char> offen{']'}; // the closing bracket of each open container, innermost last
    std::vector<bool> leer{true}; // whether it has no element yet
    while (!offen.empty())
    {
        if (text.size() >= groesse || (offen.size() > 1 && zahl(4) == 0))
        {
            text += offen.back();
            offen.pop_back();
            leer.pop_back();
            continue;
        }
        if (!leer.back())
        {
            text += ',';
        }
        leer.back() = false;
        if (offen.back() == '}')
        {
            text += "\"k" + std::to_string(zahl(20)) + "\":";
        }
        switch (zahl(7))
        {
        case 0:
            text += '[';
            offen.push_back(']');
            leer.push_back(true);
            break;
        case 1:
            text += '{';
            offen.push_back('}');
            leer.push_back(true);
            break;
        case 2:
            text += "\"s\\u00e4\\n\\\"" + std::to_string(zahl(1000)) + "\"";
            break;
        case 3:
            text += "-" + std::to_string(zahl(99999)) + ".5e-3";
            break;
        case 4:
            text += zahl(1) ? "true" : "false";
            break;
        case 5:
            text += "null";
            break;
        default:
            text += std::to_string(zahl(4000000));
            break;
        }
    }
    return text;
}

std::string verschachtelte_objekte(int tiefe)
{
    std::string text;
    for (int i = 0; i < tiefe; ++i)
    {
        text += "{\"a\":";
    }
    return text + "0" + std::string(static_cast<std::size_t>(tiefe), '}');
}

TEST_F(Dateifehler, KeineSpieldateiLaesstSpielUnveraendert)
{
    std::mt19937 zufall(7);
    const std::string rauschen = json_rauschen(10u << 20, zufall);
    const std::string gut_2x2 =
        R"("spiel_type":"2x2","spiel_feld":[[1,2,3,4],[3,4,1,2],[2,1,4,3],[4,3,2,0]])";
    const struct
    {
        const char* name;
        std::string text;
        bool laedt;
    } faelle[] = {
        {"KeinUtf8", "{\"version\":\"1.0.0\xE4\"," + gut_2x2 + "}", false},
        {"ZehnMebibyteJsonRauschen", rauschen, false},
        {"ZehnMebibyteRauschenInEinemUnbekanntenMitglied",
         "{\"version\":\"1.0.0\",\"rauschen\":" + rauschen + "," + gut_2x2 + "}", true},
        {"HunderttausendVerschachtelteKlammern", std::string(100000, '[') + std::string(100000, ']'), false},
        {"HunderttausendOffeneKlammern", "{\"spiel_feld\":" + std::string(100000, '['), false},
        {"HunderttausendVerschachtelteObjekte", verschachtelte_objekte(100000), false},
    };
    ASSERT_TRUE(ist_utf8(rauschen));
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        const fs::path pfad = ordner / "datei.pzlx";
        datei_anlegen(pfad, fall.text);
        const auto vorher = anblick(k.view->spiel_modelview);

        oeffnen(pfad);

        if (fall.laedt)
        {
            EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ2x2);
            EXPECT_EQ(k.view->spiel_modelview.wert(0, 3), 4u);
            EXPECT_EQ(k.view->spiel_modelview.wert(3, 3), 0u);
            k.view->spiel_modelview.neues_spiel(SpielTyp::Typ3x3);
            k.view->spiel_modelview.setze_wert(0, 0, 5);
        }
        else
        {
            EXPECT_EQ(anblick(k.view->spiel_modelview), vorher);
            const Ergebnis<std::string> direkt = k.view->spiel_modelview.laden(fall.text);
            EXPECT_FALSE(direkt.erfolg());
            EXPECT_TRUE(direkt.text().starts_with("Ungültige Datei: ")) << direkt.text();
        }
        EXPECT_EQ(datei_lesen(pfad), fall.text) << "opening must not touch the file";
        k.frame();
    }
    EXPECT_EQ(geht_weiter(anblick(k.view->spiel_modelview)), "");
}
