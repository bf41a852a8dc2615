#!/usr/bin/env bash
# A later Debian release's part of `make test`, run from a Debian 12 machine: the same sources
# built and tested in a root of that release, with its compiler, Dear ImGui, GLFW (X11 and
# Wayland), Mesa, GTK, appstream and lintian.
#
#   bash scripts/debian-wurzel.sh CODENAME          (trixie, forky, ...)
#   bash scripts/debian-wurzel.sh CODENAME --vorbereiten
#
# With --vorbereiten only steps 1 to 3's packages: the root made or kept and the release's
# packages installed (test-all.sh does that beside the host's own tests, as it is mostly
# downloading and unpacking).
#
#   1. The root is made with debootstrap where it is missing (by default
#      /var/tmp/sudoku-CODENAME/root; SUDOKU_WURZELN=FOLDER puts it in FOLDER/sudoku-CODENAME/root)
#      and kept for the next run: a kept root installs nothing and rebuilds only what changed.
#      A codename this machine's debootstrap has no script for (the testing of the day, often) is
#      made with its script for sid. apt in the root takes a Release file past its Valid-Until
#      (testing's may be, by this machine's clock).
#   2. The tracked and new files of the working tree (no build folders) are copied into it.
#   3. Inside: scripts/install-deps.sh, then the versions of what the build and the tests run with
#      (a failure seen only in a newer release can be told from a fault of the program by them),
#      the build (RelWithDebInfo, Ninja), every test but the end-to-end ones, then the end-to-end
#      tests under Xvfb (those may run a second time, as on the host). They run with a headless
#      Wayland compositor (sway) as the session's display beside them: a program that is not kept
#      to the tests' own X server opens its window there and its test fails. Then the Debian
#      package: built, checked and linted by scripts/paket-test.sh, installed with apt, started
#      without a display, removed.
#   4. The Wayland end-to-end tests, where the tree has them.
#
# Left out in the roots, for time: the sanitizer build, the valgrind run, the reproducibility
# builds and fuzzing; they run on the host.
#
# Needs root (chroot, mount): run as root, or with sudo without a password. Everything is done in
# a mount namespace of its own, so the mounts inside the root (proc, dev, sys) are never seen
# outside it; they are also unmounted on exit, and processes left inside are ended.
# Prints every step it runs, each line beginning with the codename, and exits non-zero when any
# fails. On a machine that is itself the release named there is nothing to do: `make test` there
# is that release's run.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/debian-nummer.sh
. scripts/debian-nummer.sh
# shellcheck source=scripts/e2e-gleichzeitig.sh
. scripts/e2e-gleichzeitig.sh

CODENAME="${1:-}"
VORBEREITEN=0
if [ "${2:-}" = "--vorbereiten" ]; then
    VORBEREITEN=1
elif [ -n "${2:-}" ]; then
    CODENAME=""
fi
if ! [[ "$CODENAME" =~ ^[a-z]+$ ]]; then
    echo "usage: bash scripts/debian-wurzel.sh CODENAME [--vorbereiten]   (a Debian codename: trixie, forky, ...)" >&2
    exit 2
fi
WURZEL="${SUDOKU_WURZELN:-/var/tmp}/sudoku-$CODENAME/root"
# Inside the root: the copy of the sources (replaced every run) and the build folder (kept).
QUELLE=/srv/sudoku/quelle
BAU=/srv/sudoku/build

meldung() {
    echo "$CODENAME: $*"
}

# Runs bash -c "$1" in the root with nothing of the host's environment, in the copy of the sources.
im_root() {
    chroot "$WURZEL" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        TERM=dumb bash -euo pipefail -c "cd $QUELLE; $1" </dev/null
}

# A step: its command printed, run in the root and timed.
schritt() {
    local beginn=$SECONDS status=0
    meldung "+ $1"
    im_root "$1" || status=$?
    if [ "$status" -ne 0 ]; then
        meldung "  failed with status $status after $((SECONDS - beginn)) s"
        return "$status"
    fi
    meldung "  ($((SECONDS - beginn)) s)"
}

# Every mount point at or below the root, deepest first.
einhaengungen() {
    awk -v w="$WURZEL" '$5 == w || index($5, w "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

aushaengen() {
    local punkt
    for punkt in $(einhaengungen); do
        umount -R -l "$punkt" 2>/dev/null || true
    done
}

# --- Outside the mount namespace: checks, the snapshot of the sources, then the rest inside it ---

if [ "${SUDOKU_WURZEL_INNEN:-}" != 1 ]; then
    if [ "$(debian_codename)" = "$CODENAME" ]; then
        meldung "this machine is $CODENAME itself: the tests that ran before are its $CODENAME run"
        exit 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo -n env SUDOKU_WURZELN="${SUDOKU_WURZELN:-/var/tmp}" bash "$0" "$@"
    fi
    for programm in debootstrap unshare chroot flock; do
        command -v "$programm" >/dev/null || { meldung "$programm is missing (scripts/install-deps.sh installs it on Debian 12)"; exit 1; }
    done
    mkdir -p "$(dirname "$WURZEL")"
    # One run at a time per root.
    exec 9>"$WURZEL.sperre"
    flock 9

    # The root is made anew where it is missing or unfinished (debootstrap removes its folder
    # "debootstrap" from the root when it is done), never while anything is mounted in it.
    neu=0
    if [ ! -x "$WURZEL/usr/bin/apt-get" ] || [ -e "$WURZEL/debootstrap" ]; then
        neu=1
        if [ -n "$(einhaengungen)" ]; then
            meldung "the root $WURZEL is unfinished and has mounts below it; unmount them first: $(einhaengungen | tr '\n' ' ')"
            exit 1
        fi
    fi

    quellen="$(mktemp --suffix=.tar)"
    trap 'rm -f "$quellen"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -co --exclude-standard |
            tar --null --no-recursion --ignore-failed-read -T - -cf "$quellen" 2>/dev/null
    else
        tar --exclude='./build*' --exclude=./.git -cf "$quellen" .
    fi

    beginn=$SECONDS
    status=0
    SUDOKU_WURZEL_INNEN=1 SUDOKU_WURZEL_NEU=$neu SUDOKU_WURZEL_QUELLEN="$quellen" \
        unshare --mount --propagation private bash "$0" "$@" || status=$?
    if [ -n "$(einhaengungen)" ]; then
        # Mounts made by hand outside this script; this script's own are gone with its namespace.
        meldung "note: $(einhaengungen | wc -l) mounts below $WURZEL were made outside this script and are left as they were"
    fi
    if [ "$status" -ne 0 ]; then
        meldung "FAILED after $((SECONDS - beginn)) s (status $status)"
        exit "$status"
    fi
    meldung "passed in $((SECONDS - beginn)) s"
    exit 0
fi

# --- Inside the mount namespace ---

namensraum="$(readlink /proc/self/ns/mnt)"
aufraeumen() {
    # Whatever was started in the root and is still running (a compositor, an X server, a
    # daemon of a package's scripts) holds nothing after this.
    local prozess pid
    for prozess in /proc/[0-9]*; do
        pid="${prozess#/proc/}"
        if [ "$pid" != $$ ] && [ "$(readlink "$prozess/ns/mnt" 2>/dev/null)" = "$namensraum" ] &&
            [ "$(readlink "$prozess/root" 2>/dev/null)" = "$WURZEL" ]; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    aushaengen
}
trap aufraeumen EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The root, where it is to be made: from the Debian mirror this machine's apt uses.
if [ "${SUDOKU_WURZEL_NEU:-0}" = 1 ]; then
    spiegel="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -n 's/^URIs: *\([^ ]*\/debian\/\?\)$/\1/p; s/^deb  *\(\[[^]]*\]  *\)\?\([^ ]*\/debian\/\?\) .*/\2/p' |
        head -n 1 || true)"
    spiegel="${spiegel:-http://deb.debian.org/debian}"
    # debootstrap knows a release by a script of its name; one newer than this machine's
    # debootstrap (Debian 12's has none for forky) is made as sid is, which names no release.
    skript=()
    if [ ! -e "/usr/share/debootstrap/scripts/$CODENAME" ]; then
        skript=(/usr/share/debootstrap/scripts/sid)
    fi
    aushaengen
    if [ -n "$(einhaengungen)" ]; then
        meldung "cannot make the root anew: still mounted below $WURZEL: $(einhaengungen | tr '\n' ' ')"
        exit 1
    fi
    rm -rf "$WURZEL" "$WURZEL.neu"
    beginn=$SECONDS
    meldung "+ debootstrap --variant=minbase $CODENAME $WURZEL $spiegel${skript[*]:+ ${skript[*]}}"
    debootstrap --variant=minbase "$CODENAME" "$WURZEL.neu" "$spiegel" "${skript[@]}" \
        >"$WURZEL.debootstrap.log" 2>&1 || {
        tail -n 30 "$WURZEL.debootstrap.log"
        meldung "debootstrap failed; its log is $WURZEL.debootstrap.log"
        exit 1
    }
    aushaengen
    mv "$WURZEL.neu" "$WURZEL"
    meldung "  ($((SECONDS - beginn)) s)"
fi

# The archive's Release file of Debian testing may carry a Valid-Until that lies before this
# machine's clock; apt would then refuse it as expired. Written on every run, so that a kept root
# gets it too.
printf '%s\n' "// Debian testing's Release file may be past its Valid-Until by this machine's clock." \
    'Acquire::Check-Valid-Until "false";' >"$WURZEL/etc/apt/apt.conf.d/99gueltigkeit"

# The root is a mount point of its own, as "/" is on a real system (the file fault tests make
# their mounts private from "/" down); proc, and /dev and /sys as slaves of the host's, so that
# nothing done in the root reaches them.
mount --bind "$WURZEL" "$WURZEL"
mount -t proc proc "$WURZEL/proc"
mount --rbind /dev "$WURZEL/dev"
mount --make-rslave "$WURZEL/dev"
mount --rbind /sys "$WURZEL/sys"
mount --make-rslave "$WURZEL/sys"
cp -L /etc/resolv.conf "$WURZEL/etc/resolv.conf" 2>/dev/null || true

# The sources, fresh; their times are kept, so the kept build folder rebuilds what changed only.
rm -rf "$WURZEL$QUELLE"
mkdir -p "$WURZEL$QUELLE"
tar -xf "$SUDOKU_WURZEL_QUELLEN" -C "$WURZEL$QUELLE"

schritt "bash scripts/install-deps.sh"

# What this run builds and tests with: the release, the libraries the program is made of (Dear
# ImGui, GLFW, GTK; Mesa draws its window in the tests), the compositors the Wayland tests run
# under with libdecor's plugins, and the compilers and cmake.
# shellcheck disable=SC2016 # expanded in the root
im_root '. /etc/os-release && echo "$PRETTY_NAME"
dpkg-query -W -f "\${db:Status-Abbrev} \${Package} \${Version}\n" libimgui-dev libglfw3-dev \
    libgl1-mesa-dri libgtk-3-dev "libgtk-3-0*" sway gnome-shell mutter kwin-wayland "libdecor-0-plugin-1-*" \
    appstream lintian 2>/dev/null | sed -n "s/^ii  *//p" || true
for programm in g++ clang cmake; do
    "$programm" --version 2>&1 | head -n 1 || true
done' | sed "s/^/$CODENAME:   /"

if [ "$VORBEREITEN" = 1 ]; then
    meldung "prepared: the root and its packages are in place"
    exit 0
fi

schritt "cmake -S . -B $BAU -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build $BAU"
schritt "ctest --test-dir $BAU --output-on-failure -LE 'e2e|wayland'"

# The end-to-end tests under Xvfb, with a Wayland session beside them: sway on a headless output,
# its socket in the runtime folder the tests inherit, both as WAYLAND_DISPLAY and as "wayland-0",
# which GLFW and GTK try when WAYLAND_DISPLAY is unset.
# shellcheck disable=SC2016 # expanded in the root
schritt 'laufzeit="$(mktemp -d /tmp/sudoku-wayland-XXXXXX)"
printf "output HEADLESS-1 mode 1280x800\nxwayland disable\n" >"$laufzeit/sway.conf"
env XDG_RUNTIME_DIR="$laufzeit" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$laufzeit/sway.conf" >"$laufzeit/sway.log" 2>&1 &
sway=$!
for _ in $(seq 100); do
    sockel="$(cd "$laufzeit" && ls wayland-[0-9] 2>/dev/null | head -n 1)" && [ -n "$sockel" ] && break
    sleep 0.1
done
[ -n "$sockel" ] || { cat "$laufzeit/sway.log"; echo "sway did not start"; exit 1; }
[ -e "$laufzeit/wayland-0" ] || ln -s "$sockel" "$laufzeit/wayland-0"
python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])" "$laufzeit/wayland-0"
echo "a Wayland session beside the tests: sway, $laufzeit/$sockel"
status=0
env XDG_RUNTIME_DIR="$laufzeit" WAYLAND_DISPLAY="$sockel" XDG_SESSION_TYPE=wayland \
    ctest --test-dir '"$BAU"' --output-on-failure -L e2e -LE wayland --repeat until-pass:2 --parallel '"$E2E_GLEICHZEITIG"' || status=$?
kill -0 "$sway" || { echo "sway ended during the tests"; status=1; }
kill "$sway"; wait "$sway" || true
rm -rf "$laufzeit"
exit "$status"'

# The package of this release: built from the build folder above, checked, linted; then
# installed for real with apt (its dependencies from this release), started, and removed again.
schritt "bash scripts/paket-test.sh $BAU"
# shellcheck disable=SC2016 # expanded in the root
schritt 'deb="$(ls '"$BAU"'/sudoku-spiel_*.deb)"
apt-get install -y -q --no-install-recommends "$deb" </dev/null >/tmp/sudoku-einspielen.log 2>&1 ||
    { cat /tmp/sudoku-einspielen.log; exit 1; }
dpkg-query -W -f="\${Package} \${Version} \${Status}\n" sudoku-spiel
laufzeit="$(mktemp -d)"
status=0
meldung="$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$laufzeit" timeout 30 /usr/bin/sudoku 2>&1 >/dev/null)" || status=$?
rm -rf "$laufzeit"
echo "/usr/bin/sudoku without a display: status $status, \"$meldung\""
apt-get purge -y -q sudoku-spiel </dev/null >/tmp/sudoku-einspielen.log 2>&1 || { cat /tmp/sudoku-einspielen.log; exit 1; }
[ "$status" -eq 1 ] && [[ "$meldung" == "Error: "* ]]'

# ---- Wayland end-to-end tests -------------------------------------------------------------------
# They carry the CTest label "wayland" and run here, where sway and grim are installed.
if im_root "ctest --test-dir $BAU -N -L wayland | grep -q 'Total Tests: [1-9]'"; then
    schritt "ctest --test-dir $BAU --output-on-failure -L wayland --parallel $E2E_GLEICHZEITIG"
else
    meldung "no Wayland end-to-end tests (CTest label \"wayland\") in this tree yet"
fi
