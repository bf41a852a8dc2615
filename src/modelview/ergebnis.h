// The outcome of an operation that can fail for a reason outside the program: a success
// text or a failure that carries a message.
#pragma once

#include <string>
#include <utility>

struct Ergebnis
{
    bool erfolg = false;
    std::string text; // success text, or the failure's message

    static Ergebnis ok(std::string text) { return {true, std::move(text)}; }
    static Ergebnis fehler(std::string text) { return {false, std::move(text)}; }
};
