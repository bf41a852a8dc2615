// The time the program was linked, in UTC: "YYYY-MM-DD HH:MM:SS UTC". Not part of the view
// library: the build writes it into every program that links the view (cmake/build_datum.cmake).
#pragma once

extern const char BUILD_DATUM[];
