// The outcome of an operation that can fail for a reason outside the program (a file, a text
// from outside): a value on success, or a failure that carries a message text. The one shape
// of "success or failure" across the modelview and the file commands.
#pragma once

#include <concepts>
#include <string>
#include <utility>
#include <variant>

// Ergebnis<> carries nothing on success; Ergebnis<std::string> is the "success text or failure
// text" of speichern and laden.
template <typename T = std::monostate> class Ergebnis
{
  public:
    static Ergebnis ok(T wert = T{}) { return Ergebnis(std::in_place_index<0>, std::move(wert)); }
    static Ergebnis fehler(std::string meldung)
    {
        return Ergebnis(std::in_place_index<1>, Fehler{std::move(meldung)});
    }

    bool erfolg() const { return inhalt_.index() == 0; }
    explicit operator bool() const { return erfolg(); }

    // Only on success.
    T& wert() { return std::get<0>(inhalt_); }
    const T& wert() const { return std::get<0>(inhalt_); }
    // Only on failure.
    const std::string& meldung() const { return std::get<1>(inhalt_).meldung; }

    // The success text or the failure's message, whichever it is.
    const std::string& text() const requires std::same_as<T, std::string>
    {
        return erfolg() ? wert() : meldung();
    }

    friend bool operator==(const Ergebnis&, const Ergebnis&) = default;

  private:
    struct Fehler
    {
        std::string meldung;
        friend bool operator==(const Fehler&, const Fehler&) = default;
    };

    template <std::size_t I, typename A>
    Ergebnis(std::in_place_index_t<I> index, A&& a) : inhalt_(index, std::forward<A>(a))
    {
    }

    std::variant<T, Fehler> inhalt_;
};
