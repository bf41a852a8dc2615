// A fresh folder under /tmp for one test, removed with everything in it afterwards, and
// small whole-file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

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
