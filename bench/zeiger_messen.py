"""What moving the pointer over the window costs: the program's CPU time under a pointer sweep
across the whole window, its idle CPU, and its start-up, beside the bare GLFW + Dear ImGui window
(bench/minimal_fenster.cpp), all in one series in one X server.

    python3 bench/zeiger_messen.py --sudoku build/sudoku --minimal build/bench/minimal_fenster

Several builds of the program go into the same series with --sudoku NAME=PATH, repeated (for
instance the build before a change and after it).

Sweep: the window is sized to 800 x 700 pixels at the top left of the screen, and the pointer
visits a zigzag of points over the whole window, one XTest motion event every 50 ms (20 per
second) for 10 s. The program's user and system time comes from /proc/PID/stat, from just before
the first move to half a second after the last, divided by the sweep's 10 s. Idle: the same
after the sweep (4 s) with the pointer resting on the window. Each figure is the median of --runden
runs (3), each run a fresh start of the program.

Boards: the start-up "3x3" board, and an empty "4x4" board with "Nur Mögliche Anzeigen", chosen
with clicks on the two buttons before the sweep.

Start-up: exec until the board's light blue shows in a screen row, as bench/fenster_messen.py
measures it.
"""

import argparse
import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import tempfile
import time

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, "..", "tests", "e2e"))
sys.path.insert(0, HIER)
from fenster_messen import Bildschirmzeile, bis_sichtbar, cpu_sekunden  # noqa: E402
from x_umgebung import Programm, XServer, XVerbindung, aufraeumen_bei_sigterm  # noqa: E402

BREITE, HOEHE = 800, 700
TAKT = 0.05           # seconds between two pointer events
DAUER = 10.0          # seconds of sweep
NACHLAUF = 0.5        # seconds after the last event, for the frames it causes
LEERLAUF = 4.0        # seconds of idle measurement after the sweep
# Where the buttons are in the 800 x 700 window at scale 1 (window at the screen's top left):
# "4x4" is the second type button of the left panel, "Nur Mögliche Anzeigen" the second button of
# the right panel, which is as wide as its widest button.
KNOPF_4X4 = (24, 110)
KNOPF_NUR_MOEGLICHE = (BREITE - 87, 114)


class Zeiger:
    """Pointer moves through XTest, one request each, flushed at once."""

    def __init__(self, anzeige):
        self.x = XVerbindung(anzeige)
        xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_ulong]
        self.xtst = xtst

    def nach(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.x.verbindung, -1, x, y, 0)
        self.x.x11.XFlush(self.x.verbindung)

    def schliessen(self):
        self.x.__exit__()


def zickzack(anzahl):
    """anzahl points over the whole window: left to right along a row, then the next row lower."""
    zeilen = 10
    pro_zeile = max(1, anzahl // zeilen)
    punkte = []
    for i in range(anzahl):
        zeile, spalte = divmod(i, pro_zeile)
        zeile %= zeilen
        if zeile % 2 == 1:
            spalte = pro_zeile - 1 - spalte
        punkte.append((5 + spalte * (BREITE - 10) // max(1, pro_zeile - 1),
                       5 + zeile * (HOEHE - 10) // (zeilen - 1)))
    return punkte


def ein_lauf(x, befehl, ordner, name, brett_4x4):
    """CPU shares (sweep, idle) of one fresh start."""
    with Programm(befehl, x.umgebung(), ordner) as programm:
        fenster = programm.warte_auf_fenster(x, name=name)
        x.xdotool("windowmove", str(fenster), "0", "0", "windowsize", str(fenster), str(BREITE), str(HOEHE))
        time.sleep(1.5)
        if brett_4x4:
            x.klicken(*KNOPF_4X4)
            time.sleep(0.5)
            x.klicken(*KNOPF_NUR_MOEGLICHE)
            time.sleep(1.0)
        zeiger = Zeiger(x.anzeige)
        try:
            pid = programm.prozess.pid
            vorher = cpu_sekunden(pid)
            start = time.perf_counter()
            for i, (px, py) in enumerate(zickzack(int(DAUER / TAKT))):
                time.sleep(max(0.0, start + i * TAKT - time.perf_counter()))
                zeiger.nach(px, py)
            time.sleep(max(0.0, start + DAUER + NACHLAUF - time.perf_counter()))
            sweep = (cpu_sekunden(pid) - vorher) / DAUER
            time.sleep(1.0)
            vorher = cpu_sekunden(pid)
            time.sleep(LEERLAUF)
            leer = (cpu_sekunden(pid) - vorher) / LEERLAUF
        finally:
            zeiger.schliessen()
        programm.schliessen(x, fenster)
    return sweep, leer


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sudoku", required=True, action="append", help="PATH or NAME=PATH, repeatable")
    parser.add_argument("--minimal", required=True)
    parser.add_argument("--runden", type=int, default=3)
    argumente = parser.parse_args()
    builds = []
    for angabe in argumente.sudoku:
        name, _, pfad = angabe.rpartition("=")
        builds.append((name or "sudoku", os.path.abspath(pfad)))
    minimal = os.path.abspath(argumente.minimal)
    aufraeumen_bei_sigterm()

    faelle = []
    for name, pfad in builds:
        faelle.append((f"{name} 3x3", [pfad], "^Sudoku$", False))
        faelle.append((f"{name} 4x4 nur mögliche", [pfad], "^Sudoku$", True))
    faelle.append(("minimal", [minimal], "^Minimal$", False))
    starts = [(f"{name} 3x3", [pfad]) for name, pfad in builds] + [("minimal", [minimal])]
    ergebnisse = {name: {"sweep": [], "leer": [], "start": []} for name, *_ in faelle}
    with XServer() as x, tempfile.TemporaryDirectory(prefix="zeiger-messen-") as ordner:
        zeile = Bildschirmzeile(x.anzeige, x.breite)
        try:
            for _, befehl in starts:
                bis_sichtbar(x, zeile, befehl, ordner)  # warms Mesa's shader cache, not counted
            for _ in range(argumente.runden):
                for name, befehl, fenstername, brett_4x4 in faelle:
                    sweep, leer = ein_lauf(x, befehl, ordner, fenstername, brett_4x4)
                    ergebnisse[name]["sweep"].append(sweep)
                    ergebnisse[name]["leer"].append(leer)
                for name, befehl in starts:
                    ergebnisse[name]["start"].append(bis_sichtbar(x, zeile, befehl, ordner))
        finally:
            zeile.schliessen()

    print(f"{BREITE} x {HOEHE}, pointer sweep {1 / TAKT:g} Hz for {DAUER:g} s, medians of {argumente.runden}")
    print("| program | CPU under the sweep (runs) | idle | exec -> window |")
    print("|---|---|---|---|")
    for name, werte in ergebnisse.items():
        start = f"{1000 * statistics.median(werte['start']):.0f} ms" if werte["start"] else ""
        print(f"| {name} | {100 * statistics.median(werte['sweep']):.1f} % "
              f"({', '.join(f'{100 * w:.1f}' for w in werte['sweep'])}) "
              f"| {100 * statistics.median(werte['leer']):.1f} % | {start} |")


if __name__ == "__main__":
    main()
