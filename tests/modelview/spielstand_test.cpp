// The save file's text: the exact form speichern writes, round trips on every type, and what
// laden accepts and refuses, with the game left as it was after every refusal.
#include "modelview/spielstand.h"
#include "modelview/sudokuspiel_modelview.h"
#include "temp_ordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Feld = std::vector<std::vector<std::uint32_t>>;

// Has two uses: the start of the messages for malformed text, and, as the whole meldung of a
// Ladefall, the sign that just this start is to be compared.
const std::string UNGUELTIGE_DATEI = "Ungültige Datei: ";

// Builds the compact form without spaces, so {{1,2},{3}} becomes [[1,2],[3]] and an empty board
// []. Rows may differ in length, which the cases with a wrong board shape need.
std::string feld_json(const Feld& feld)
{
    std::string text = "[";
    for (std::size_t z = 0; z < feld.size(); ++z)
    {
        // The comma goes before a row and is left out for the first, so none trails at the end.
        text += z > 0 ? ",[" : "[";
        for (std::size_t s = 0; s < feld[z].size(); ++s)
        {
            text += (s > 0 ? "," : "") + std::to_string(feld[z][s]);
        }
        text += "]";
    }
    return text + "]";
}

// Every value from 0 to n somewhere on the board.
Feld feld_mit_mustern(std::size_t zeilen, std::size_t spalten, std::uint32_t n)
{
    Feld feld(zeilen, std::vector<std::uint32_t>(spalten));
    for (std::size_t z = 0; z < zeilen; ++z)
    {
        for (std::size_t s = 0; s < spalten; ++s)
        {
            // Neighbouring cells differ, so swapped rows or columns would be noticed. With n = 6,
            // row 1 and column 2 give (5 + 6) % 7 = 4. The result is no solved sudoku, and symbols
            // may repeat within a row.
            feld[z][s] = static_cast<std::uint32_t>((z * 5 + s * 3) % (n + 1));
        }
    }
    return feld;
}

// The three parts are pasted in as they are, without escaping or checking. That lets the cases
// below put broken boards, bad escapes and control characters into an otherwise good record.
std::string stand_json(const std::string& typ, const std::string& feld, const std::string& version = "1.0.0")
{
    return R"({"version":")" + version + R"(","spiel_type":")" + typ + R"(","spiel_feld":)" + feld + "}";
}

// Everything a player could see of a game: its type, every value and every candidate.
struct Anblick
{
    SpielTyp typ{};
    Feld werte;
    // One flat list: 32 entries per cell, cells in row order.
    std::vector<std::uint32_t> kandidaten;

    // Compares all three members, so a game whose values are equal but whose candidates differ
    // counts as changed.
    friend bool operator==(const Anblick&, const Anblick&) = default;
};

// Reads the game through its public queries alone, so the copy holds nothing that refers back to
// it and can be compared after later changes.
Anblick ansehen(const SudokuSpielModelview& spiel)
{
    Anblick anblick{spiel.spiel_typ(), {}, {}};
    for (std::size_t z = 0; z < spiel.zeilen(); ++z)
    {
        anblick.werte.emplace_back();
        for (std::size_t s = 0; s < spiel.spalten(); ++s)
        {
            anblick.werte.back().push_back(spiel.wert(z, s));
            // The same 32 indices are asked on each type; the bound does not follow the size of
            // the board.
            for (std::uint32_t k = 0; k < 32; ++k)
            {
                anblick.kandidaten.push_back(spiel.kandidat(z, s, k));
            }
        }
    }
    return anblick;
}

// Expects a board that fits the game's current type. Zeros are set as well, so the game ends up
// exactly like feld whatever it held before in those cells.
void spiel_fuellen(SudokuSpielModelview& spiel, const Feld& feld)
{
    for (std::size_t z = 0; z < feld.size(); ++z)
    {
        for (std::size_t s = 0; s < feld[z].size(); ++s)
        {
            spiel.setze_wert(z, s, feld[z][s]);
        }
    }
}

// The lines of an empty saved board, built from the written form's rules: key lines indented
// by two, one line per bracket and per value, commas at line ends.
std::string leeres_spiel_text(const std::string& typ, std::size_t seite)
{
    std::string text =
        "{\n  \"version\": \"1.0.0\",\n  \"spiel_type\": \"" + typ + "\",\n  \"spiel_feld\": [\n";
    for (std::size_t z = 0; z < seite; ++z)
    {
        text += "    [\n";
        for (std::size_t s = 0; s < seite; ++s)
        {
            // The last value of a row goes without a comma, as does the last row's closing bracket
            // below.
            text += s + 1 < seite ? "      0,\n" : "      0\n";
        }
        text += z + 1 < seite ? "    ],\n" : "    ]\n";
    }
    // No newline follows the closing brace. That makes four lines of head, seite + 2 lines per row
    // and two lines of end: 4 + 4 * 6 + 2 = 30 for side 4, and 4 + 9 * 11 + 2 = 105 for side 9.
    return text + "  ]\n}";
}

std::size_t zeilen_von(const std::string& text)
{
    // Counts line breaks and adds one for the last line, which has none. A text that did end in a
    // newline would be counted one too high.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// ---- the written form ----------------------------------------------------------------------

TEST(SpielstandSchreiben, LeeresZweiMalZweiGenauDreissigZeilen)
{
    TempOrdner ordner;
    auto spiel = SudokuSpielModelview::neu();
    spiel.neues_spiel(SpielTyp::Typ2x2);

    const Ergebnis<std::string> ergebnis = spiel.speichern(ordner / "leer.pzlx");

    EXPECT_TRUE(ergebnis.erfolg());
    EXPECT_EQ(ergebnis.text(), "gespeicher");
    // Written out in full and not taken from leeres_spiel_text, so a mistake in that helper cannot
    // hide one in the written form.
    const std::string erwartet = R"({
  "version": "1.0.0",
  "spiel_type": "2x2",
  "spiel_feld": [
    [
      0,
      0,
      0,
      0
    ],
    [
      0,
      0,
      0,
      0
    ],
    [
      0,
      0,
      0,
      0
    ],
    [
      0,
      0,
      0,
      0
    ]
  ]
})";
    const std::string datei = datei_lesen(ordner / "leer.pzlx");
    EXPECT_EQ(datei, erwartet);
    EXPECT_EQ(zeilen_von(datei), 30u);
}

TEST(SpielstandSchreiben, LeeresStartspielGenau105Zeilen)
{
    TempOrdner ordner;
    // No neues_spiel here: the game as neu() hands it out must be an empty 3x3 board. It is const,
    // so saving must work without changing the game.
    const auto spiel = SudokuSpielModelview::neu();

    ASSERT_TRUE(spiel.speichern(ordner / "start.pzlx").erfolg());

    const std::string datei = datei_lesen(ordner / "start.pzlx");
    EXPECT_EQ(datei, leeres_spiel_text("3x3", 9));
    EXPECT_EQ(zeilen_von(datei), 105u);
    EXPECT_NE(datei.back(), '\n');
}

TEST(SpielstandSchreiben, WerteInZeilenVonObenUndLinks)
{
    // The two marked cells are the first and the last of the board, so turned or mirrored output
    // would fail. The second value is far above what a 2x2 board allows: spielstand_text writes
    // what it is given and does not check it.
    const Spielstand stand{
        "1.0.0", "2x2", {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 4294967295u}}};

    const std::string text = spielstand_text(stand);

    EXPECT_TRUE(
        text.starts_with("{\n  \"version\": \"1.0.0\",\n  \"spiel_type\": \"2x2\",\n  \"spiel_feld\": [\n"
                         "    [\n      1,\n      0,"))
        << text;
    // The largest 32-bit value must come out with all its digits and without a sign.
    EXPECT_TRUE(text.ends_with("      0,\n      4294967295\n    ]\n  ]\n}")) << text;
}

// ---- round trips ---------------------------------------------------------------------------

TEST(SpielstandRundreise, JederTypKommtGleichZurueck)
{
    TempOrdner ordner;
    for (const auto& definition : alle_definitionen())
    {
        // The label names the type in the trace, forms the file names and is the text laden must
        // return.
        const std::string label(bezeichnung(definition.spiel_typ));
        SCOPED_TRACE(label);
        auto spiel = SudokuSpielModelview::neu();
        spiel.neues_spiel(definition.spiel_typ);
        // Block rows times block columns is the largest value of the type, so the pattern also
        // puts the highest symbols into the file.
        const Feld feld = feld_mit_mustern(definition.zeilen, definition.spalten,
                                           definition.block_zeilen * definition.block_spalten);
        spiel_fuellen(spiel, feld);
        const std::string erster = ordner / (label + "-1.pzlx");
        const std::string zweiter = ordner / (label + "-2.pzlx");
        ASSERT_TRUE(spiel.speichern(erster).erfolg());

        // A fresh game, so type and values can only have come from the file.
        auto geladen = SudokuSpielModelview::neu();
        const Ergebnis<std::string> ergebnis = geladen.laden(datei_lesen(erster));
        ASSERT_TRUE(ergebnis.erfolg()) << ergebnis.text();
        EXPECT_EQ(ergebnis.text(), label);
        EXPECT_EQ(geladen.spiel_typ(), definition.spiel_typ);
        EXPECT_EQ(ansehen(geladen).werte, feld);

        ASSERT_TRUE(geladen.speichern(zweiter).erfolg());
        // Saving what was loaded must give the same bytes, which would also reveal a loss that
        // comparing the values does not show.
        EXPECT_EQ(datei_lesen(zweiter), datei_lesen(erster));
    }
}

// ---- what laden accepts and refuses --------------------------------------------------------

struct Ladefall
{
    std::string name;
    std::string text;
    bool erfolg = false;
    // Success: the label. Failure: the exact message, or UNGUELTIGE_DATEI for any message of
    // malformed text.
    std::string meldung;
    // Stays empty for refused texts; there the game is compared with its earlier state.
    Feld feld; // on success, the board the game then holds
};

// GoogleTest finds this function by its name and signature when it prints a parameter. Some texts
// hold 200000 brackets, so the output is cut to the first 100 bytes.
void PrintTo(const Ladefall& fall, std::ostream* aus)
{
    *aus << fall.name << ": " << fall.text.substr(0, 100) << (fall.text.size() > 100 ? "..." : "");
}

// A filled board with a single empty cell at the end, the cell that mit_letztem_wert writes anew.
const Feld FELD_2X2 = {{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 0}};
const std::string F = feld_json(FELD_2X2);
const std::string V = R"("version":"1.0.0")";
const std::string T = R"("spiel_type":"2x2")";
const std::string FE = R"("spiel_feld":)" + F;
// Put together from the pieces above, which therefore have to be defined before it: globals of one
// source file are initialised from top to bottom. The cases reorder, repeat or leave out these
// pieces.
const std::string GUT = "{" + V + "," + T + "," + FE + "}";

// A well-formed "2x2" record whose last value is written as zahl.
std::string mit_letztem_wert(const std::string& zahl)
{
    // The value is inserted as text, not as a number, so spellings such as 01, null or "1" reach
    // the reader unchanged.
    return stand_json("2x2", "[[1,2,3,4],[3,4,1,2],[2,1,4,3],[4,3,2," + zahl + "]]");
}

// For a success meldung is the label laden returns, here 2x2 unless a case names another.
Ladefall gut(std::string name, std::string text, std::string label = "2x2", Feld feld = FELD_2X2)
{
    return {std::move(name), std::move(text), true, std::move(label), std::move(feld)};
}

// Without a message of its own a case expects malformed text, and only the start of the message is
// compared. Cases for a wrong type or board pass the exact wording.
Ladefall schlecht(std::string name, std::string text, std::string meldung = UNGUELTIGE_DATEI)
{
    return {std::move(name), std::move(text), false, std::move(meldung), {}};
}

std::vector<Ladefall> ladefaelle()
{
    // Deep enough to exhaust the stack of a reader that calls itself for each bracket. The same
    // depth must be accepted inside a member that is skipped and refused elsewhere.
    const std::string tief_auf(100000, '[');
    const std::string tief_zu(100000, ']');
    const Feld feld_6x6 = feld_mit_mustern(6, 6, 6);
    const Feld feld_16 = feld_mit_mustern(16, 16, 16);
    const Feld feld_9x9 = feld_mit_mustern(9, 9, 9);
    Feld acht_zeilen = feld_9x9;
    acht_zeilen.pop_back();
    // The number of rows stays right and just the fifth row is one value too long, so counting
    // rows alone would not notice it.
    Feld zehn_werte = feld_9x9;
    zehn_werte[4].push_back(1);
    Feld fuenf_mal_neun = feld_mit_mustern(21, 21, 9);
    // The pattern holds values from 0 to 9; this one 10 is the sole reason to refuse the board. It
    // sits in the last row, so a check that stopped early would miss it.
    fuenf_mal_neun[20][0] = 10;
    // Holds nothing but zeros, so the size alone is at fault.
    Feld viel_zu_gross(40, std::vector<std::uint32_t>(40, 0));

    // The expected messages fix an order of checks: first the form of the text, then the label,
    // then the board. A text with both an unknown label and an empty board must report the label.
    // Unknown members are skipped, even when repeated or holding huge numbers, whereas the three
    // known ones must each occur exactly once, an escaped spelling of the key included. The list
    // form takes exactly three values in fixed order.
    std::vector<Ladefall> faelle = {
        // Accepted.
        gut("WieGespeichert", GUT),
        gut("MitgliederInAndererReihenfolge", "{" + FE + "," + T + "," + V + "}"),
        gut("ListeAusDreiWerten", R"(["1.0.0","2x2",)" + F + "]"),
        gut("AndereVersion", stand_json("2x2", F, "0.9 beta, ä")),
        gut("ZusaetzlichesMitglied", "{" + V + R"(,"kommentar":"von Hand",)" + T + "," + FE + "}"),
        gut("ZusaetzlichesMitgliedVerschachtelt",
            "{" + V + R"(,"x":{"a":[1,{"b":null}],"c":-1.5e3,"d":true},)" + T + "," + FE + "}"),
        gut("ZusaetzlichesMitgliedZweimal", R"({"x":1,"x":[2],)" + V + "," + T + "," + FE + "}"),
        gut("ZusaetzlichesMitgliedMitZahlUeber64Bit",
            R"({"x":18446744073709551616,)" + V + "," + T + "," + FE + "}"),
        gut("MaskierterSchluessel", "{" + V + R"(,"spiel\u005ftype":"2x2",)" + FE + "}"),
        gut("LeerraumRingsum", " \t\r\n" + GUT + "\r\n\t "),
        gut("LeerraumZwischenAllem",
            "{ \"version\" :\t\"1.0.0\" ,\r\n \"spiel_type\" : \"2x2\" , \"spiel_feld\" : [ [1 "
            ", 2,3,4],[3,4,1,2],[2,1,4,3],[4,3,2,0 ] ] }"),
        gut("WiederholtesSymbolInGruppe", stand_json("2x2", "[[1,1,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,1]]"),
            "2x2", {{1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}),
        gut("GroessterWertN", stand_json("4x4", feld_json(feld_16)), "4x4", feld_16),
        gut("ZweiMalDreiMitBrettEinesDreiMalZwei", stand_json("2x3", feld_json(feld_6x6)), "2x3", feld_6x6),
        gut("TiefVerschachteltImUebersprungenenMitglied",
            R"({"x":)" + tief_auf + tief_zu + "," + V + "," + T + "," + FE + "}"),

        // Malformed text.
        schlecht("LeererText", ""),
        schlecht("NurLeerraum", " \r\n\t"),
        schlecht("VersionDoppelt", "{" + V + "," + V + "," + T + "," + FE + "}"),
        schlecht("SpielTypDoppelt", "{" + V + "," + T + "," + T + "," + FE + "}"),
        schlecht("SpielFeldDoppelt", "{" + V + "," + T + "," + FE + "," + FE + "}"),
        schlecht("MaskierterSchluesselDoppelt",
                 "{" + V + "," + T + R"(,"spiel\u005ftype":"2x2",)" + FE + "}"),
        schlecht("MaskierteVersionDoppelt", "{" + V + R"(,"\u0076ersion":"2",)" + T + "," + FE + "}"),
        schlecht("VersionFehlt", "{" + T + "," + FE + "}"),
        schlecht("SpielTypFehlt", "{" + V + "," + FE + "}"),
        schlecht("SpielFeldFehlt", "{" + V + "," + T + "}"),
        schlecht("LeeresObjekt", "{}"),
        schlecht("ZeileKeineListe", stand_json("2x2", "[[1,2,3,4],5,[2,1,4,3],[4,3,2,0]]")),
        schlecht("FeldKeineListe", stand_json("2x2", R"({"0":[1,2,3,4]})")),
        schlecht("FeldDreifachVerschachtelt", stand_json("2x2", "[[[1],2,3,4]]")),
        schlecht("VersionKeinText", R"({"version":1,)" + T + "," + FE + "}"),
        schlecht("SpielTypKeinText", "{" + V + R"(,"spiel_type":null,)" + FE + "}"),
        schlecht("TextNachDemObjekt", GUT + " x"),
        schlecht("ZweitesObjekt", GUT + "{}"),
        schlecht("KommaNachDemObjekt", GUT + ","),
        schlecht("ZeilenkommentarDavor", "// Sudoku\n" + GUT),
        schlecht("BlockkommentarDanach", GUT + " /* Ende */"),
        schlecht("KommentarImObjekt", "{" + V + ", /* x */ " + T + "," + FE + "}"),
        schlecht("ByteOrderMark", "\xEF\xBB\xBF" + GUT),
        schlecht("SeitenvorschubDavor", "\f" + GUT),
        schlecht("GeschuetztesLeerzeichenDavor", "\xC2\xA0" + GUT),
        schlecht("Abgeschnitten", GUT.substr(0, GUT.size() - 3)),
        schlecht("KommaVorKlammer", stand_json("2x2", "[[1,2,3,4,],[3,4,1,2],[2,1,4,3],[4,3,2,0]]")),
        schlecht("UngueltigesUtf8", stand_json("2x2", F, "1.0\xFF")),
        schlecht("SteuerzeichenImText", stand_json("2x2", F, "1.0\x01")),
        schlecht("UngueltigeMaskierung", stand_json("2x2", F, "1.0\\q")),
        schlecht("KeinObjekt", "\"2x2\""),
        schlecht("ZahlStattObjekt", "42"),
        schlecht("ListeMitVierWerten", R"(["1.0.0","2x2",)" + F + ",0]"),
        schlecht("ListeMitZweiWerten", R"(["1.0.0","2x2"])"),
        schlecht("ListeInAndererReihenfolge", "[" + F + R"(,"2x2","1.0.0"])"),
        schlecht("TiefVerschachteltAusserhalb", tief_auf + tief_zu),
        schlecht("TiefVerschachteltImFeld", R"({"spiel_feld":)" + tief_auf + tief_zu + "}"),
        schlecht("TiefVerschachteltUnvollstaendig", R"({"x":)" + tief_auf),

        // Well-formed, but no type of this program.
        schlecht("GrossesX", stand_json("3X3", feld_json(feld_9x9)), "Ungültiger Spieltyp"),
        schlecht("LabelMitLeerzeichen", stand_json("3x3 ", feld_json(feld_9x9)), "Ungültiger Spieltyp"),
        schlecht("LeeresLabel", stand_json("", feld_json(feld_9x9)), "Ungültiger Spieltyp"),
        schlecht("UnbekanntesLabel", stand_json("9x9", feld_json(feld_9x9)), "Ungültiger Spieltyp"),
        schlecht("LabelVorFeldGeprueft", stand_json("3X3", "[]"), "Ungültiger Spieltyp"),

        // Well-formed, but the board does not fit the type.
        schlecht("AchtZeilen", stand_json("3x3", feld_json(acht_zeilen)), "Ungültige Spielfelder"),
        schlecht("ZeileMitZehnWerten", stand_json("3x3", feld_json(zehn_werte)), "Ungültige Spielfelder"),
        schlecht("LeeresFeld", stand_json("3x3", "[]"), "Ungültige Spielfelder"),
        schlecht("FeldEinesAnderenTyps", stand_json("3x3", F), "Ungültige Spielfelder"),
        schlecht("VielZuGrossesFeld", stand_json("2x2", feld_json(viel_zu_gross)), "Ungültige Spielfelder"),
        schlecht("WertUeberNZweiMalZwei", mit_letztem_wert("5"), "Ungültige Spielfelder"),
        schlecht("WertUeberNFuenfMalNeun", stand_json("5x9", feld_json(fuenf_mal_neun)),
                 "Ungültige Spielfelder"),
        schlecht("GroessteZahlUeberN", mit_letztem_wert("4294967295"), "Ungültige Spielfelder"),
    };
    // Malformed numbers in the last cell of an otherwise good "2x2" record.
    const std::pair<const char*, std::string> schlechte_zahlen[] = {
        {"Kommazahl", "1.0"},
        {"Exponent", "1e0"},
        {"Negativ", "-1"},
        {"MinusNull", "-0"},
        {"ZweiHoch32", "4294967296"},
        {"ZweiHoch64", "18446744073709551616"},
        {"ZahlJenseitsVonDouble", "1e400"},
        {"FuehrendeNull", "01"},
        {"PlusZeichen", "+1"},
        {"WertAlsText", "\"1\""},
        {"WertNull", "null"},
        {"WertWahr", "true"},
    };
    // 4294967296 is refused here as malformed because it no longer fits into 32 bits. Its
    // neighbour 4294967295 in the table above is a well-formed number and fails only against the
    // board's largest value.
    for (const auto& [name, zahl] : schlechte_zahlen)
    {
        faelle.push_back(schlecht(name, mit_letztem_wert(zahl)));
    }
    return faelle;
}

// Runs once per Ladefall, each time on a new game that SetUp fills and records before the text is
// loaded.
class Laden : public testing::TestWithParam<Ladefall>
{
  protected:
    void SetUp() override
    {
        // A game unlike any the cases load, with values that shape its candidates.
        spiel.neues_spiel(SpielTyp::Typ3x2);
        spiel.setze_wert(0, 0, 6);
        spiel.setze_wert(2, 3, 4);
        spiel.setze_wert(5, 5, 1);
        // Taken after the last setze_wert; an earlier copy would differ from the game even when a
        // refusal changed nothing.
        vorher = ansehen(spiel);
    }

    SudokuSpielModelview spiel = SudokuSpielModelview::neu();
    Anblick vorher;
};

TEST_P(Laden, NimmtNurWohlgeformteSpielstaende)
{
    const Ladefall& fall = GetParam();

    const Ergebnis<std::string> ergebnis = spiel.laden(fall.text);

    EXPECT_EQ(ergebnis.erfolg(), fall.erfolg) << ergebnis.text();
    // Compares the content with the constant: a meldung equal to the bare prefix means that any
    // message beginning so will do.
    if (fall.meldung == UNGUELTIGE_DATEI)
    {
        EXPECT_TRUE(ergebnis.text().starts_with(UNGUELTIGE_DATEI)) << ergebnis.text();
        // The prefix alone would pass the check above, so at least one more character is required.
        EXPECT_GT(ergebnis.text().size(), UNGUELTIGE_DATEI.size()) << "the message must say what is wrong";
    }
    else
    {
        // Covers the label of a success as well as the fixed wording of a refusal, since both
        // arrive through text().
        EXPECT_EQ(ergebnis.text(), fall.meldung);
    }
    if (fall.erfolg)
    {
        EXPECT_EQ(std::string(bezeichnung(spiel.spiel_typ())), fall.meldung);
        EXPECT_EQ(ansehen(spiel).werte, fall.feld);
    }
    else
    {
        // Type, values and candidates are all compared, so a load that failed halfway and had
        // already changed the type would be caught.
        EXPECT_EQ(ansehen(spiel), vorher) << "a refused text must leave the game as it was";
    }
}

// The case's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name just once, which a new Ladefall must respect.
INSTANTIATE_TEST_SUITE_P(Faelle, Laden, testing::ValuesIn(ladefaelle()),
                         [](const testing::TestParamInfo<Ladefall>& fall) { return fall.param.name; });

// The place is where the parser stood: the byte it stopped at, the last byte of a value the
// reader refused (the closing quote of a key), or the byte that ended a number.
TEST(LadenMeldung, SagtWasUndWo)
{
    const struct
    {
        std::string text;
        // Compared in full, position included. Columns count characters, not bytes: in the text
        // with "äö" the x is the 19th byte but stands in column 17. A tab counts as one column, so
        // the 7 after it is in column 2. The empty text has no position to report.
        std::string meldung;
    } faelle[] = {
        {"", "Ungültige Datei: der Text ist leer"},
        {"\xEF\xBB\xBF{}", "Ungültige Datei: der Text beginnt mit einer Byte-Order-Mark (Zeile 1, Spalte 1)"},
        {"{\n  \"version\": \"1.0.0\",\n  \"version\": \"2\"\n}",
         "Ungültige Datei: \"version\" kommt doppelt vor (Zeile 3, Spalte 11)"},
        {"{\n  \"spiel_feld\": [\n    [\n      -1\n", "Ungültige Datei: ein Wert in \"spiel_feld\" ist keine "
                                                      "ganze Zahl von 0 bis 4294967295 (Zeile 4, Spalte 9)"},
        {"{\"spiel_feld\":[[1,\"a\\\"b\"]]}", "Ungültige Datei: ein Wert in \"spiel_feld\" ist keine ganze "
                                              "Zahl von 0 bis 4294967295 (Zeile 1, Spalte 24)"},
        {"{\"spiel_feld\":[[1, 1e400]]}",
         "Ungültige Datei: Zahl außerhalb jedes Bereichs (Zeile 1, Spalte 24)"},
        {R"({"version":"1","spiel_type":"2x2"})",
         "Ungültige Datei: \"spiel_feld\" fehlt (Zeile 1, Spalte 34)"},
        {"{\"version\":\"äö\",x", "Ungültige Datei: unerwartetes Zeichen \"x\" (Zeile 1, Spalte 17)"},
        {GUT + "\n\n  x", "Ungültige Datei: nach dem Ende folgt weiterer Text (Zeile 3, Spalte 3)"},
        {"{\"version\":", "Ungültige Datei: der Text endet vorzeitig (Zeile 1, Spalte 12)"},
        {"[\"1\",\"2x2\"]", "Ungültige Datei: die Liste hat weniger als drei Werte (Zeile 1, Spalte 11)"},
        {"\t7",
         "Ungültige Datei: erwartet wird ein Objekt mit \"version\", \"spiel_type\" und \"spiel_feld\" "
         "(Zeile 1, Spalte 2)"},
    };
    for (const auto& fall : faelle)
    {
        SCOPED_TRACE(fall.text);
        // A new game for each text, so no case depends on what an earlier one left behind.
        auto spiel = SudokuSpielModelview::neu();
        const Ergebnis<std::string> ergebnis = spiel.laden(fall.text);
        EXPECT_FALSE(ergebnis.erfolg());
        EXPECT_EQ(ergebnis.text(), fall.meldung);
    }
}

// ---- the reader on its own -----------------------------------------------------------------

TEST(SpielstandLesen, NimmtDenGanzenBereichVonU32)
{
    // Neither the label "t" nor the rows of unequal length trouble the reader. It judges the form
    // of the text; whether type and board fit is decided when a game loads it.
    const auto gelesen =
        lies_spielstand(R"({"version":"v","spiel_type":"t","spiel_feld":[[0,4294967295],[]]})");

    ASSERT_TRUE(gelesen.erfolg()) << gelesen.meldung();
    EXPECT_EQ(gelesen.wert().version, "v");
    EXPECT_EQ(gelesen.wert().spiel_type, "t");
    // The empty second row must be kept as a row and not dropped, or a board of the wrong shape
    // could look right later.
    EXPECT_EQ(gelesen.wert().spiel_feld, (Feld{{0, 4294967295u}, {}}));
}

TEST(SpielstandLesen, HaeltVonUebergrossemFeldNurWenigFest)
{
    // One and a half million values, far beyond any board, yet perfectly well-formed.
    const Feld riesig(5000, std::vector<std::uint32_t>(300, 7));

    const auto gelesen = lies_spielstand(stand_json("3x3", feld_json(riesig)));

    // Reading succeeds despite the size, because a board that is too large is no error of form.
    ASSERT_TRUE(gelesen.erfolg()) << gelesen.meldung();
    const auto& feld = gelesen.wert().spiel_feld;
    // One row more than the largest board has is enough to show that the size is wrong, so the
    // rest need not be stored. The same bound holds for the values within each row.
    EXPECT_EQ(feld.size(), GROESSTE_FELDSEITE + 1);
    for (const auto& reihe : feld)
    {
        EXPECT_EQ(reihe.size(), GROESSTE_FELDSEITE + 1);
    }
}

} // namespace
