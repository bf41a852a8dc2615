// A value behind a mutual-exclusion lock that marks itself broken when an operation that
// holds it ends by an exception. The value may then be half-changed, so every later attempt
// to take the lock ends the program instead of reading it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

[[noreturn]] inline void gebrochene_sperre_beenden()
{
    std::fputs("Interner Fehler: eine Sperre ist nach einem abgebrochenen Vorgang ungültig\n", stderr);
    std::fflush(stderr);
    std::abort();
}

template <typename T> class Geschuetzt
{
  public:
    explicit Geschuetzt(T wert) : wert_(std::move(wert)) {}

    Geschuetzt(const Geschuetzt&) = delete;
    Geschuetzt& operator=(const Geschuetzt&) = delete;

    // Runs f on the value while holding the lock and returns what f returns.
    template <typename F> decltype(auto) mit(F&& f)
    {
        std::lock_guard<std::mutex> sperre(mutex_);
        if (gebrochen_)
        {
            gebrochene_sperre_beenden();
        }
        try
        {
            return std::forward<F>(f)(wert_);
        }
        catch (...)
        {
            gebrochen_ = true;
            throw;
        }
    }

  private:
    std::mutex mutex_;
    bool gebrochen_ = false; // guarded by mutex_
    T wert_;                 // guarded by mutex_
};
