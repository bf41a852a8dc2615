#include "modelview/spielstand.h"

#include <nlohmann/json.hpp>

#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

// Sections: writing, places in the text, the reader.

// ---- writing -------------------------------------------------------------------------------

std::string spielstand_text(const Spielstand& stand)
{
    // ordered_json keeps the members in the order they are set; plain json would sort them.
    nlohmann::ordered_json json;
    json["version"] = stand.version;
    json["spiel_type"] = stand.spiel_type;
    json["spiel_feld"] = stand.spiel_feld;
    return json.dump(2);
}

namespace
{

// ---- places in the text --------------------------------------------------------------------

const std::string UNGUELTIG = "Ungültige Datei: ";

// A pointer into the text that counts the bytes the parser has taken, so that a refusal
// inside a handler callback can say how far the parser had read. The parser only moves it
// forward, one byte at a time.
class ZaehlenderZeiger
{
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ZaehlenderZeiger() = default;
    ZaehlenderZeiger(const char* stelle, std::size_t* gelesen) : stelle_(stelle), gelesen_(gelesen) {}

    reference operator*() const { return *stelle_; }
    ZaehlenderZeiger& operator++()
    {
        ++stelle_;
        ++*gelesen_;
        return *this;
    }
    ZaehlenderZeiger operator++(int)
    {
        ZaehlenderZeiger vorher = *this;
        ++*this;
        return vorher;
    }
    friend bool operator==(const ZaehlenderZeiger& a, const ZaehlenderZeiger& b)
    {
        return a.stelle_ == b.stelle_;
    }

  private:
    const char* stelle_ = nullptr;
    std::size_t* gelesen_ = nullptr;
};

// " (Zeile L, Spalte C)" for where the parser stood after taking gelesen bytes: the last byte
// it took (the whole text: just past its end). That is the byte it complained about, the
// last byte of the value a handler refused, or, after a number, the byte that ended it.
// Columns count characters, so the bytes of one UTF-8 sequence count once.
std::string ort(std::string_view text, std::size_t gelesen)
{
    const std::size_t stelle = gelesen > text.size() ? text.size() : (gelesen > 0 ? gelesen - 1 : 0);
    std::size_t zeile = 1;
    std::size_t spalte = 1;
    for (std::size_t i = 0; i < stelle; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
        {
            ++zeile;
            spalte = 1;
        }
        else if ((c & 0xC0) != 0x80)
        {
            ++spalte;
        }
    }
    return " (Zeile " + std::to_string(zeile) + ", Spalte " + std::to_string(spalte) + ")";
}

// How the parser's own complaint reads in German: the byte it stopped at.
std::string beschreibe_zeichen(unsigned char c)
{
    if (c > 0x20 && c < 0x7F)
    {
        return std::string("unerwartetes Zeichen \"") + static_cast<char>(c) + "\"";
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    return std::string("unerwartetes Byte 0x") + HEX[c >> 4] + HEX[c & 0xF];
}

// ---- the reader ----------------------------------------------------------------------------

enum class Mitglied : std::uint8_t
{
    Version = 0,
    Typ = 1,
    Feld = 2,
    Fremd = 3, // any other key: its value is skipped
};

constexpr std::array<const char*, 3> NAMEN = {"version", "spiel_type", "spiel_feld"};

Mitglied mitglied_fuer(const std::string& schluessel)
{
    for (std::size_t i = 0; i < NAMEN.size(); ++i)
    {
        if (schluessel == NAMEN[i])
        {
            return static_cast<Mitglied>(i);
        }
    }
    return Mitglied::Fremd;
}

std::string name_in_anfuehrung(Mitglied m)
{
    return std::string("\"") + NAMEN[static_cast<std::size_t>(m)] + "\"";
}

// A SAX handler that builds the record while the parser reads, and stops the parser at the
// first thing that does not belong in a save file. Its state is a handful of counters and
// flags plus the record itself, which is capped; a skipped value of any depth costs one
// counter.
class Leser
{
  public:
    Leser(std::string_view text, const std::size_t& gelesen) : text_(text), gelesen_(gelesen) {}

    bool fertig() const { return zustand_ == Zustand::Fertig; }
    Spielstand& stand() { return stand_; }
    // Set once the handler or the parser has refused the text.
    std::string& fehler() { return fehler_; }

    bool null() { return wert(Art::Anderes); }
    bool boolean(bool) { return wert(Art::Anderes); }
    // The parser reports a number with a minus sign here, -0 included.
    bool number_integer(std::int64_t) { return wert(Art::Zahl); }
    bool number_unsigned(std::uint64_t zahl)
    {
        if (zahl > std::numeric_limits<std::uint32_t>::max())
        {
            return wert(Art::Zahl);
        }
        return wert(Art::Zahl, nullptr, static_cast<std::uint32_t>(zahl));
    }
    // A fraction, an exponent, or an integer beyond 64 bits.
    bool number_float(double, const std::string&) { return wert(Art::Zahl); }
    bool string(std::string& text) { return wert(Art::Text, &text); }
    bool binary(nlohmann::json::binary_t&) { return ablehnen("Binärdaten"); }
    bool start_object(std::size_t) { return wert(Art::Objekt); }
    bool start_array(std::size_t) { return wert(Art::Liste); }
    bool key(std::string& schluessel);
    bool end_object();
    bool end_array();
    bool parse_error(std::size_t stelle, const std::string&, const nlohmann::json::exception& ausnahme);

  private:
    enum class Art : std::uint8_t
    {
        Text,
        Zahl,
        Anderes,
        Objekt,
        Liste,
    };
    enum class Zustand : std::uint8_t
    {
        Anfang,    // before the one value of the text
        Objekt,    // between the members of the record object
        Liste,     // between the three values of the array form
        Feld,      // inside spiel_feld, between rows
        FeldZeile, // inside one row of spiel_feld
        Fertig,    // the value is complete; only whitespace may follow
    };

    bool wert(Art art, std::string* text = nullptr, std::optional<std::uint32_t> zahl = {});
    bool mitglied_wert(Art art, std::string* text);
    bool ablehnen(const std::string& was);

    std::string_view text_;
    const std::size_t& gelesen_; // bytes the parser has taken so far
    Spielstand stand_;           // what has been read; rows and values capped, see GROESSTE_FELDSEITE
    std::string fehler_;

    Zustand zustand_ = Zustand::Anfang;
    Mitglied mitglied_ = Mitglied::Fremd; // the member whose value comes next (object form)
    bool listenform_ = false;             // the three values come as an array
    std::size_t element_ = 0;             // values of the array form seen so far
    std::array<bool, 3> gesehen_{};       // members of the object form seen so far
    std::size_t ueberspringen_ = 0;       // > 0: depth inside a skipped member's value
    bool zeile_behalten_ = false;         // the current row is stored, not only counted
};

bool Leser::ablehnen(const std::string& was)
{
    fehler_ = UNGUELTIG + was + ort(text_, gelesen_);
    return false;
}

bool Leser::wert(Art art, std::string* text, std::optional<std::uint32_t> zahl)
{
    const bool behaelter = art == Art::Objekt || art == Art::Liste;
    if (ueberspringen_ > 0)
    {
        if (behaelter)
        {
            ++ueberspringen_;
        }
        return true;
    }
    switch (zustand_)
    {
    case Zustand::Anfang:
        if (art == Art::Objekt)
        {
            zustand_ = Zustand::Objekt;
            return true;
        }
        if (art == Art::Liste)
        {
            zustand_ = Zustand::Liste;
            listenform_ = true;
            return true;
        }
        return ablehnen("erwartet wird ein Objekt mit \"version\", \"spiel_type\" und \"spiel_feld\"");
    case Zustand::Objekt:
    case Zustand::Liste:
        return mitglied_wert(art, text);
    case Zustand::Feld:
        if (art != Art::Liste)
        {
            return ablehnen("eine Zeile in \"spiel_feld\" ist keine Liste");
        }
        zustand_ = Zustand::FeldZeile;
        zeile_behalten_ = stand_.spiel_feld.size() <= GROESSTE_FELDSEITE;
        if (zeile_behalten_)
        {
            stand_.spiel_feld.emplace_back();
        }
        return true;
    case Zustand::FeldZeile:
        if (art != Art::Zahl || !zahl)
        {
            return ablehnen("ein Wert in \"spiel_feld\" ist keine ganze Zahl von 0 bis 4294967295");
        }
        if (zeile_behalten_ && stand_.spiel_feld.back().size() <= GROESSTE_FELDSEITE)
        {
            stand_.spiel_feld.back().push_back(*zahl);
        }
        return true;
    case Zustand::Fertig:
        break;
    }
    return ablehnen("weiterer Wert");
}

bool Leser::mitglied_wert(Art art, std::string* text)
{
    Mitglied mitglied = mitglied_;
    if (zustand_ == Zustand::Liste)
    {
        if (element_ == NAMEN.size())
        {
            return ablehnen("die Liste hat mehr als drei Werte");
        }
        mitglied = static_cast<Mitglied>(element_++);
    }
    switch (mitglied)
    {
    case Mitglied::Version:
    case Mitglied::Typ:
        if (art != Art::Text)
        {
            return ablehnen(name_in_anfuehrung(mitglied) + " ist kein Text");
        }
        (mitglied == Mitglied::Version ? stand_.version : stand_.spiel_type) = std::move(*text);
        return true;
    case Mitglied::Feld:
        if (art != Art::Liste)
        {
            return ablehnen("\"spiel_feld\" ist keine Liste von Zeilen");
        }
        zustand_ = Zustand::Feld;
        return true;
    case Mitglied::Fremd:
        if (art == Art::Objekt || art == Art::Liste)
        {
            ueberspringen_ = 1;
        }
        return true;
    }
    return false;
}

bool Leser::key(std::string& schluessel)
{
    if (ueberspringen_ > 0)
    {
        return true;
    }
    // The parser has already turned escapes into characters: "spiel\u005ftype" arrives here
    // as spiel_type and counts as that member.
    mitglied_ = mitglied_fuer(schluessel);
    if (mitglied_ == Mitglied::Fremd)
    {
        return true;
    }
    auto& gesehen = gesehen_[static_cast<std::size_t>(mitglied_)];
    if (gesehen)
    {
        return ablehnen(name_in_anfuehrung(mitglied_) + " kommt doppelt vor");
    }
    gesehen = true;
    return true;
}

bool Leser::end_object()
{
    if (ueberspringen_ > 0)
    {
        --ueberspringen_;
        return true;
    }
    // Objects other than the record are either skipped or refused when they open, so this
    // closes the record.
    for (std::size_t i = 0; i < gesehen_.size(); ++i)
    {
        if (!gesehen_[i])
        {
            return ablehnen(name_in_anfuehrung(static_cast<Mitglied>(i)) + " fehlt");
        }
    }
    zustand_ = Zustand::Fertig;
    return true;
}

bool Leser::end_array()
{
    if (ueberspringen_ > 0)
    {
        --ueberspringen_;
        return true;
    }
    switch (zustand_)
    {
    case Zustand::FeldZeile:
        zustand_ = Zustand::Feld;
        return true;
    case Zustand::Feld:
        zustand_ = listenform_ ? Zustand::Liste : Zustand::Objekt;
        return true;
    case Zustand::Liste:
        if (element_ < NAMEN.size())
        {
            return ablehnen("die Liste hat weniger als drei Werte");
        }
        zustand_ = Zustand::Fertig;
        return true;
    default:
        break;
    }
    return ablehnen("unerwartete Klammer");
}

bool Leser::parse_error(std::size_t stelle, const std::string&, const nlohmann::json::exception& ausnahme)
{
    // stelle counts the bytes the parser has taken, the one it stopped at included; at the end
    // of the text it counts one more.
    if (text_.find_first_not_of(" \t\n\r") == std::string_view::npos)
    {
        fehler_ = UNGUELTIG + (text_.empty() ? "der Text ist leer" : "der Text enthält nur Leerraum");
    }
    else if (zustand_ == Zustand::Fertig)
    {
        fehler_ = UNGUELTIG + "nach dem Ende folgt weiterer Text" + ort(text_, stelle);
    }
    else if (stelle == 0 || stelle > text_.size())
    {
        fehler_ = UNGUELTIG + "der Text endet vorzeitig" + ort(text_, stelle);
    }
    else if (ausnahme.id == 406) // a number too large even for a double
    {
        fehler_ = UNGUELTIG + "Zahl außerhalb jedes Bereichs" + ort(text_, stelle);
    }
    else
    {
        fehler_ = UNGUELTIG + beschreibe_zeichen(static_cast<unsigned char>(text_[stelle - 1])) +
                  ort(text_, stelle);
    }
    return false;
}

} // namespace

Ergebnis<Spielstand> lies_spielstand(std::string_view text)
{
    // The parser itself would step over a UTF-8 byte order mark; a save file has none.
    if (text.starts_with("\xEF\xBB\xBF"))
    {
        return Ergebnis<Spielstand>::fehler(UNGUELTIG + "der Text beginnt mit einer Byte-Order-Mark" +
                                            ort(text, 1));
    }
    std::size_t gelesen = 0;
    Leser leser(text, gelesen);
    const ZaehlenderZeiger erstes(text.data(), &gelesen);
    const ZaehlenderZeiger ende(text.data() + text.size(), &gelesen);
    const bool gelungen =
        nlohmann::json::sax_parse(erstes, ende, &leser, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
    if (!gelungen || !leser.fertig())
    {
        if (leser.fehler().empty())
        {
            leser.fehler() = UNGUELTIG + "unvollständig" + ort(text, gelesen);
        }
        return Ergebnis<Spielstand>::fehler(std::move(leser.fehler()));
    }
    return Ergebnis<Spielstand>::ok(std::move(leser.stand()));
}
