#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with, on Debian 12 (bookworm),
# Debian 13 (trixie) and every later release: the names below exist on all of them, and the few
# that depend on the release are chosen by its number (scripts/debian-nummer.sh): Debian 12 and
# older get debootstrap, every later release the Wayland packages.
# Runs without a prompt and without standard input; calls apt-get update only when
# something is missing, so a prepared machine does no network work at all.
#
#   bash scripts/install-deps.sh            install what is missing
#   bash scripts/install-deps.sh --liste    print the packages this release needs, one line, and
#                                           exit: nothing is checked or installed
set -euo pipefail
# shellcheck source=scripts/debian-nummer.sh
. "$(dirname "$0")/debian-nummer.sh"

PAKETE=(
    # build
    g++ cmake ninja-build pkg-config make
    # libraries
    libimgui-dev libglfw3-dev libgl-dev libgtk-3-dev nlohmann-json3-dev libstb-dev libfreetype-dev
    # Xlib: the program maps its window on X11 itself
    libx11-dev
    # the font built into the program, and what cuts it down to the characters it draws
    fonts-dejavu-core fonttools
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # fuzzing and sanitizers: the release's own clang (14 on Debian 12, 19 on Debian 13, 21 on
    # Debian testing)
    clang libclang-rt-dev
    # real-window tests
    xvfb xauth xdotool imagemagick x11-xserver-utils x11-utils libgl1-mesa-dri
    # a window manager for the tests that need one, and its command-line client
    openbox wmctrl
    # Xlib, XTest and XFixes, called from the end-to-end tests (Python's ctypes, and C++ input and
    # read-back)
    libx11-6 libxtst6 libxfixes3 libxtst-dev
    # leak check of the real program
    valgrind
    # formatting check
    clang-format
    # icons, desktop entry, AppStream metadata and the Debian package
    python3 desktop-file-utils appstream dpkg-dev lintian file
)

if debian_bis_12; then
    # The later releases' part of the tests (scripts/debian-wurzel.sh) runs in roots made here.
    PAKETE+=(debootstrap)
    WAYLAND=()
else
    # GLFW 3.4 and later open windows on Wayland too: what the dialogs are bound to the game
    # window with there (the client library, wayland-scanner and xdg-foreign's XML in
    # wayland-protocols), a headless compositor and its screenshot tool for the Wayland end-to-end
    # tests, and what a small virtual pointer and keyboard client for them is built with
    # (xkbcommon for its keymap, and the protocols' XML files: the wlr and misc ones, which Debian
    # ships only inside these two Rust crates' sources).
    # A release whose archive lacks one of them (a later release may drop a crate) still gets the
    # others: they are left out below, with a message, where apt does not know them (and as they
    # stay missing, every run there calls apt-get update).
    WAYLAND=(sway grim libwayland-dev libwayland-bin libxkbcommon-dev librust-wayland-protocols-wlr-dev
        librust-wayland-protocols-misc-dev wayland-protocols)
    # The desktops players use, each nested in an Xvfb for the Wayland end-to-end tests: GNOME
    # Shell (mutter) and KDE's KWin with its window frames, XWayland, the session and system bus
    # they need with gdbus and gsettings to drive them, their fonts and icons, KDE's protocol XML
    # (output management for the scale, fake input for touch), a German locale, and both of
    # libdecor's plugins, which Debian's desktops install with GLFW and which draw the title bar
    # on GNOME.
    WAYLAND+=(gnome-shell mutter kwin-wayland kwin-style-breeze xwayland libglib2.0-bin dbus-daemon
        fonts-cantarell adwaita-icon-theme plasma-wayland-protocols locales python3-gi
        libdecor-0-plugin-1-gtk libdecor-0-plugin-1-cairo)
fi

if [ "${1:-}" = --liste ]; then
    echo "${PAKETE[*]}" "${WAYLAND[@]}"
    exit 0
fi

fehlend=()
for p in "${PAKETE[@]}" "${WAYLAND[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        fehlend+=("$p")
    fi
done

if [ ${#fehlend[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# A machine that has just booted may be updating itself (unattended-upgrades): wait for dpkg's
# lock instead of failing at once.
warten=(-o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get "${warten[@]}" update -q </dev/null

# Of the release-dependent packages, only those this release's archive has.
zu_installieren=()
for p in "${fehlend[@]}"; do
    if [[ " ${WAYLAND[*]} " == *" $p "* ]] && ! apt-cache show --no-all-versions "$p" >/dev/null 2>&1; then
        echo "Not in this release's archive, left out: $p"
        continue
    fi
    zu_installieren+=("$p")
done
[ ${#zu_installieren[@]} -gt 0 ] || exit 0
echo "Installing: ${zu_installieren[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${warten[@]}" install -y -q --no-install-recommends "${zu_installieren[@]}" </dev/null
