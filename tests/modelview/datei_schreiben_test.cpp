// Saving: the file on disk is either the old one, byte for byte, or the complete new one.
// Failures of every stage, rights that must stay, links that must stay links.
#include "modelview/datei_schreiben.h"
#include "modelview/sudokuspiel_modelview.h"
#include "temp_ordner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Serves as both user id and group id: im_kind passes it to setgid and setuid, and the test of the
// read-only file hands a folder over to it with chown.
constexpr uid_t NOBODY = 65534;

// The whole line expected on stderr when saving is refused with EACCES. The system text comes from
// strerror at run time, so the comparison does not depend on one platform's wording.
const std::string ERSTELLEN_VERWEIGERT =
    "Konnte Datei nicht erstellen: " + std::string(std::strerror(EACCES)) + "\n";

struct Kindbericht
{
    // True when the child could not give up root. meldung then holds the reason for skipping, not
    // a failed check, so test this flag before meldung.
    bool uebersprungen = false;
    std::string meldung; // what went wrong; empty when every check held
};

// Runs pruefung in a child process (im_kind). With ohne_rechte the child first becomes the user
// "nobody" when the tests run as root: root writes through any permission bits, so only an
// ordinary user shows that they are kept.
Kindbericht im_kind(const std::function<std::string()>& pruefung, bool ohne_rechte)
{
    // Only a single string comes back from the child, so a skip travels as this prefix in front of
    // the reason. No check's message may begin with the same words, or it would count as a skip.
    const std::string uebersprungen = "uebersprungen: ";
    // The leading :: picks the global helper; without it the name would find this very function.
    // Whatever the lambda changes in captured objects stays in the child, and the returned string
    // is what reaches the parent.
    std::string meldung = ::im_kind(
        [&]
        {
            // The order matters: groups first, then the group id, the user id last, because after
            // setuid the process no longer has the right to change its groups. The || stops at the
            // first call that fails.
            if (ohne_rechte && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
            {
                return uebersprungen + "cannot become nobody: " + std::strerror(errno);
            }
            return pruefung();
        });
    if (meldung.starts_with(uebersprungen))
    {
        // The prefix is cut off again, so the caller prints just the reason.
        return {true, meldung.substr(uebersprungen.size())};
    }
    return {false, meldung};
}

// Collects failed checks inside a child process, where gtest's assertions do not reach.
struct Pruefliste
{
    std::string fehler;
    // Adds a line per failed check and carries on, so one run of the child reports several
    // failures at once. An empty fehler at the end means success.
    void erwarte(bool bedingung, const std::string& was)
    {
        if (!bedingung)
        {
            fehler += was + "\n";
        }
    }
};

mode_t rechte(const std::string& pfad)
{
    // Zeroed at the start, so a path that cannot be examined gives 0, which matches none of the
    // rights expected in these tests.
    struct stat st
    {
    };
    ::stat(pfad.c_str(), &st);
    // The mask keeps the nine permission bits plus setuid, setgid and sticky, and drops the file
    // type that st_mode also carries.
    return st.st_mode & 07777;
}

// Gives each test its own folder and a 2x3 game with a 5 in it, so a saved file differs from that
// of an empty board. The folder listings in the tests count on it being empty at the start.
class DateiSchreiben : public testing::Test
{
  protected:
    DateiSchreiben()
    {
        spiel.neues_spiel(SpielTyp::Typ2x3);
        spiel.setze_wert(1, 2, 5);
    }

    // The expected content is rendered from the game at the moment of the call. These tests
    // therefore check that the text arrives on disk whole; its exact form is not their subject.
    std::string text() const { return spielstand_text(spiel.spielstand()); }

    TempOrdner ordner;
    SudokuSpielModelview spiel = SudokuSpielModelview::neu();
};

TEST_F(DateiSchreiben, NeueDateiBekommtRechteWieJedeNeueDatei)
{
    // With this mask a new file asked for with 0666 ends up as 0640: the group loses writing,
    // others lose everything. The mask belongs to the whole process, so it is put back before the
    // first check can fail.
    const mode_t vorher = ::umask(027);
    const Ergebnis<std::string> ergebnis = spiel.speichern(ordner / "neu.pzlx");
    ::umask(vorher);

    EXPECT_TRUE(ergebnis.erfolg());
    EXPECT_EQ(ergebnis.text(), "gespeicher");
    EXPECT_EQ(datei_lesen(ordner / "neu.pzlx"), text());
    EXPECT_EQ(rechte(ordner / "neu.pzlx"), 0640u);
    // Comparing the full listing also shows that no temporary file stays behind.
    EXPECT_EQ(eintraege(ordner.pfad()), std::set<std::string>{"neu.pzlx"});
}

TEST_F(DateiSchreiben, ErsetztLaengereDateiGanzUndBehaeltIhreRechte)
{
    const std::string pfad = ordner / "alt.pzlx";
    // Far longer than the text of a 2x3 board, so an overwrite that did not cut the file would
    // leave a tail of x behind.
    datei_anlegen(pfad, std::string(5000, 'x'));
    ::chmod(pfad.c_str(), 0604);

    const Ergebnis<std::string> ergebnis = spiel.speichern(pfad);

    EXPECT_TRUE(ergebnis.erfolg()) << ergebnis.text();
    EXPECT_EQ(datei_lesen(pfad), text());
    // 0604 is a deliberately odd choice: the common umask 022 would give a new file 0644, so this
    // value has to come from the old file.
    EXPECT_EQ(rechte(pfad), 0604u);
    EXPECT_EQ(eintraege(ordner.pfad()), std::set<std::string>{"alt.pzlx"});
}

TEST_F(DateiSchreiben, ErstellenScheitertMitSystemtextUndZeileAufStderr)
{
    // The four entries made here cause the failures below: a plain file used as a folder, a folder
    // used as the target, and two links that point at each other.
    datei_anlegen(ordner / "datei", "");
    std::filesystem::create_directory(ordner / "ordner.pzlx");
    std::filesystem::create_symlink("schleife-b", ordner / "schleife-a");
    std::filesystem::create_symlink("schleife-a", ordner / "schleife-b");
    const struct
    {
        std::string name;
        std::string pfad;
        // The errno whose text is expected, both as the result and on stderr. A path ending in a
        // slash expects EISDIR even though the folder it names does not exist.
        int nummer;
    } faelle[] = {
        {"OrdnerFehlt", ordner / "fehlt/spiel.pzlx", ENOENT},
        {"OrdnerIstDatei", ordner / "datei/spiel.pzlx", ENOTDIR},
        {"ZielIstOrdner", ordner / "ordner.pzlx", EISDIR},
        {"PfadEndetMitSchraegstrich", ordner / "fehlt/", EISDIR},
        {"VerweisSchleife", ordner / "schleife-a", ELOOP},
        {"LeererPfad", "", ENOENT},
    };
    const auto vorher = eintraege(ordner.pfad());
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        // Capturing starts anew for each case and must be ended before the next begins; GoogleTest
        // allows one capture of stderr at a time.
        testing::internal::CaptureStderr();
        const Ergebnis<std::string> ergebnis = spiel.speichern(fall.pfad);
        const std::string fehlerausgabe = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(ergebnis.erfolg());
        // The caller gets the bare system text, while the line on stderr carries the prefix and
        // the newline as well.
        EXPECT_EQ(ergebnis.text(), std::strerror(fall.nummer));
        EXPECT_EQ(fehlerausgabe,
                  "Konnte Datei nicht erstellen: " + std::string(std::strerror(fall.nummer)) + "\n");
        EXPECT_EQ(eintraege(ordner.pfad()), vorher);
    }
}

TEST_F(DateiSchreiben, NurLesbarerOrdnerNimmtNichtsAuf)
{
    const std::string gesperrt = ordner / "gesperrt";
    std::filesystem::create_directory(gesperrt);
    datei_anlegen(gesperrt + "/alt.pzlx", "alter Stand");
    // The file itself may be written; only the folder is closed.
    ::chmod((gesperrt + "/alt.pzlx").c_str(), 0666);
    ::chmod(gesperrt.c_str(), 0555);

    // The saves run without root's rights, because root could create files in the folder despite
    // its 0555.
    const auto bericht = im_kind(
        [&]
        {
            Pruefliste pruefe;
            testing::internal::CaptureStderr();
            const Ergebnis<std::string> neu = spiel.speichern(gesperrt + "/neu.pzlx");
            // The old file could only be overwritten in place, which a failure would leave cut
            // short; it is refused instead.
            const Ergebnis<std::string> alt = spiel.speichern(gesperrt + "/alt.pzlx");
            const std::string fehlerausgabe = testing::internal::GetCapturedStderr();
            pruefe.erwarte(!neu.erfolg() && neu.text() == std::strerror(EACCES), "new file: " + neu.text());
            pruefe.erwarte(!alt.erfolg() && alt.text() == std::strerror(EACCES),
                           "existing file: " + alt.text());
            // Two refused saves must give exactly two lines, one for each, and nothing else.
            pruefe.erwarte(fehlerausgabe == ERSTELLEN_VERWEIGERT + ERSTELLEN_VERWEIGERT,
                           "stderr: " + fehlerausgabe);
            return pruefe.fehler;
        },
        /*ohne_rechte=*/true);

    if (bericht.uebersprungen)
    {
        // Leaves the test here, so the checks on disk do not run after a child that never tried to
        // save.
        GTEST_SKIP() << bericht.meldung;
    }
    EXPECT_EQ(bericht.meldung, "");
    // Checked in the parent after the child has ended, so it sees what really remained on disk.
    EXPECT_EQ(datei_lesen(gesperrt + "/alt.pzlx"), "alter Stand");
    EXPECT_EQ(eintraege(gesperrt), std::set<std::string>{"alt.pzlx"});
}

TEST_F(DateiSchreiben, NurLesbareDateiBleibtWieSieWar)
{
    const std::string eigen = ordner / "eigen";
    std::filesystem::create_directory(eigen);
    // As an ordinary user the test already owns the folder, and the child keeps that user, so
    // nothing has to be handed over.
    if (::geteuid() == 0)
    {
        // The folder belongs to the child's user, so only the file's own bits can refuse.
        ASSERT_EQ(::chown(eigen.c_str(), NOBODY, NOBODY), 0) << std::strerror(errno);
    }

    const auto bericht = im_kind(
        [&]
        {
            Pruefliste pruefe;
            const std::string pfad = eigen + "/spiel.pzlx";
            // Created inside the child so that the file belongs to the user who then tries to
            // save. The rights are narrowed afterwards, since 0444 would also stop the first
            // write.
            datei_anlegen(pfad, "alter Stand");
            ::chmod(pfad.c_str(), 0444);
            testing::internal::CaptureStderr();
            const Ergebnis<std::string> ergebnis = spiel.speichern(pfad);
            const std::string fehlerausgabe = testing::internal::GetCapturedStderr();
            // Replacing a file by renaming needs rights on the folder alone, and those are given
            // here. A refusal therefore shows that the file's own bits are respected.
            pruefe.erwarte(!ergebnis.erfolg() && ergebnis.text() == std::strerror(EACCES),
                           "result: " + ergebnis.text());
            pruefe.erwarte(fehlerausgabe == ERSTELLEN_VERWEIGERT, "stderr: " + fehlerausgabe);
            return pruefe.fehler;
        },
        /*ohne_rechte=*/true);

    if (bericht.uebersprungen)
    {
        GTEST_SKIP() << bericht.meldung;
    }
    EXPECT_EQ(bericht.meldung, "");
    EXPECT_EQ(datei_lesen(eigen + "/spiel.pzlx"), "alter Stand");
    EXPECT_EQ(rechte(eigen + "/spiel.pzlx"), 0444u);
    EXPECT_EQ(eintraege(eigen), std::set<std::string>{"spiel.pzlx"});
}

TEST_F(DateiSchreiben, SchreibfehlerMittendrinLaesstAlteDateiStehen)
{
    const std::string pfad = ordner / "spiel.pzlx";
    // The small game is saved before any limit is set, so a complete old file exists that the
    // failure could damage.
    ASSERT_TRUE(spiel.speichern(pfad).erfolg());
    const std::string alt = datei_lesen(pfad);
    auto grosses_spiel = SudokuSpielModelview::neu();
    grosses_spiel.neues_spiel(SpielTyp::Typ5x9);
    const std::size_t grenze = 100; // bytes a process may write into one file
    // Guards the test itself: a text that fitted into the limit would be saved without trouble and
    // prove nothing.
    ASSERT_GT(spielstand_text(grosses_spiel.spielstand()).size(), grenze);

    const auto bericht = im_kind(
        [&]
        {
            // Past the limit a write fails with EFBIG instead of killing the process.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit are the same. Set inside the child, the limit ends with it and
            // does not hinder the parent's later tests.
            const rlimit limit{grenze, grenze};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            {
                return std::string("setrlimit failed");
            }
            Pruefliste pruefe;
            const Ergebnis<std::string> ergebnis = grosses_spiel.speichern(pfad);
            pruefe.erwarte(!ergebnis.erfolg() && ergebnis.text() == std::strerror(EFBIG),
                           "result: " + ergebnis.text());
            return pruefe.fehler;
        },
        /*ohne_rechte=*/false);

    // No skip to handle here: with ohne_rechte false, im_kind never tries to change the user.
    EXPECT_EQ(bericht.meldung, "");
    EXPECT_EQ(datei_lesen(pfad), alt);
    // The partly written new text must be gone too, not just kept out of the old file.
    EXPECT_EQ(eintraege(ordner.pfad()), std::set<std::string>{"spiel.pzlx"});
}

TEST_F(DateiSchreiben, SymbolischerVerweisBleibtUndSeinZielWirdErsetzt)
{
    std::filesystem::create_directory(ordner / "echt");
    std::filesystem::create_directory(ordner / "verweise");
    const std::string echt = ordner / "echt/spiel.pzlx";
    datei_anlegen(echt, std::string(3000, 'x'));
    ::chmod(echt.c_str(), 0640);
    // A chain of two links, both relative to their own folder.
    std::filesystem::create_symlink("../echt/spiel.pzlx", ordner / "verweise/zweiter");
    // The path is followed from erster.pzlx to verweise/zweiter and from there to
    // ../echt/spiel.pzlx, seen from verweise. Resolving either link against the current directory
    // would miss the file.
    std::filesystem::create_symlink("zweiter", ordner / "verweise/erster.pzlx");

    const Ergebnis<std::string> ergebnis = spiel.speichern(ordner / "verweise/erster.pzlx");

    EXPECT_TRUE(ergebnis.erfolg()) << ergebnis.text();
    EXPECT_EQ(datei_lesen(echt), text());
    EXPECT_EQ(rechte(echt), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(ordner / "verweise/erster.pzlx"));
    // Being a link is not enough; both must still hold their original relative target.
    EXPECT_EQ(std::filesystem::read_symlink(ordner / "verweise/erster.pzlx"), "zweiter");
    EXPECT_EQ(std::filesystem::read_symlink(ordner / "verweise/zweiter"), "../echt/spiel.pzlx");
    EXPECT_EQ(eintraege(ordner / "echt"), std::set<std::string>{"spiel.pzlx"});
    EXPECT_EQ(eintraege(ordner / "verweise"), (std::set<std::string>{"erster.pzlx", "zweiter"}));
}

TEST_F(DateiSchreiben, VerweisAufFehlendeDateiLegtSieAn)
{
    std::filesystem::create_directory(ordner / "ziel");
    // The link exists but its target does not yet, so the save has to create the file in ziel and
    // not put one in place of the link.
    std::filesystem::create_symlink(ordner.pfad() / "ziel/neu.pzlx", ordner / "verweis.pzlx");

    const Ergebnis<std::string> ergebnis = spiel.speichern(ordner / "verweis.pzlx");

    EXPECT_TRUE(ergebnis.erfolg()) << ergebnis.text();
    EXPECT_EQ(datei_lesen(ordner / "ziel/neu.pzlx"), text());
    EXPECT_TRUE(std::filesystem::is_symlink(ordner / "verweis.pzlx"));
    EXPECT_EQ(eintraege(ordner / "ziel"), std::set<std::string>{"neu.pzlx"});
}

TEST_F(DateiSchreiben, FifoWirdAnOrtBeschriebenUndBleibtFifo)
{
    const std::string pfad = ordner / "rohr.pzlx";
    ASSERT_EQ(::mkfifo(pfad.c_str(), 0600), 0);
    // A reader must be there, or opening the FIFO for writing would wait for one.
    const int leser = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leser, 0);

    // Nobody reads while this call writes, so the text has to fit into the pipe's buffer. For a
    // 2x3 board that is only a few hundred bytes.
    const Ergebnis<std::string> ergebnis = spiel.speichern(pfad);

    // Ten bytes more than expected, so surplus output would show up in the comparison and not be
    // cut off unseen.
    std::string angekommen(text().size() + 10, '\0');
    const ssize_t gelesen = ::read(leser, angekommen.data(), angekommen.size());
    ::close(leser);
    EXPECT_TRUE(ergebnis.erfolg()) << ergebnis.text();
    // Has to stop the test here: a -1 from read, cast to an unsigned size, would ask resize for an
    // enormous string.
    ASSERT_GE(gelesen, 0);
    angekommen.resize(static_cast<std::size_t>(gelesen));
    EXPECT_EQ(angekommen, text());
    EXPECT_TRUE(std::filesystem::is_fifo(pfad));
    EXPECT_EQ(eintraege(ordner.pfad()), std::set<std::string>{"rohr.pzlx"});
}

// ---- the write loop ------------------------------------------------------------------------

std::string angenommen;
int aufrufe = 0;

// Accepts one byte per call however much is offered, so "abcdef" takes six calls, each starting
// one byte further on.
ssize_t je_ein_byte(int, const void* daten, std::size_t)
{
    ++aufrufe;
    angenommen += *static_cast<const char*>(daten);
    return 1;
}

// The first two calls fail with EINTR and take nothing; the third takes the whole rest. The loop
// must offer the same bytes again, which makes three calls.
ssize_t erst_unterbrochen(int, const void* daten, std::size_t laenge)
{
    if (++aufrufe <= 2)
    {
        errno = EINTR;
        return -1;
    }
    angenommen.append(static_cast<const char*>(daten), laenge);
    return static_cast<ssize_t>(laenge);
}

// Takes three bytes at first, "abc" of "abcdef", then reports 0 without an error. The loop must
// treat that 0 as failure on the second call and not try again.
ssize_t nimmt_nach_drei_nichts(int, const void* daten, std::size_t laenge)
{
    if (++aufrufe > 1)
    {
        return aufrufe > 100 ? -1 : 0; // a loop that ignored 0 would end here at the latest
    }
    const std::size_t teil = std::min<std::size_t>(laenge, 3);
    angenommen.append(static_cast<const char*>(daten), teil);
    return static_cast<ssize_t>(teil);
}

// A real error, unlike EINTR, must not be retried: one call, and the text of ENOSPC as the
// message.
ssize_t platte_voll(int, const void*, std::size_t)
{
    ++aufrufe;
    errno = ENOSPC;
    return -1;
}

TEST(GanzSchreiben, WiederholtBisAllesGeschriebenIst)
{
    const struct
    {
        std::string name;
        SchreibFunktion schreiben;
        std::string fehler; // the failure's message; empty for success
        std::string erwartet_angenommen;
        int erwartet_aufrufe;
    } faelle[] = {
        {"StueckWeise", je_ein_byte, "", "abcdef", 6},
        {"UnterbrochenUndWiederholt", erst_unterbrochen, "", "abcdef", 3},
        {"NimmtNichts", nimmt_nach_drei_nichts, "failed to write whole buffer", "abc", 2},
        {"Systemfehler", platte_voll, std::strerror(ENOSPC), "", 1},
    };
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        angenommen.clear();
        aufrufe = 0;

        // The descriptor 3 is a mere number here, since the four functions ignore that argument.
        const Ergebnis<> ergebnis = ganz_schreiben(3, "abcdef", fall.schreiben);

        // Success is turned into an empty string, so a single column of the table covers both
        // outcomes.
        EXPECT_EQ(ergebnis ? std::string() : ergebnis.meldung(), fall.fehler);
        EXPECT_EQ(angenommen, fall.erwartet_angenommen);
        EXPECT_EQ(aufrufe, fall.erwartet_aufrufe);
    }
}

} // namespace
