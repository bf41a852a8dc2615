// The file commands behind the menu "Datei", with scripted dialogs: where the dialogs start, the
// forced extension, saving and opening a game, the question before a file is replaced, names that
// are no UTF-8, files that are refused.
#include "kopflos.h"

#include "modelview/spielstand.h"
#include "view/dateibefehle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

// Runs the file commands against a scripted platform. A test queues the dialogs' answers and sets
// the reply to the yes/no question, then calls the command directly or through the menu, and
// afterwards looks at the recorded dialogs, questions and messages, the files on disk and the
// board. The answers must be in place before the command runs, since it asks for them while it
// works. Each test gets a fresh program and its own empty folder, removed at the end; the rules
// for the extension and for UTF-8 are tested without either.
class Dateibefehle : public ::testing::Test
{
  protected:
    Dateibefehle()
    {
        ordner = fs::temp_directory_path() /
                 ("sudoku-dateibefehle-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left a folder of the same name; its files would change
        // which questions are asked. A missing folder is no error here.
        fs::remove_all(ordner);
        fs::create_directories(ordner);
        k.frame();
    }
    ~Dateibefehle() override { fs::remove_all(ordner); }

    static void schreiben(const fs::path& pfad, const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before a command reads it. Binary mode keeps every byte as given, also those that are no
        // UTF-8.
        std::ofstream(pfad, std::ios::binary) << text;
    }
    static std::string lesen(const fs::path& pfad)
    {
        // A file that cannot be opened gives an empty string, so a missing file shows up as a
        // failed comparison with the expected text.
        std::ifstream datei(pfad, std::ios::binary);
        std::ostringstream inhalt;
        inhalt << datei.rdbuf();
        return inhalt.str();
    }
    // The board's values row by row, to compare games.
    std::vector<std::uint32_t> brett()
    {
        // The value at (r, c) lands at r * spalten + c. The list does not tell the board's shape,
        // which is why the tests check the game type as well.
        std::vector<std::uint32_t> werte;
        auto& spiel = k.view->spiel_modelview;
        for (std::uint32_t r = 0; r < spiel.zeilen(); ++r)
        {
            for (std::uint32_t c = 0; c < spiel.spalten(); ++c)
            {
                werte.push_back(spiel.wert(r, c));
            }
        }
        return werte;
    }

    Kopflos k;
    fs::path ordner;
};

} // namespace

TEST_F(Dateibefehle, AbbrechenAendertNichts)
{
    // A value on the board makes an unwanted reset or load visible.
    k.view->spiel_modelview.setze_wert(0, 0, 1);
    // An empty optional stands for a dialog the player cancelled.
    k.plattform.oeffnen_antworten.push_back(std::nullopt);
    k.plattform.speichern_antworten.push_back(std::nullopt);
    datei_oeffnen(*k.view);
    speichern_unter(*k.view);
    EXPECT_EQ(k.plattform.dialoge.size(), 2u);
    // Only a chosen file sets the folder, not the mere opening of a dialog.
    EXPECT_FALSE(k.view->letzter_ordner);
    EXPECT_EQ(k.view->spiel_modelview.wert(0, 0), 1u);
}

TEST_F(Dateibefehle, DialogeStartenImPunktDannImOrdnerDerLetztenDatei)
{
    const fs::path kaputt = ordner / "kaputt.pzlx";
    schreiben(kaputt, "{ kein json");
    k.plattform.oeffnen_antworten.push_back(kaputt);
    // The save dialog is cancelled at once; it is opened only to see where it starts.
    k.plattform.speichern_antworten.push_back(std::nullopt);
    ASSERT_TRUE(k.menue("Datei", "Datei öffnen…"));
    ASSERT_TRUE(k.menue("Datei", "Speichern unter…"));
    ASSERT_EQ(k.plattform.dialoge.size(), 2u);
    EXPECT_EQ(k.plattform.dialoge[0].start_ordner, fs::path("."));
    // The file failed to load; its folder is remembered all the same.
    EXPECT_EQ(k.plattform.dialoge[1].start_ordner, ordner);
    const auto& filter = k.plattform.dialoge[0].filter;
    ASSERT_EQ(filter.size(), 2u);
    EXPECT_EQ(filter[0].name, "Sudoku-Dateien");
    EXPECT_EQ(filter[0].muster, std::vector<std::string>{"*.pzlx"});
    EXPECT_EQ(filter[1].name, "Alle Dateien");
    EXPECT_EQ(filter[1].muster, std::vector<std::string>{"*"});
}

TEST(Endung, WirdPzlx)
{
    // Only the last extension is replaced, so "a.b.c" keeps its ".b". A leading dot starts a name,
    // not an extension, and dots in folder names do not count.
    const std::pair<const char*, const char*> faelle[] = {
        {"spiel", "spiel.pzlx"},      {"spiel.txt", "spiel.pzlx"}, {"a.b.c", "a.b.pzlx"},
        {"spiel.pzlx", "spiel.pzlx"}, {".spiel", ".spiel.pzlx"},   {"/tmp/x.y/spiel", "/tmp/x.y/spiel.pzlx"},
    };
    for (const auto& [gewaehlt, erwartet] : faelle)
    {
        EXPECT_EQ(mit_endung_pzlx(gewaehlt), fs::path(erwartet)) << gewaehlt;
    }
}

TEST_F(Dateibefehle, SpeichernUndOeffnenBringenDasSpielZurueck)
{
    k.view->spiel_modelview.setze_wert(0, 0, 5);
    k.view->spiel_modelview.setze_wert(8, 8, 3);
    k.plattform.speichern_antworten.push_back(ordner / "spiel.txt");
    speichern_unter(*k.view);
    ASSERT_TRUE(fs::exists(ordner / "spiel.pzlx"));
    EXPECT_FALSE(fs::exists(ordner / "spiel.txt"));
    EXPECT_EQ(k.view->letzter_ordner, ordner);
    const auto vorher = brett();

    // A new game of another type discards the board, so the type and the values checked below can
    // only come from the file.
    k.view->spiel_modelview.neues_spiel(SpielTyp::Typ2x2);
    k.plattform.oeffnen_antworten.push_back(ordner / "spiel.pzlx");
    datei_oeffnen(*k.view);
    EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ3x3);
    EXPECT_EQ(brett(), vorher);
}

// Before anything is replaced the program asks once, about the file that gets the game (the
// name with ".pzlx"); the dialog itself asks nothing. "Nein", a folder or any other thing that
// is no file brings the save dialog back in the same folder with the name the player chose.
TEST_F(Dateibefehle, EineFrageZurDateiDieErsetztWird)
{
    const std::string frage_spiel = "Die Datei „spiel.pzlx“ ist bereits vorhanden. Soll sie ersetzt werden?";
    const std::string ordner_meldung = "„spiel.pzlx“ ist ein Ordner und kann nicht ersetzt werden.";
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> vorbereiten; // given the folder
        const char* gewaehlt;
        // The reply given if a question is asked. It is also true in the cases that expect only a
        // message: being ready to say yes must not get a folder or a pipe replaced.
        bool ja;
        // The exact texts in order; an empty list means that nothing may be asked.
        std::vector<std::string> fragen;
        std::vector<std::string> meldungen;
        bool geschrieben; // spiel.pzlx holds the game afterwards
    } faelle[] = {
        {"AndereEndungOhneZiel",
         [](const fs::path& o) { schreiben(o / "spiel.txt", "txt"); },
         "spiel.txt",
         true,
         {},
         {},
         true},
        {"AndereEndungZielVorhandenJa",
         [](const fs::path& o) { schreiben(o / "spiel.pzlx", "alt"); },
         "spiel.txt",
         true,
         {frage_spiel},
         {},
         true},
        {"GleicherNameVorhandenJa",
         [](const fs::path& o) { schreiben(o / "spiel.pzlx", "alt"); },
         "spiel.pzlx",
         true,
         {frage_spiel},
         {},
         true},
        {"ZielVorhandenNein",
         [](const fs::path& o) { schreiben(o / "spiel.pzlx", "alt"); },
         "spiel.txt",
         false,
         {frage_spiel},
         {},
         false},
        {"VerweisAufDateiJa",
         [](const fs::path& o)
         {
             schreiben(o / "echt.pzlx", "alt");
             // The target is relative to the link's own folder. The game is later read through the
             // link, so the test does not tell whether the link was followed or replaced.
             fs::create_symlink("echt.pzlx", o / "spiel.pzlx");
         },
         "spiel.txt",
         true,
         {frage_spiel},
         {},
         true},
        {"ZielIstOrdner",
         [](const fs::path& o) { fs::create_directory(o / "spiel.pzlx"); },
         "spiel.txt",
         true,
         {},
         {ordner_meldung},
         false},
        {"VerweisAufOrdner",
         [](const fs::path& o)
         {
             fs::create_directory(o / "echt");
             // Seen through the link this is a folder, so it must be refused with the same message
             // as a real one.
             fs::create_directory_symlink("echt", o / "spiel.pzlx");
         },
         "spiel.pzlx",
         true,
         {},
         {ordner_meldung},
         false},
        {"ZielIstFifo",
         [](const fs::path& o) { ASSERT_EQ(::mkfifo((o / "spiel.pzlx").c_str(), 0600), 0); },
         "spiel.txt",
         true,
         {},
         {"„spiel.pzlx“ ist keine gewöhnliche Datei und kann nicht ersetzt werden."},
         false},
        {"VerweisInsLeere",
         [](const fs::path& o) { fs::create_symlink("fehlt/nirgends", o / "spiel.pzlx"); },
         "spiel.txt",
         true,
         {},
         {"„spiel.pzlx“ ist keine gewöhnliche Datei und kann nicht ersetzt werden."},
         false},
    };
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.name);
        const fs::path hier = ordner / fall.name;
        // Each case works in its own folder, so links, pipes and files of one case cannot disturb
        // the next. The case names must therefore be unique and usable as folder names.
        fs::create_directory(hier);
        fall.vorbereiten(hier);
        const fs::path ziel = hier / "spiel.pzlx";
        // The program lives through all cases. A new platform drops the dialogs, questions and
        // answers of the case before, so dialoge[0] is this case's first dialog.
        k.plattform = FakePlattform{};
        k.plattform.ja_antwort = fall.ja;
        k.plattform.speichern_antworten = {hier / fall.gewaehlt, std::nullopt}; // cancelled when back

        speichern_unter(*k.view);

        EXPECT_EQ(k.plattform.fragen, fall.fragen);
        EXPECT_EQ(k.plattform.meldungen, fall.meldungen);
        // The expected text comes from the running game, so the file must match it byte for byte.
        const std::string spiel = spielstand_text(k.view->spiel_modelview.spielstand());
        if (fall.geschrieben)
        {
            EXPECT_EQ(k.plattform.dialoge.size(), 1u);
            EXPECT_EQ(lesen(ziel), spiel);
        }
        else
        {
            // Back in the same folder with the same name; cancelled there, nothing is written.
            ASSERT_EQ(k.plattform.dialoge.size(), 2u);
            EXPECT_EQ(k.plattform.dialoge[1].start_ordner, hier);
            // The name as chosen, "spiel.txt" for instance, not the "spiel.pzlx" made from it.
            EXPECT_EQ(k.plattform.dialoge[1].vorgeschlagener_name, fs::path(fall.gewaehlt));
            // Holds only for "ZielVorhandenNein". Folders, the pipe and the link to nowhere are
            // left out; reading the pipe would block, as nobody writes to it.
            if (fs::is_regular_file(ziel))
            {
                EXPECT_EQ(lesen(ziel), "alt");
            }
        }
        EXPECT_TRUE(k.plattform.dialoge[0].vorgeschlagener_name.empty());
        // The file the player picked must stay as it was when the game goes to "spiel.pzlx". In a
        // case that did not create it, a "spiel.txt" written by mistake would hold the game and
        // fail here too.
        if (fs::exists(hier / "spiel.txt"))
        {
            EXPECT_EQ(lesen(hier / "spiel.txt"), "txt");
        }
    }
}

// After "Nein" the dialog that comes back saves under the new name it is given.
TEST_F(Dateibefehle, NachNeinWirdDerNeueNameGespeichert)
{
    schreiben(ordner / "spiel.pzlx", "alt");
    k.plattform.ja_antwort = false;
    // The first answer meets the existing file and is turned down, the second is used by the
    // dialog that comes back.
    k.plattform.speichern_antworten = {ordner / "spiel.pzlx", ordner / "neu"};
    speichern_unter(*k.view);
    // "neu.pzlx" does not exist yet, so the second name raises no question.
    EXPECT_EQ(k.plattform.fragen.size(), 1u);
    EXPECT_EQ(k.plattform.dialoge.size(), 2u);
    EXPECT_EQ(lesen(ordner / "spiel.pzlx"), "alt");
    EXPECT_EQ(lesen(ordner / "neu.pzlx"), spielstand_text(k.view->spiel_modelview.spielstand()));
}

// A name that is no UTF-8 (a Latin-1 "ä" from an old disk) is the file written, new or existing.
TEST_F(Dateibefehle, SpeichertUnterGenauDemGewaehltenNamen)
{
    const fs::path latin1 = ordner / "spiel\xE4.pzlx";
    // The name that would appear if the path were turned into displayable text and back before
    // writing.
    const fs::path ersatz = ordner / "spiel\xEF\xBF\xBD.pzlx";
    for (const bool vorhanden : {false, true})
    {
        SCOPED_TRACE(vorhanden ? "existing file" : "new file");
        // The first round leaves its file behind; removing it lets the second round start from the
        // old content alone.
        fs::remove(latin1);
        if (vorhanden)
        {
            schreiben(latin1, "alt");
        }
        k.plattform.ja_antwort = true;
        k.plattform.speichern_antworten.push_back(latin1);
        speichern_unter(*k.view);
        EXPECT_FALSE(fs::exists(ersatz));
        EXPECT_EQ(lesen(latin1), spielstand_text(k.view->spiel_modelview.spielstand()));
        // Exactly one entry may be in the folder, so a file under any other converted name is
        // noticed as well.
        std::vector<fs::path> dateien(fs::directory_iterator(ordner), fs::directory_iterator{});
        EXPECT_EQ(dateien, std::vector<fs::path>{latin1});
    }
    // Only the question shows the name as text, with U+FFFD for the byte it cannot show.
    ASSERT_EQ(k.plattform.fragen.size(), 1u);
    EXPECT_EQ(k.plattform.fragen[0],
              "Die Datei „spiel\xEF\xBF\xBD.pzlx“ ist bereits vorhanden. Soll sie ersetzt werden?");
}

TEST_F(Dateibefehle, UnlesbareOderAbgelehnteDateiLaesstSpielUnveraendert)
{
    k.view->spiel_modelview.setze_wert(3, 3, 4);
    const auto vorher = brett();
    const fs::path kein_utf8 = ordner / "latin1.pzlx";
    // Valid JSON but for the one byte in "x". It names type 2x2 while the game is 3x3, so taking
    // over even the type would be noticed.
    schreiben(kein_utf8, "{\"version\": \"1.0.0\", \"spiel_type\": \"2x2\", \"x\": \"\xE4\"}");
    const fs::path falscher_typ = ordner / "typ.pzlx";
    schreiben(falscher_typ, R"({"version": "1.0.0", "spiel_type": "9x9", "spiel_feld": []})");
    // Besides the two bad files, a path that does not exist and a folder instead of a file.
    for (const fs::path& pfad : {kein_utf8, falscher_typ, ordner / "fehlt.pzlx", ordner})
    {
        k.plattform.oeffnen_antworten.push_back(pfad);
        datei_oeffnen(*k.view);
        EXPECT_EQ(k.view->spiel_modelview.spiel_typ(), SpielTyp::Typ3x3) << pfad;
        EXPECT_EQ(brett(), vorher) << pfad;
    }
}

TEST(Utf8, PrueftStreng)
{
    // The refused sequences by number: C0 AF spells 2F in two bytes where one is enough, ED A0 80
    // gives U+D800, F4 90 80 80 gives U+110000, and E2 announces three bytes but only two are
    // there. Empty text is valid.
    const std::pair<std::string, bool> faelle[] = {
        {"", true},
        {"Lösen … ✖", true},
        {"\xF0\x9F\x99\x82", true},  // U+1F642
        {"\xE4", false},             // Latin-1 ä
        {"\xC0\xAF", false},         // overlong '/'
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE2\x80", false},         // cut short
    };
    for (const auto& [text, gueltig] : faelle)
    {
        EXPECT_EQ(ist_utf8(text), gueltig) << text;
    }
}
