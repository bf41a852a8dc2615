#!/usr/bin/env bash
# Builds the Debian package in build-paket/ (`cpack -G DEB`), unpacks it into a throw-away root
# with `dpkg -x` and checks it the way a desktop and dpkg see it: the control fields, with the
# dependencies on this release's packages, the program in usr/bin (which must fail cleanly
# without a display), the desktop entry with the program and the icon it names at every size, the
# AppStream metadata that launches it, copyright, changelog and manual page; that apt could
# install it here (simulated, the system stays as it is). Last comes lintian: an error fails,
# warnings and infos are printed.
# Exits non-zero when anything is missing or wrong.
#
#   bash scripts/paket-test.sh [configured build folder]
#
# Without an argument the package comes from a build of its own in build-paket/; given a folder
# that is configured already (RelWithDebInfo), it is built there (scripts/debian-wurzel.sh does
# so).
set -euo pipefail
cd "$(dirname "$0")/.."

BAU="${1:-build-paket}"
ID=de.sudoku_spiel.Sudoku
PAKET=sudoku-spiel

if [ $# -eq 0 ]; then
    cmake -S . -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSUDOKU_BENCH=OFF >/dev/null
fi
cmake --build "$BAU" -j2
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BAU/CMakeCache.txt")"

rm -f "$BAU"/*.deb
(cd "$BAU" && cpack -G DEB >/dev/null)
deb="$BAU/${PAKET}_${version}_$(dpkg --print-architecture).deb"

wurzel="$(mktemp -d)"
trap 'rm -rf "$wurzel"' EXIT
dpkg -x "$deb" "$wurzel"

fehler=0
falsch() {
    echo "paket: $*"
    fehler=1
}

# Control fields. The dependencies come from dpkg-shlibdeps, and GTK's, which the program opens
# at run time, from paket/paket.cmake: each library must be named by the package that holds it on
# this release (libgtk-3-0 on Debian 12, libgtk-3-0t64 on Debian 13).
for feld in "Package=$PAKET" "Version=$version" "Section=games"; do
    wert="$(dpkg-deb -f "$deb" "${feld%%=*}")"
    [ "$wert" = "${feld#*=}" ] || falsch "control field ${feld%%=*} is '$wert', expected '${feld#*=}'"
done
abhaengig="$(dpkg-deb -f "$deb" Depends)"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
for bibliothek in libc.so.6 libstdc++.so.6 libglfw.so.3 libGL.so.1 libgtk-3.so.0; do
    paket="$(dpkg-query -S "*/$multiarch/$bibliothek" 2>/dev/null | sed -n 's/^\([^:, ]*\)[^ ]*: \/.*/\1/p' | head -n 1)"
    if [ -z "$paket" ]; then
        falsch "no installed package holds $multiarch/$bibliothek"
    elif [[ ", $abhaengig," != *", $paket "* && ", $abhaengig," != *", $paket,"* ]]; then
        falsch "Depends lacks $paket ($bibliothek): $abhaengig"
    fi
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || falsch "no Maintainer"

# The desktop entry starts the program in usr/bin by its name and shows the icon the theme holds.
eintrag="$wurzel/usr/share/applications/$ID.desktop"
if [ -f "$eintrag" ]; then
    programm="$(sed -n 's/^Exec=//p' "$eintrag")"
    ikone="$(sed -n 's/^Icon=//p' "$eintrag")"
    [ -x "$wurzel/usr/bin/$programm" ] || falsch "Exec=$programm is not an executable in usr/bin"
    for groesse in 32 48 64 128 256; do
        bild="$wurzel/usr/share/icons/hicolor/${groesse}x${groesse}/apps/$ikone.png"
        [[ "$(file -b "$bild")" == "PNG image data, $groesse x $groesse,"* ]] ||
            falsch "icon $bild is not a ${groesse}x${groesse} PNG"
    done
    svg="$wurzel/usr/share/icons/hicolor/scalable/apps/$ikone.svg"
    [[ "$(file -b "$svg")" == "SVG Scalable Vector Graphics image"* ]] || falsch "icon $svg is not an SVG"
else
    falsch "no desktop entry $eintrag"
fi

# The metadata launches that entry and names this version as its newest release.
metainfo="$wurzel/usr/share/metainfo/$ID.metainfo.xml"
if [ -f "$metainfo" ]; then
    grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" ||
        falsch "metainfo does not launch $ID.desktop"
    neueste="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
    [ "$neueste" = "$version" ] || falsch "newest release in the metainfo is '$neueste', package is $version"
else
    falsch "no AppStream metadata $metainfo"
fi

# What Debian wants beside the program.
doku="$wurzel/usr/share/doc/$PAKET"
[ -s "$doku/copyright" ] || falsch "no $doku/copyright"
changelog_version="$(gzip -dc "$doku/changelog.gz" 2>/dev/null | head -n 1 | sed -n "s/^$PAKET (\([^)]*\)).*/\1/p")"
[ "$changelog_version" = "$version" ] || falsch "changelog.gz starts with version '$changelog_version', package is $version"
gzip -t "$wurzel/usr/share/man/man6/sudoku.6.gz" 2>/dev/null || falsch "no manual page usr/share/man/man6/sudoku.6.gz"

# The packaged program runs as far as opening its window: without a display it says why on
# standard error and exits with status 1. "Without a display" also means an empty runtime folder
# of its own: GLFW 3.4 tries the Wayland socket "wayland-0" in XDG_RUNTIME_DIR when WAYLAND_DISPLAY
# is unset, and would open its window on the desktop this script was started from.
if [ -x "$wurzel/usr/bin/sudoku" ]; then
    laufzeit="$wurzel/laufzeit"
    mkdir -m 0700 "$laufzeit"
    status=0
    meldung="$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$laufzeit" \
        timeout 30 "$wurzel/usr/bin/sudoku" 2>&1 >/dev/null)" || status=$?
    [ "$status" -eq 1 ] || falsch "the program without a display exited with $status, expected 1"
    [[ "$meldung" == "Error: "* ]] || falsch "the program without a display wrote '$meldung', expected 'Error: ...'"
else
    falsch "no program usr/bin/sudoku"
fi

# apt could install the package here: every dependency is met by this release's packages.
einspielen="$(apt-get install --simulate --no-install-recommends "$(realpath "$deb")" 2>&1)" ||
    falsch "apt-get cannot install the package: $(grep -E '^ |^E:' <<<"$einspielen" | head -n 10)"
grep -q "^Inst $PAKET " <<<"$einspielen" || falsch "apt-get would not install $PAKET: $(tail -n 5 <<<"$einspielen")"

# lintian: errors fail (overrides, with their reason, are in paket/lintian-overrides).
lintian_status=0
lintian --fail-on error --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' ||
    lintian_status=${PIPESTATUS[0]}
[ "$lintian_status" -eq 0 ] || falsch "lintian reports errors (exit status $lintian_status)"

if [ "$fehler" -ne 0 ]; then
    exit 1
fi
echo "paket: $deb checked: files in place, program fails cleanly without a display, no lintian error"
