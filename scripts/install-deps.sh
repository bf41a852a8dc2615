#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Runs without a prompt and without standard input; calls apt-get update only when
# something is missing, so a prepared machine does no network work at all.
set -euo pipefail

PAKETE=(
    # build
    g++ cmake ninja-build pkg-config make
    # libraries
    libimgui-dev libglfw3-dev libgl-dev libgtk-3-dev nlohmann-json3-dev libstb-dev libfreetype-dev
    fonts-dejavu-core
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # fuzzing and sanitizers
    clang-14 libclang-rt-14-dev
    # real-window tests
    xvfb xauth xdotool imagemagick x11-xserver-utils x11-utils libgl1-mesa-dri
    # a window manager for the tests that need one, and its command-line client
    openbox wmctrl
    # Xlib, XTest and XFixes, called from the end-to-end tests (Python's ctypes, and C++ input and
    # read-back)
    libx11-6 libxtst6 libxfixes3 libx11-dev libxtst-dev
    # leak check of the real program
    valgrind
    # formatting check
    clang-format
    # icons, desktop entry, AppStream metadata and the Debian package
    python3 desktop-file-utils appstream dpkg-dev lintian file
)

fehlend=()
for p in "${PAKETE[@]}"; do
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

echo "Installing: ${fehlend[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${fehlend[@]}" </dev/null
