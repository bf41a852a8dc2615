"""Measures the private memory of the real window under Xvfb, beside a bare GLFW + Dear ImGui
window with one button (bench/minimal_fenster.cpp), split by the kind of mapping it lies in.

    python3 bench/speicher_messen.py --sudoku build/sudoku --minimal build/bench/minimal_fenster

Several builds go into the same series with --sudoku NAME=PATH, repeated (the build before a
change and after it).

Each program is started alternately, one at a time, in the same X server, left to settle once its
window shows, and read from /proc/PID/smaps: its anonymous pages (the memory only it holds: what
it allocated, and its copies of pages of files it wrote to) summed per kind of mapping. Not
Private_Dirty: that also counts a freshly linked binary's pages that still wait in the page cache
to be written to disk, which belong to the file. The kinds:
  heap     [heap], malloc's main arena
  anonym   anonymous mappings: malloc's large blocks and other threads' arenas, the software
           renderer's buffers and textures
  treiber  Mesa and LLVM (their code's relocated data, their own data)
  biblio   every other shared library, the program itself
  sonst    stacks, the vDSO, files mapped for writing
Medians over the runs, per kind and in all; beside each the difference to the bare window, in MiB.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from x_umgebung import Programm, XServer, aufraeumen_bei_sigterm  # noqa: E402

ARTEN = ("heap", "anonym", "treiber", "biblio", "sonst")
TREIBER = ("dri", "mesa", "LLVM", "libgallium", "libglapi", "libGLX_mesa", "libEGL_mesa", "libdrm", "swrast")


def art(pfad):
    if pfad == "[heap]":
        return "heap"
    if pfad == "" or pfad.startswith("[anon"):
        return "anonym"
    if pfad.startswith("/") and ".so" in pfad:
        name = os.path.basename(pfad)
        return "treiber" if any(t in pfad for t in TREIBER) or name.startswith("libLLVM") else "biblio"
    if pfad.startswith("/") and os.access(pfad, os.X_OK) and not os.path.isdir(pfad):
        return "biblio"
    return "sonst"


def privat(pid):
    """Private_Dirty in KiB per kind of mapping."""
    summen = dict.fromkeys(ARTEN, 0)
    pfad = ""
    with open(f"/proc/{pid}/smaps") as datei:
        for zeile in datei:
            teile = zeile.split()
            if not teile[0].endswith(":"):
                # A mapping's first line: address range, permissions, offset, device, inode, path.
                pfad = " ".join(teile[5:]) if len(teile) > 5 else ""
            elif teile[0] == "Anonymous:":
                summen[art(pfad)] += int(teile[1])
    return summen


def messen(x, befehl, name, ordner, ruhe):
    with Programm(befehl, x.umgebung(), ordner) as programm:
        fenster = programm.warte_auf_fenster(x, name=name)
        x.zeiger_nach(x.breite - 5, x.hoehe - 5)
        time.sleep(ruhe)  # start-up's frames done, the window idle
        ergebnis = privat(programm.prozess.pid)
        programm.schliessen(x, fenster)
    return ergebnis


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sudoku", required=True, action="append", help="PATH or NAME=PATH, repeatable")
    parser.add_argument("--minimal", required=True)
    parser.add_argument("--runden", type=int, default=3)
    parser.add_argument("--ruhe", type=float, default=2.0, help="seconds after the window shows")
    argumente = parser.parse_args()
    programme = {}
    for angabe in argumente.sudoku:
        name, _, pfad = angabe.rpartition("=")
        programme[name or "sudoku"] = ([os.path.abspath(pfad)], "^Sudoku$")
    programme["minimal"] = ([os.path.abspath(argumente.minimal)], "^Minimal$")
    aufraeumen_bei_sigterm()

    # In turn, one run of each program a round, so that all of them meet the same machine.
    werte = {name: {a: [] for a in ARTEN} for name in programme}
    with XServer() as x, tempfile.TemporaryDirectory(prefix="speicher-messen-") as ordner:
        for _ in range(argumente.runden):
            for name, (befehl, fenstername) in programme.items():
                for a, kib in messen(x, befehl, fenstername, ordner, argumente.ruhe).items():
                    werte[name][a].append(kib)

    def median_mib(name, a=None):
        arten = [a] if a else ARTEN
        return statistics.median(sum(werte[name][k][i] for k in arten) for i in range(argumente.runden)) / 1024

    print(f"private (anonymous) memory after start-up, MiB, medians of {argumente.runden} runs;"
          " in brackets the difference to the bare window:")
    print("  " + " ".join(f"{k:>16}" for k in ("kind", *programme)))
    for a in (*ARTEN, None):
        zellen = [f"{median_mib(name, a):7.2f} ({median_mib(name, a) - median_mib('minimal', a):+6.2f})"
                  for name in programme]
        print("  " + " ".join(f"{k:>16}" for k in (a or "total", *zellen)))


if __name__ == "__main__":
    main()
