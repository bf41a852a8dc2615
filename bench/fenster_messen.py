"""Measures the real window under Xvfb: the time from exec to a visible, drawn window, against a
bare GLFW + Dear ImGui window with one button (bench/minimal_fenster.cpp), and the CPU the
program's window costs while nobody touches it.

    python3 bench/fenster_messen.py --sudoku build/sudoku --minimal build/bench/minimal_fenster

Start-up: the two programs are started alternately, one at a time, each in the same X server
(first one unmeasured start of each, so that Mesa's shader cache is warm for both). The clock
runs from just before exec until the screen row at y = ZEILE holds a pixel of the board's light
blue #ADD8E6: in the program the first row of cells, in the yardstick its button. The screen is
read with XGetImage on the root window, which returns what is actually visible.

Idle: the program's user and system time from /proc/PID/stat over the idle period, once its
first frames have settled, with the pointer outside the window and then resting on the board.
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from x_umgebung import Programm, XServer, aufraeumen_bei_sigterm  # noqa: E402

HELLBLAU = bytes((0xE6, 0xD8, 0xAD))  # as a 32-bit pixel in memory: blue, green, red
ZEILE = 34                            # a screen row through both programs' light blue


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Bildschirmzeile:
    """One row of the screen, read straight from the X server."""

    def __init__(self, anzeige, breite):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.verbindung = self.x11.XOpenDisplay(anzeige.encode())
        if not self.verbindung:
            raise RuntimeError(f"cannot open display {anzeige}")
        self.wurzel = self.x11.XDefaultRootWindow(self.verbindung)
        self.breite = breite

    def hat_hellblau(self, y):
        bild = self.x11.XGetImage(self.verbindung, self.wurzel, 0, y, self.breite, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not bild:
            return False
        try:
            b = bild.contents
            if b.bits_per_pixel != 32:
                raise RuntimeError("expected a 24-bit screen with 32-bit pixels")
            zeile = ctypes.string_at(b.data, b.bytes_per_line)
            return any(zeile[i:i + 3] == HELLBLAU for i in range(0, 4 * self.breite, 4))
        finally:
            self.x11.XFree(bild.contents.data)
            self.x11.XFree(bild)

    def schliessen(self):
        self.x11.XCloseDisplay(self.verbindung)


def bis_sichtbar(x, zeile, befehl, ordner):
    """Seconds from exec until the light blue shows in the screen row; the program is then closed."""
    with Programm(befehl, x.umgebung(), ordner) as programm:
        start = time.perf_counter()
        ende = start + 30
        while not zeile.hat_hellblau(ZEILE):
            if time.perf_counter() > ende or programm.prozess.poll() is not None:
                raise RuntimeError(f"{befehl[0]} showed nothing: {programm.stderr()}")
            time.sleep(0.002)  # leaves the cores to the program being timed
        dauer = time.perf_counter() - start
        programm.schliessen(x, programm.warte_auf_fenster(x, name="^(Sudoku|Minimal)$"))
    # Until the window is gone from the screen, the next start could be seen too early.
    while zeile.hat_hellblau(ZEILE):
        time.sleep(0.01)
    return dauer


def cpu_sekunden(pid):
    with open(f"/proc/{pid}/stat") as datei:
        felder = datei.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; felder starts at field 3.
    return (int(felder[11]) + int(felder[12])) / os.sysconf("SC_CLK_TCK")


def leerlauf(x, sudoku, ordner, sekunden):
    """Share of one core the program uses while idle: pointer outside, then resting on the board."""
    ergebnisse = {}
    with Programm([sudoku], x.umgebung(), ordner) as programm:
        fenster = programm.warte_auf_fenster(x)
        for name, (px, py) in (("Zeiger außerhalb", (x.breite - 5, x.hoehe - 5)), ("Zeiger auf dem Brett", (300, 200))):
            x.zeiger_nach(px, py)
            time.sleep(2)  # the frames after the move are done
            vorher = cpu_sekunden(programm.prozess.pid)
            time.sleep(sekunden)
            ergebnisse[name] = (cpu_sekunden(programm.prozess.pid) - vorher) / sekunden
        programm.schliessen(x, fenster)
    return ergebnisse


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sudoku", required=True)
    parser.add_argument("--minimal", required=True)
    parser.add_argument("--runden", type=int, default=10)
    parser.add_argument("--leerlauf", type=float, default=10.0, help="seconds of idle measurement")
    argumente = parser.parse_args()
    sudoku = os.path.abspath(argumente.sudoku)
    minimal = os.path.abspath(argumente.minimal)
    aufraeumen_bei_sigterm()

    with XServer() as x, tempfile.TemporaryDirectory(prefix="fenster-messen-") as ordner:
        zeile = Bildschirmzeile(x.anzeige, x.breite)
        try:
            for befehl in ([sudoku], [minimal]):
                bis_sichtbar(x, zeile, befehl, ordner)  # warms Mesa's shader cache, not counted
            zeiten = {"sudoku": [], "minimal": []}
            for _ in range(argumente.runden):
                zeiten["sudoku"].append(bis_sichtbar(x, zeile, [sudoku], ordner))
                zeiten["minimal"].append(bis_sichtbar(x, zeile, [minimal], ordner))
        finally:
            zeile.schliessen()
        leer = leerlauf(x, sudoku, ordner, argumente.leerlauf)

    print(f"exec to a visible, drawn window, {argumente.runden} starts each, alternating:")
    for name, liste in zeiten.items():
        print(f"  {name:8} median {1000 * statistics.median(liste):7.1f} ms"
              f"   min {1000 * min(liste):7.1f} ms   max {1000 * max(liste):7.1f} ms")
    verhaeltnis = statistics.median(zeiten["sudoku"]) / statistics.median(zeiten["minimal"])
    print(f"  ratio sudoku / minimal (medians): {verhaeltnis:.2f}")
    print(f"idle CPU of the program's window over {argumente.leerlauf:g} s:")
    for name, anteil in leer.items():
        print(f"  {name}: {100 * anteil:.2f} % of one core")


if __name__ == "__main__":
    main()
