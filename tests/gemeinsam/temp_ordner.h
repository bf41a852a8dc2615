// A fresh folder under /tmp for one test, removed with everything in it afterwards; small
// whole-file helpers; and a check run in a child process of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

class TempOrdner
{
  public:
    TempOrdner()
    {
        std::string muster = "/tmp/sudoku-test-XXXXXX";
        if (::mkdtemp(muster.data()) == nullptr)
        {
            ADD_FAILURE() << "mkdtemp failed";
        }
        pfad_ = muster;
        // Others may enter it, so that a child process without privileges can reach it.
        std::filesystem::permissions(pfad_, std::filesystem::perms(0755));
    }
    ~TempOrdner()
    {
        std::error_code egal;
        // Folders made read-only by a test must become writable again to be emptied.
        for (auto it = std::filesystem::recursive_directory_iterator(pfad_, egal);
             it != std::filesystem::recursive_directory_iterator(); it.increment(egal))
        {
            if (it->is_directory(egal) && !it->is_symlink(egal))
            {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, egal);
            }
        }
        std::filesystem::remove_all(pfad_, egal);
    }
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;

    const std::filesystem::path& pfad() const { return pfad_; }
    std::string operator/(const std::string& name) const { return (pfad_ / name).string(); }

  private:
    std::filesystem::path pfad_;
};

inline std::string datei_lesen(const std::filesystem::path& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

inline void datei_anlegen(const std::filesystem::path& pfad, const std::string& inhalt)
{
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus << inhalt;
}

// The names in a folder, sorted; shows any temporary file left behind.
inline std::set<std::string> eintraege(const std::filesystem::path& ordner)
{
    std::set<std::string> namen;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner))
    {
        namen.insert(eintrag.path().filename().string());
    }
    return namen;
}

// Runs pruefung in a child process, so that what it changes for itself (a file size limit, a
// mount namespace, another user) stays there. What pruefung returns comes back as text: its
// complaints, empty when every check held; a child that does not end normally says so.
inline std::string im_kind(const std::function<std::string()>& pruefung)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
    {
        return "pipe failed";
    }
    std::fflush(nullptr);
    const pid_t kind = ::fork();
    if (kind < 0)
    {
        return "fork failed";
    }
    if (kind == 0)
    {
        ::close(rohr[0]);
        const std::string meldung = pruefung();
        [[maybe_unused]] const ssize_t egal = ::write(rohr[1], meldung.data(), meldung.size());
        ::_exit(0);
    }
    ::close(rohr[1]);
    std::string meldung;
    char puffer[512];
    ssize_t gelesen = 0;
    while ((gelesen = ::read(rohr[0], puffer, sizeof puffer)) > 0)
    {
        meldung.append(puffer, static_cast<std::size_t>(gelesen));
    }
    ::close(rohr[0]);
    int status = 0;
    ::waitpid(kind, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return "the child ended abnormally: " + meldung;
    }
    return meldung;
}
