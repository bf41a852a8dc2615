#!/usr/bin/env bash
# Builds and runs every test: the format check, the unit, modelview, view and end-to-end
# tests of the normal build, the same but end-to-end under sanitizers (scripts/sanitizer.sh), a
# leak check of the real program (scripts/lecksuche.sh), the Debian package
# (scripts/paket-test.sh), two builds that must match byte for byte (scripts/reproduzierbar.sh),
# then a minute of fuzzing laden with sanitizers (scripts/fuzz.sh); and on Debian 12 last the
# part of each later release (scripts/debian-wurzel.sh): the build, the tests under Xvfb and on
# Wayland, and the package, in a root of that release, made and equipped beside the steps before.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/debian-nummer.sh
. scripts/debian-nummer.sh
# shellcheck source=scripts/e2e-gleichzeitig.sh
. scripts/e2e-gleichzeitig.sh

# The later releases whose roots the tests run in, in this order: Debian 13, then Debian testing,
# which changes under the project (its part prints the versions it ran with). One alone:
# bash scripts/debian-wurzel.sh CODENAME.
RELEASE_WURZELN=(trixie forky)

bash scripts/format-check.sh
# Which packages install-deps.sh chooses on each release, for the releases this machine is not.
bash scripts/debian-nummer-test.sh

# The same sources in a root of each later release, made from Debian 12, where install-deps.sh
# installs debootstrap (a root of the release this machine is has nothing to do, and says so).
# Each root is made and its packages are installed beside this machine's own steps, as that is
# mostly downloading and unpacking; its build and tests run after them, one root after the other,
# so that the end-to-end tests of one never compete with another's build. Each preparation writes a
# log of its own, printed when it is done.
wurzel_logs="$(mktemp -d)"
declare -A wurzel_pid=()
wurzeln_beenden() {
    local codename
    for codename in "${!wurzel_pid[@]}"; do
        kill -TERM "${wurzel_pid[$codename]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$wurzel_logs"
}
trap wurzeln_beenden EXIT
if debian_bis_12; then
    for codename in "${RELEASE_WURZELN[@]}"; do
        echo "release root $codename: made and its packages installed beside the tests here"
        bash scripts/debian-wurzel.sh "$codename" --vorbereiten >"$wurzel_logs/$codename.log" 2>&1 </dev/null &
        wurzel_pid[$codename]=$!
    done
else
    echo "release roots (${RELEASE_WURZELN[*]}): made and run from Debian 12 only; this machine is $(debian_beschreibung)"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# The unit, view and installation tests run once: one failure is a fault. Only the end-to-end
# tests under Xvfb (label e2e) may run a second time after a failure, as they drive a real X
# server and GTK dialogs; the output shows every failed run, and a failure that needed the second
# run is still a fault to find. The Wayland end-to-end tests (label wayland, where a compositor is
# installed: Debian 13 and later) run once. Both kinds run several at a time
# (scripts/e2e-gleichzeitig.sh).
ctest --test-dir build --output-on-failure -LE 'e2e|wayland'
ctest --test-dir build --output-on-failure -L e2e -LE wayland --repeat until-pass:2 --parallel "$E2E_GLEICHZEITIG"
ctest --test-dir build --output-on-failure -L wayland --parallel "$E2E_GLEICHZEITIG"

# The tests again with ASan, UBSan and LeakSanitizer (build-asan/), and the real program
# started and closed under valgrind's memcheck.
bash scripts/sanitizer.sh
bash scripts/lecksuche.sh build

# The Debian package, unpacked and checked, and lintian on it; two builds of one snapshot must
# give the same binary.
bash scripts/paket-test.sh
bash scripts/reproduzierbar.sh

bash scripts/fuzz.sh

# The release roots: each one's preparation, then its build and tests.
for codename in "${RELEASE_WURZELN[@]}"; do
    [ -n "${wurzel_pid[$codename]:-}" ] || continue
    status=0
    wait "${wurzel_pid[$codename]}" || status=$?
    unset "wurzel_pid[$codename]"
    cat "$wurzel_logs/$codename.log"
    if [ "$status" -ne 0 ]; then
        echo "release root $codename: its preparation failed"
        exit 1
    fi
done
if debian_bis_12; then
    for codename in "${RELEASE_WURZELN[@]}"; do
        bash scripts/debian-wurzel.sh "$codename"
    done
fi
echo "make test: all passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
