#include "modelview/datei_schreiben.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// The kernel gives up after as many links in one path.
constexpr int GROESSTE_LINKKETTE = 40;

Ergebnis<> fehlschlag(int nummer)
{
    return Ergebnis<>::fehler(std::strerror(nummer));
}

// A file that cannot be created is the one failure the program reports on standard error.
Ergebnis<> nicht_erstellt(int nummer)
{
    const char* text = std::strerror(nummer);
    std::fprintf(stderr, "Konnte Datei nicht erstellen: %s\n", text);
    std::fflush(stderr);
    return Ergebnis<>::fehler(text);
}

std::string ordner_von(const std::string& pfad)
{
    const auto schnitt = pfad.find_last_of('/');
    if (schnitt == std::string::npos)
    {
        return ".";
    }
    return schnitt == 0 ? "/" : pfad.substr(0, schnitt);
}

std::string name_von(const std::string& pfad)
{
    const auto schnitt = pfad.find_last_of('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

struct Ziel
{
    std::string pfad;               // the file that gets the content, links followed
    std::optional<struct stat> alt; // what stands there now; none for a new file
    int fehler = 0;                 // errno when the path cannot be followed
};

// Follows symbolic links at the end of pfad, as opening it would, so that the rename
// replaces the file a link points to and not the link. A link to a missing file leads to
// a new file at the place it names.
Ziel ziel_finden(std::string pfad)
{
    for (int schritt = 0; schritt <= GROESSTE_LINKKETTE; ++schritt)
    {
        struct stat st
        {
        };
        if (::lstat(pfad.c_str(), &st) != 0)
        {
            // A missing folder shows when the file is created.
            return errno == ENOENT ? Ziel{std::move(pfad), std::nullopt, 0} : Ziel{{}, std::nullopt, errno};
        }
        if (!S_ISLNK(st.st_mode))
        {
            return {std::move(pfad), st, 0};
        }
        std::string verweis(256, '\0');
        while (true)
        {
            const ssize_t laenge = ::readlink(pfad.c_str(), verweis.data(), verweis.size());
            if (laenge < 0)
            {
                return {{}, std::nullopt, errno};
            }
            if (static_cast<std::size_t>(laenge) < verweis.size())
            {
                verweis.resize(static_cast<std::size_t>(laenge));
                break;
            }
            verweis.resize(verweis.size() * 2);
        }
        pfad = verweis.starts_with('/') ? verweis : ordner_von(pfad) + "/" + verweis;
    }
    return {{}, std::nullopt, ELOOP};
}

// A new hidden file next to the target, so that the rename stays within one file system.
// Created like any new file (0666 less the umask, the folder's default ACL), and never over
// an existing one.
int neue_datei(const std::string& ordner, const std::string& name, std::string& pfad)
{
    static unsigned zaehler = 0;
    // Long names are cut so that the temporary name stays within the 255-byte limit.
    const std::string stamm = ordner + "/." + name.substr(0, 200) + ".";
    for (int versuch = 0; versuch < 100; ++versuch)
    {
        const auto zeit = std::chrono::steady_clock::now().time_since_epoch().count();
        char endung[32];
        std::snprintf(endung, sizeof endung, "%x%x%x.tmp", static_cast<unsigned>(::getpid()), ++zaehler,
                      static_cast<unsigned>(zeit & 0xFFFF));
        pfad = stamm + endung;
        const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
        {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writing in place, for targets that are not regular files.
Ergebnis<> direkt_schreiben(const std::string& pfad, std::string_view inhalt)
{
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        return nicht_erstellt(errno);
    }
    auto ergebnis = ganz_schreiben(fd, inhalt);
    if (::close(fd) != 0 && ergebnis)
    {
        ergebnis = fehlschlag(errno);
    }
    return ergebnis;
}

// Brings the new name to the disk. A folder the user may write to but not read cannot be
// opened for this; the rename is then as durable as the file system makes it by itself.
// Some file systems do not sync folders at all (EINVAL).
Ergebnis<> ordner_sichern(const std::string& ordner)
{
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        return errno == EACCES ? Ergebnis<>::ok() : fehlschlag(errno);
    }
    auto ergebnis = Ergebnis<>::ok();
    if (::fsync(fd) != 0 && errno != EINVAL)
    {
        ergebnis = fehlschlag(errno);
    }
    if (::close(fd) != 0 && ergebnis)
    {
        ergebnis = fehlschlag(errno);
    }
    return ergebnis;
}

// Everything between creating the temporary file and renaming it; fd is closed on return.
Ergebnis<> fuellen_und_schliessen(int fd, std::string_view inhalt, const std::optional<struct stat>& alt)
{
    auto ergebnis = ganz_schreiben(fd, inhalt);
    if (ergebnis && alt)
    {
        // Owner and group can only be kept where the user may set them (as root, or a group
        // the user belongs to); otherwise the file becomes the user's, as any file the user
        // writes anew. The permission bits are always the user's to keep.
        struct stat neu
        {
        };
        if (::fstat(fd, &neu) == 0 && (neu.st_uid != alt->st_uid || neu.st_gid != alt->st_gid))
        {
            [[maybe_unused]] const int egal = ::fchown(fd, alt->st_uid, alt->st_gid);
        }
        if (::fchmod(fd, alt->st_mode & 07777) != 0)
        {
            ergebnis = fehlschlag(errno);
        }
    }
    if (ergebnis && ::fsync(fd) != 0)
    {
        ergebnis = fehlschlag(errno);
    }
    // A failed close may have lost data that fsync did not see; it is never a success.
    if (::close(fd) != 0 && ergebnis)
    {
        ergebnis = fehlschlag(errno);
    }
    return ergebnis;
}

} // namespace

Ergebnis<> ganz_schreiben(int fd, std::string_view inhalt, SchreibFunktion schreiben)
{
    while (!inhalt.empty())
    {
        const ssize_t geschrieben = schreiben(fd, inhalt.data(), inhalt.size());
        if (geschrieben < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return fehlschlag(errno);
        }
        if (geschrieben == 0)
        {
            return Ergebnis<>::fehler("failed to write whole buffer");
        }
        inhalt.remove_prefix(static_cast<std::size_t>(geschrieben));
    }
    return Ergebnis<>::ok();
}

Ergebnis<> datei_ersetzen(const std::string& pfad, std::string_view inhalt)
{
    if (pfad.empty())
    {
        return nicht_erstellt(ENOENT);
    }
    const Ziel ziel = ziel_finden(pfad);
    if (ziel.fehler != 0)
    {
        return nicht_erstellt(ziel.fehler);
    }
    const std::string name = name_von(ziel.pfad);
    if (name.empty() || (ziel.alt && S_ISDIR(ziel.alt->st_mode)))
    {
        return nicht_erstellt(EISDIR);
    }
    if (ziel.alt && !S_ISREG(ziel.alt->st_mode))
    {
        return direkt_schreiben(ziel.pfad, inhalt);
    }
    // A file the user may not write stays refused, as opening it for writing would refuse
    // it; the kernel decides (read-only bits, root, a read-only file system).
    if (ziel.alt && ::faccessat(AT_FDCWD, ziel.pfad.c_str(), W_OK, AT_EACCESS) != 0)
    {
        return nicht_erstellt(errno);
    }

    const std::string ordner = ordner_von(ziel.pfad);
    std::string temporaer;
    const int fd = neue_datei(ordner, name, temporaer);
    if (fd < 0)
    {
        return nicht_erstellt(errno);
    }
    auto ergebnis = fuellen_und_schliessen(fd, inhalt, ziel.alt);
    if (ergebnis && ::rename(temporaer.c_str(), ziel.pfad.c_str()) != 0)
    {
        ergebnis = fehlschlag(errno);
    }
    if (!ergebnis)
    {
        ::unlink(temporaer.c_str());
        return ergebnis;
    }
    return ordner_sichern(ordner);
}
