#!/usr/bin/env bash
# Builds the program twice from one snapshot of the sources, in two different source and build
# directories under build-repro/, with the same SOURCE_DATE_EPOCH (the time of the last commit),
# and fails unless the two binaries are byte for byte the same. RelWithDebInfo, so the debug
# info and any path in it is part of the comparison; only the `sudoku` target, -j2.
# Also fails when a build directory's path or a build stamp other than the one SOURCE_DATE_EPOCH
# gives is found in the binary.
set -euo pipefail
cd "$(dirname "$0")/.."

ORDNER=build-repro
rm -rf "$ORDNER"
mkdir -p "$ORDNER"

SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || echo 1700000000)"
export SOURCE_DATE_EPOCH

# One snapshot of the working tree (tracked and new files, no ignored ones such as build
# directories), so edits made during the builds cannot make the two differ.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -co --exclude-standard |
        tar --null --no-recursion --ignore-failed-read -T - -cf "$ORDNER/quellen.tar" 2>/dev/null
else
    tar --exclude='./build*' --exclude=./.git -cf "$ORDNER/quellen.tar" .
fi

# The second tree sits deeper and under a longer name: a path that leaks shifts the contents.
bauen() {
    local wurzel="$ORDNER/$1"
    mkdir -p "$wurzel/quelle"
    tar -xf "$ORDNER/quellen.tar" -C "$wurzel/quelle"
    cmake -S "$wurzel/quelle" -B "$wurzel/bau" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF -DSUDOKU_BENCH=OFF >/dev/null
    cmake --build "$wurzel/bau" --target sudoku -j2 >/dev/null
}
beginn=$SECONDS
bauen a
bauen zweiter-baum/tiefer
a="$ORDNER/a/bau/sudoku"
b="$ORDNER/zweiter-baum/tiefer/bau/sudoku"

fehler=0
summe_a="$(sha256sum "$a" | cut -d' ' -f1)"
summe_b="$(sha256sum "$b" | cut -d' ' -f1)"
if [ "$summe_a" != "$summe_b" ]; then
    echo "reproduzierbar: the two binaries differ: $summe_a / $summe_b"
    diff <(strings -a "$a") <(strings -a "$b") | head -n 20 || true
    fehler=1
fi

if grep -q -a -F "/$ORDNER/" "$a"; then
    echo "reproduzierbar: the binary holds a path of its build:"
    strings -a "$a" | grep -F "/$ORDNER/" | head -n 5
    fehler=1
fi

stempel="$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')"
if ! grep -q -a -F "$stempel" "$a"; then
    echo "reproduzierbar: the build stamp '$stempel' of SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is not in the binary"
    fehler=1
fi

if [ "$fehler" -ne 0 ]; then
    exit 1
fi
echo "reproduzierbar: two builds in $((SECONDS - beginn)) s, both sudoku binaries sha256 $summe_a (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, stamp $stempel)"
