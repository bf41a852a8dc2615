#!/usr/bin/env bash
# Builds and runs every test: the format check, the unit, modelview, view and end-to-end
# tests of the normal build, the same but end-to-end under sanitizers (scripts/sanitizer.sh), a
# leak check of the real program (scripts/lecksuche.sh), the Debian package
# (scripts/paket-test.sh), two builds that must match byte for byte (scripts/reproduzierbar.sh),
# then a minute of fuzzing laden with sanitizers (scripts/fuzz.sh), and last the Debian 13 part
# (scripts/debian13.sh): the build, the tests under Xvfb and on Wayland, and the package, in a
# Debian 13 root.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/format-check.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# The unit, view and installation tests run once: one failure is a fault. Only the end-to-end
# tests under Xvfb (label e2e) may run a second time after a failure, as they drive a real X
# server and GTK dialogs; the output shows every failed run, and a failure that needed the second
# run is still a fault to find. The Wayland end-to-end tests (label wayland, where a compositor is
# installed: Debian 13) run once.
ctest --test-dir build --output-on-failure -LE 'e2e|wayland'
ctest --test-dir build --output-on-failure -L e2e -LE wayland --repeat until-pass:2
ctest --test-dir build --output-on-failure -L wayland

# The tests again with ASan, UBSan and LeakSanitizer (build-asan/), and the real program
# started and closed under valgrind's memcheck.
bash scripts/sanitizer.sh
bash scripts/lecksuche.sh build

# The Debian package, unpacked and checked, and lintian on it; two builds of one snapshot must
# give the same binary.
bash scripts/paket-test.sh
bash scripts/reproduzierbar.sh

bash scripts/fuzz.sh

# The same sources on Debian 13 (nothing to do when this machine is Debian 13 itself).
bash scripts/debian13.sh
