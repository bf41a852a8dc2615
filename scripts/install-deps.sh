#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with, on Debian 12 (bookworm)
# or Debian 13 (trixie): the names below exist on both, and the few that only one release needs
# are added after reading /etc/os-release.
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
    # fuzzing and sanitizers: the release's own clang (14 on Debian 12, 19 on Debian 13)
    clang libclang-rt-dev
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

# VERSION_CODENAME names the release; a Debian without it (testing before its release, say) is
# taken by VERSION_ID.
codename=""
version_id=""
if [ -r /etc/os-release ]; then
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    version_id="$(. /etc/os-release && echo "${VERSION_ID:-}")"
fi
if [ "$codename" = "trixie" ] || [ "$version_id" = "13" ]; then
    # GLFW 3.4 opens windows on Wayland too: a headless compositor and its screenshot tool for
    # the Wayland end-to-end tests, and what a small virtual pointer and keyboard client for
    # them is built with (the client library, xkbcommon for its keymap, and the two protocols'
    # XML files, which Debian ships only inside these two Rust crates' sources).
    PAKETE+=(sway grim libwayland-dev libxkbcommon-dev librust-wayland-protocols-wlr-dev
        librust-wayland-protocols-misc-dev)
else
    # The Debian 13 part of the tests (scripts/debian13.sh) runs in a Debian 13 root made here.
    PAKETE+=(debootstrap)
fi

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

# A machine that has just booted may be updating itself (unattended-upgrades): wait for dpkg's
# lock instead of failing at once.
warten=(-o DPkg::Lock::Timeout=600)
echo "Installing: ${fehlend[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get "${warten[@]}" update -q </dev/null
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${warten[@]}" install -y -q --no-install-recommends "${fehlend[@]}" </dev/null
