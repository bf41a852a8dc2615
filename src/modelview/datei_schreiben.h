// Replacing a file's content so that a failure never leaves it empty or cut short: the text
// goes to a new file in the same folder, reaches the disk, and only then is renamed over the
// target. Until the rename the old file stays exactly as it was.
#pragma once

#include "modelview/ergebnis.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>
#include <unistd.h>

// Writes inhalt to pfad. On failure the system's error text. When the
// file cannot be created (folder missing, no rights, a read-only existing file), that text
// also goes to standard error as "Konnte Datei nicht erstellen: " and the text.
//
// What a user relies on stays: an existing file keeps its permission bits, a new one gets
// those of any newly created file (0666 less the umask); a symbolic link stays a link and the
// file it points to gets the content; a target that is not a regular file (a FIFO, a
// device) is written in place, since renaming over it would replace the node itself.
Ergebnis<> datei_ersetzen(const std::string& pfad, std::string_view inhalt);

// The write loop: repeats partial writes, retries interrupted ones, and fails with
// "failed to write whole buffer" when a write takes no bytes. schreiben stands in for
// ::write in tests.
using SchreibFunktion = ssize_t (*)(int, const void*, std::size_t);
Ergebnis<> ganz_schreiben(int fd, std::string_view inhalt, SchreibFunktion schreiben = ::write);
