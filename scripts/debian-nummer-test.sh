#!/usr/bin/env bash
# Checks how scripts/install-deps.sh chooses its packages by release (scripts/debian-nummer.sh),
# for releases this machine is not: each case gives an os-release and a debian_version file as a
# release has them, and the packages `install-deps.sh --liste` names must be that release's.
# Debian 12 and older get debootstrap and no Wayland packages; every later release, Debian testing
# without a number and a codename no table knows, the Wayland packages and no debootstrap.
# Nothing is installed. Exits non-zero when any case is wrong.
set -euo pipefail
cd "$(dirname "$0")/.."

ordner="$(mktemp -d)"
trap 'rm -rf "$ordner"' EXIT
fehler=0
faelle=0

# fall NAME ALT|NEU CODENAME OS_RELEASE DEBIAN_VERSION: "-" for a file that is missing.
fall() {
    local name="$1" erwartet="$2" codename="$3" os_release="$4" debian_version="$5"
    local os="$ordner/$name.os-release" dv="$ordner/$name.debian_version" liste gefunden falsch=0
    rm -f "$os" "$dv"
    [ "$os_release" = - ] || printf '%s\n' "$os_release" >"$os"
    [ "$debian_version" = - ] || printf '%s\n' "$debian_version" >"$dv"
    faelle=$((faelle + 1))

    liste=" $(SUDOKU_OS_RELEASE="$os" SUDOKU_DEBIAN_VERSION="$dv" bash scripts/install-deps.sh --liste) "
    local p
    if [ "$erwartet" = ALT ]; then
        [[ "$liste" == *" debootstrap "* ]] || { echo "$name: debootstrap is missing"; falsch=1; }
        for p in sway grim libwayland-dev wayland-protocols; do
            [[ "$liste" != *" $p "* ]] || { echo "$name: $p is named, but only later releases get it"; falsch=1; }
        done
    else
        for p in sway grim libwayland-dev libwayland-bin libxkbcommon-dev librust-wayland-protocols-wlr-dev \
            librust-wayland-protocols-misc-dev wayland-protocols; do
            [[ "$liste" == *" $p "* ]] || { echo "$name: $p is missing"; falsch=1; }
        done
        [[ "$liste" != *" debootstrap "* ]] || { echo "$name: debootstrap is named, but only Debian 12 gets it"; falsch=1; }
    fi
    # Every release, old or new, gets the packages of the build itself.
    for p in g++ libimgui-dev libglfw3-dev xvfb lintian; do
        [[ "$liste" == *" $p "* ]] || { echo "$name: $p is missing"; falsch=1; }
    done

    # The codename scripts/debian-wurzel.sh compares with its argument to skip itself.
    gefunden="$(SUDOKU_OS_RELEASE="$os" SUDOKU_DEBIAN_VERSION="$dv" bash -c '. scripts/debian-nummer.sh && debian_codename')"
    [ "$gefunden" = "$codename" ] || { echo "$name: codename \"$gefunden\", not \"$codename\""; falsch=1; }

    if [ "$falsch" -ne 0 ]; then
        echo "$name: the packages named:$liste"
        fehler=1
    fi
}

fall bookworm ALT bookworm 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"
VERSION_ID="12"
VERSION="12 (bookworm)"
VERSION_CODENAME=bookworm
ID=debian' '12.11'
fall bullseye ALT bullseye 'VERSION_ID="11"
VERSION_CODENAME=bullseye
ID=debian' '11.9'
fall trixie NEU trixie 'PRETTY_NAME="Debian GNU/Linux 13 (trixie)"
VERSION_ID="13"
VERSION="13 (trixie)"
VERSION_CODENAME=trixie
ID=debian' '13.1'
fall forky NEU forky 'PRETTY_NAME="Debian GNU/Linux forky/sid"
VERSION_CODENAME=forky
ID=debian' 'forky/sid'
# A Debian 14 once released, and the testing after it, whose name no script here knows.
fall debian14 NEU forky 'VERSION_ID="14"
VERSION_CODENAME=forky
ID=debian' '14.0'
fall duke NEU duke 'PRETTY_NAME="Debian GNU/Linux duke/sid"
VERSION_CODENAME=duke
ID=debian' 'duke/sid'
# Debian 12 told by its codename alone, and by debian_version alone.
fall bookworm-ohne-nummer ALT bookworm 'VERSION_CODENAME=bookworm
ID=debian' '-'
fall nur-debian-version-12 ALT '' - '12.5'
# Testing told by debian_version alone; nothing to tell at all counts as newer.
fall nur-debian-version-testing NEU forky - 'forky/sid'
fall nichts NEU '' - -

if [ "$fehler" -ne 0 ]; then
    echo "debian-nummer-test: FAILED"
    exit 1
fi
echo "debian-nummer-test: $faelle releases, each with its packages"
