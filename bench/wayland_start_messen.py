"""Measures start-up natively on Wayland under KWin, nested in an Xvfb, with each of libdecor's
plugins and with none: the time from exec to the window's first picture on the screen, for the
program and for the bare GLFW + Dear ImGui window with one button (bench/minimal_fenster.cpp),
which loads the same plugin. What the program adds to a start is its time less the bare window's.

    python3 bench/wayland_start_messen.py --sudoku BUILD/sudoku --minimal BUILD/bench/minimal_fenster \
        --kwin-eingabe BUILD/tests/e2e/kwin_eingabe

libdecor loads its plugins from LIBDECOR_PLUGIN_DIR: a folder with only the GTK plugin, only the
cairo plugin, or none is given to each start. The GTK plugin starts GTK in the program's process
(Debian's GNOME and KDE install it with GLFW 3.4: it draws the title bar on GNOME).

KWin's animations are turned off. The clock runs from just before exec until the screen row ZEILE points below the top of the
window's own area holds a pixel of the light blue #ADD8E6 (the first row of the board, the bare
window's button), read with XGetImage from the Xvfb, in which KWin shows its output: what the
player would see, KWin's compositing included. The place of the window is taken from a first
start of each program, which is not counted (it also warms Mesa's shader cache). Starts alternate
between the programs and the plugins, one at a time. --kerne 0,1 keeps the programs to two cores,
as on a two-core machine, while KWin and the Xvfb run where they like.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_umgebung import Kwin, einrichten  # noqa: E402
from fenster_messen import ZEILE, Bildschirmzeile  # noqa: E402
from x_umgebung import Programm, aufraeumen_bei_sigterm  # noqa: E402

PLUGIN_ORDNER = "/usr/lib/x86_64-linux-gnu/libdecor/plugins-1"
PLUGINS = {"GTK": "libdecor-gtk.so", "cairo": "libdecor-cairo.so", "none": None}


def plugin_ordner(wurzel, name):
    """A folder holding the one plugin named, or nothing."""
    ordner = os.path.join(wurzel, name)
    os.makedirs(ordner)
    datei = PLUGINS[name]
    if datei is not None:
        os.symlink(os.path.join(PLUGIN_ORDNER, datei), os.path.join(ordner, datei))
    return ordner


def ohne_animationen(kwin):
    """KWin fades and scales a window in as it opens: the light blue would show only once the
    animation is done, some 150 ms on. Animations off, as a player may set them too."""
    konfiguration = os.path.join(kwin.home, ".config")
    os.makedirs(konfiguration, exist_ok=True)
    with open(os.path.join(konfiguration, "kdeglobals"), "w") as datei:
        datei.write("[KDE]\nAnimationDurationFactor=0\n")
    subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", "/KWin",
                    "--method", "org.kde.KWin.reconfigure"], env=kwin.umgebung(), check=True,
                   capture_output=True, timeout=30)


def starten(kwin, befehl, plugins, ordner):
    env = kwin.umgebung()
    env["LIBDECOR_PLUGIN_DIR"] = plugins
    return Programm(befehl, env, ordner)


def zeile_finden(kwin, befehl, plugins, ordner):
    """The screen row through the program's light blue, from a start that is not counted."""
    with starten(kwin, befehl, plugins, ordner) as programm:
        fenster = kwin.warte_auf_fenster(programm)
        time.sleep(1)
        return fenster.innen_pixel[1] + ZEILE


def bis_sichtbar(kwin, zeile, y, alle, befehl, plugins, ordner):
    """Seconds from exec until the light blue shows in row y; the program is then ended, and the
    rows alle (of every program measured) are clear of it again."""
    with starten(kwin, befehl, plugins, ordner) as programm:
        start = time.perf_counter()
        ende = start + 30
        while not zeile.hat_hellblau(y):
            if time.perf_counter() > ende or programm.prozess.poll() is not None:
                raise RuntimeError(f"{befehl[0]} showed nothing: {programm.stderr()}")
            time.sleep(0.002)  # leaves the cores to the program being timed
        dauer = time.perf_counter() - start
    # Until the window is gone from the screen, the next start could be seen too early.
    while any(zeile.hat_hellblau(z) for z in alle):
        time.sleep(0.01)
    return dauer


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sudoku", required=True)
    parser.add_argument("--minimal", required=True)
    parser.add_argument("--kwin-eingabe", required=True)
    parser.add_argument("--runden", type=int, default=7)
    parser.add_argument("--kerne", help="the programs on these cores only (taskset -c), KWin on all")
    argumente = parser.parse_args()
    argumente.kerne = ["taskset", "-c", argumente.kerne] if argumente.kerne else []
    programme = {"sudoku": [os.path.abspath(argumente.sudoku)], "minimal": [os.path.abspath(argumente.minimal)]}
    aufraeumen_bei_sigterm()
    einrichten()

    with tempfile.TemporaryDirectory(prefix="wayland-start-") as ordner, \
            Kwin(os.path.abspath(argumente.kwin_eingabe), skalierung=1) as kwin:
        ohne_animationen(kwin)
        zeile = Bildschirmzeile(kwin.x.anzeige, kwin.x.breite)
        try:
            plugins = {name: plugin_ordner(ordner, name) for name in PLUGINS}
            zeilen = {programm: zeile_finden(kwin, befehl, plugins["none"], ordner)
                      for programm, befehl in programme.items()}
            while any(zeile.hat_hellblau(z) for z in zeilen.values()):
                time.sleep(0.01)
            zeiten = {(p, n): [] for p in programme for n in PLUGINS}
            for _ in range(argumente.runden):
                for name, pfad in plugins.items():
                    for programm, befehl in programme.items():
                        zeiten[(programm, name)].append(bis_sichtbar(
                            kwin, zeile, zeilen[programm], zeilen.values(), argumente.kerne + befehl, pfad, ordner))
        finally:
            zeile.schliessen()
        version = kwin.version()

    print(f"{version}, exec to the first picture, {argumente.runden} starts each, medians (min ... max):")
    for name in PLUGINS:
        teile = []
        for programm in programme:
            liste = zeiten[(programm, name)]
            teile.append(f"{programm} {1000 * statistics.median(liste):6.1f} ms "
                         f"({1000 * min(liste):.0f} ... {1000 * max(liste):.0f})")
        anteil = statistics.median(zeiten[("sudoku", name)]) - statistics.median(zeiten[("minimal", name)])
        print(f"  plugin {name:5}: {'   '.join(teile)}   the program's share {1000 * anteil:6.1f} ms")


if __name__ == "__main__":
    main()
