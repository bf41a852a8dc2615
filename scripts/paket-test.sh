#!/usr/bin/env bash
# Builds the Debian package in build-paket/ (`cpack -G DEB`), unpacks it into a throw-away root
# with `dpkg -x` and checks it the way a desktop and dpkg see it: the control fields, the program
# in usr/bin (which must fail cleanly without a display), the desktop entry with the program and
# the icon it names at every size, the AppStream metadata that launches it, copyright, changelog
# and manual page. Last comes lintian: an error fails, warnings and infos are printed.
# Exits non-zero when anything is missing or wrong.
set -euo pipefail
cd "$(dirname "$0")/.."

BAU=build-paket
ID=de.sudoku_spiel.Sudoku
PAKET=sudoku-spiel

cmake -S . -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSUDOKU_BENCH=OFF >/dev/null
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

# Control fields; the dependencies come from dpkg-shlibdeps, so the libraries the binary links
# must be named.
for feld in "Package=$PAKET" "Version=$version" "Section=games"; do
    wert="$(dpkg-deb -f "$deb" "${feld%%=*}")"
    [ "$wert" = "${feld#*=}" ] || falsch "control field ${feld%%=*} is '$wert', expected '${feld#*=}'"
done
abhaengig="$(dpkg-deb -f "$deb" Depends)"
for bibliothek in libc6 libstdc++6 libglfw3 libgl1 libgtk-3-0; do
    [[ ", $abhaengig," == *", $bibliothek "* || ", $abhaengig," == *", $bibliothek,"* ]] ||
        falsch "Depends lacks $bibliothek: $abhaengig"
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
# standard error and exits with status 1.
if [ -x "$wurzel/usr/bin/sudoku" ]; then
    status=0
    meldung="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$wurzel/usr/bin/sudoku" 2>&1 >/dev/null)" || status=$?
    [ "$status" -eq 1 ] || falsch "the program without a display exited with $status, expected 1"
    [[ "$meldung" == "Error: "* ]] || falsch "the program without a display wrote '$meldung', expected 'Error: ...'"
else
    falsch "no program usr/bin/sudoku"
fi

# lintian: errors fail (overrides, with their reason, are in paket/lintian-overrides).
lintian_status=0
lintian --fail-on error --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' ||
    lintian_status=${PIPESTATUS[0]}
[ "$lintian_status" -eq 0 ] || falsch "lintian reports errors (exit status $lintian_status)"

if [ "$fehler" -ne 0 ]; then
    exit 1
fi
echo "paket: $deb checked: files in place, program fails cleanly without a display, no lintian error"
