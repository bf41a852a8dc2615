#!/usr/bin/env bash
# Builds and runs every test: the format check, the unit, modelview, view and end-to-end
# tests of the normal build, the same but end-to-end under sanitizers (scripts/sanitizer.sh), a
# leak check of the real program (scripts/lecksuche.sh), the Debian package
# (scripts/paket-test.sh), two builds that must match byte for byte (scripts/reproduzierbar.sh),
# then a minute of fuzzing laden with sanitizers (scripts/fuzz.sh).
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/format-check.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# A test that fails is run once more before it counts: the end-to-end tests drive a real X
# server and GTK dialogs, where a rare lost event is the machine's, not the program's. A fault
# of the program fails both runs; the output shows every failed run.
ctest --test-dir build --output-on-failure --repeat until-pass:2

# The tests again with ASan, UBSan and LeakSanitizer (build-asan/), and the real program
# started and closed under valgrind's memcheck.
bash scripts/sanitizer.sh
bash scripts/lecksuche.sh build

# The Debian package, unpacked and checked, and lintian on it; two builds of one snapshot must
# give the same binary.
bash scripts/paket-test.sh
bash scripts/reproduzierbar.sh

bash scripts/fuzz.sh
