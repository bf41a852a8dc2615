# shellcheck shell=bash
# Which Debian release this machine runs, for the scripts that install and test by release.
# Sourced, not run: `. scripts/debian-nummer.sh`.
#
# Releases are told apart by their number, never by their name, so that the next release needs no
# edit: Debian 12 (and older) is the machine the release roots are made on, every later release
# (and Debian testing, which has no number yet) is treated alike.
#
# The two files it reads can be replaced by others (SUDOKU_OS_RELEASE, SUDOKU_DEBIAN_VERSION); only
# scripts/debian-nummer-test.sh does so, to check the decision for releases this machine is not.

DEBIAN_OS_RELEASE="${SUDOKU_OS_RELEASE:-/etc/os-release}"
DEBIAN_VERSION_DATEI="${SUDOKU_DEBIAN_VERSION:-/etc/debian_version}"

# A field of os-release, empty where the file or the field is missing.
debian_os_feld() {
    [ -r "$DEBIAN_OS_RELEASE" ] || return 0
    # shellcheck disable=SC1090
    (. "$DEBIAN_OS_RELEASE" && echo "${!1:-}")
}

# The release's major number, or nothing where it has none: VERSION_ID of os-release ("12");
# else the codename of a released Debian that is 12 or older (only those matter: everything not
# known as one is newer); else the number at the start of debian_version ("12.11"). Debian
# testing has neither a VERSION_ID nor a number in debian_version ("forky/sid").
debian_nummer() {
    local feld
    feld="$(debian_os_feld VERSION_ID)"
    if [[ "$feld" =~ ^([0-9]+) ]]; then
        echo "${BASH_REMATCH[1]}"
        return 0
    fi
    case "$(debian_os_feld VERSION_CODENAME)" in
    buster) echo 10 && return 0 ;;
    bullseye) echo 11 && return 0 ;;
    bookworm) echo 12 && return 0 ;;
    esac
    if [ -r "$DEBIAN_VERSION_DATEI" ] && [[ "$(head -n 1 "$DEBIAN_VERSION_DATEI")" =~ ^([0-9]+) ]]; then
        echo "${BASH_REMATCH[1]}"
    fi
}

# True on Debian 12 or older; false on every later release and on a machine whose release cannot
# be told, which is taken as newer.
debian_bis_12() {
    local nummer
    nummer="$(debian_nummer)"
    [ -n "$nummer" ] && [ "$nummer" -le 12 ]
}

# The release's codename: VERSION_CODENAME of os-release, else the name before the slash in
# debian_version ("forky/sid"); nothing where neither gives one.
debian_codename() {
    local name
    name="$(debian_os_feld VERSION_CODENAME)"
    if [ -z "$name" ] && [ -r "$DEBIAN_VERSION_DATEI" ] &&
        [[ "$(head -n 1 "$DEBIAN_VERSION_DATEI")" =~ ^([a-z]+)/ ]]; then
        name="${BASH_REMATCH[1]}"
    fi
    echo "$name"
}

# For messages: "Debian 12 (bookworm)", "Debian forky", or what little is known.
debian_beschreibung() {
    local nummer name
    nummer="$(debian_nummer)"
    name="$(debian_codename)"
    if [ -n "$nummer" ] && [ -n "$name" ]; then
        echo "Debian $nummer ($name)"
    elif [ -n "$nummer$name" ]; then
        echo "Debian $nummer$name"
    else
        echo "a release that could not be told"
    fi
}
