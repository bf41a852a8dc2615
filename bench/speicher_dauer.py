"""Whether the program's private memory grows during play: rounds of every game type at two zooms,
both themes, the about dialog and the file dialog, with the memory read after each round.

    python3 bench/speicher_dauer.py --sudoku build/sudoku --runden 10

Several builds go into the same run with --sudoku NAME=PATH, repeated. Each is started in turn
in the same X server, its window sized to 800 x 700 at the screen's top left,
and driven by clicks and keys at the places the window has at scale 1. A round: each of the six
type buttons, each board at zoom 2 and back to 1 (typed into the zoom slider: every change builds
the fonts anew), the dark theme and the light one from "Ansicht", the about dialog from "Hilfe"
(closed by a click beside it), and "Datei öffnen…" from "Datei", cancelled with Escape. The
memory is counted as bench/speicher_messen.py counts it (anonymous pages, all kinds), once the
window has been idle for a while after start-up and after each round.

Prints, per build, the memory after start-up and after each round, and the growth from the first
round to the last: memory that the first round does not reach again (a font size, GTK loaded)
is part of the first round, what grows after it is what play would pile up.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, "..", "tests", "e2e"))
sys.path.insert(0, HIER)
from speicher_messen import privat  # noqa: E402
from x_umgebung import Programm, XServer, XVerbindung, aufraeumen_bei_sigterm  # noqa: E402

BREITE, HOEHE = 800, 700
# Places in the window at scale 1 (its top left at the screen's): the six type buttons down the
# left panel, the zoom slider under them, the three menus and their lines.
TYPEN_X, TYPEN_Y = 24, (80, 102, 124, 146, 168, 190)
ZOOM = (60, 212)
DATEI, ANSICHT = (25, 9), (75, 9)
DATEI_OEFFNEN_Y = 64
HELL_Y, DUNKEL_Y = 31, 47
DANEBEN = (BREITE - 10, HOEHE - 10)  # a place in the window with nothing to hover
PAUSE = 0.4  # seconds for a click's frames
RUHE = 2.0  # seconds of idle before the memory is read
WARTEZEIT = 60  # seconds at most for the file dialog to come or go


def kib(pid):
    return sum(privat(pid).values())


class Spieler:
    def __init__(self, x, programm, fenster):
        self.x = x
        self.programm = programm
        self.fenster = fenster

    def klick(self, ort, pause=PAUSE):
        self.x.klicken(*ort)
        time.sleep(pause)

    def menue(self, menue, zeile_y):
        self.klick(menue)
        self.klick((menue[0] + 20, zeile_y))

    def zoom(self, wert):
        # Ctrl+click turns the slider into a field.
        self.x.xdotool("mousemove", str(ZOOM[0]), str(ZOOM[1]), "keydown", "ctrl", "click", "1", "keyup", "ctrl",
                       "key", "ctrl+a", "type", wert)
        self.x.xdotool("key", "Return")
        time.sleep(PAUSE)

    def dialoge(self):
        """The program's other visible windows (the file chooser): GTK names them after the
        program's file."""
        name = "^" + re.escape(os.path.basename(self.programm.befehl[0])) + "$"
        gefunden = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                  env=self.x.umgebung(), capture_output=True, text=True, timeout=30).stdout
        return [int(f) for f in gefunden.split() if int(f) != self.fenster]

    def datei_dialog(self):
        self.menue(DATEI, DATEI_OEFFNEN_Y)
        ende = time.monotonic() + WARTEZEIT
        while not self.dialoge():
            if time.monotonic() > ende or self.programm.prozess.poll() is not None:
                self.x.bildschirmfoto(os.path.join(self.programm.ordner, "kein-dialog.png"))
                raise RuntimeError(f"the file dialog did not appear, see {self.programm.ordner}")
            time.sleep(0.1)
        # Away from the dialog: a tooltip under the pointer can take the Escape meant for it.
        self.x.zeiger_nach(self.x.breite - 5, self.x.hoehe - 5)
        time.sleep(1.0)  # drawn and ready for keys
        dialog = self.dialoge()[0]
        ende = time.monotonic() + WARTEZEIT
        with XVerbindung(self.x.anzeige) as verbindung:
            while self.dialoge():
                if time.monotonic() > ende:
                    self.x.bildschirmfoto(os.path.join(self.programm.ordner, "dialog-offen.png"))
                    raise RuntimeError(f"the file dialog did not close, see {self.programm.ordner}")
                if not verbindung.hat_fokus(dialog):
                    self.x.xdotool("windowfocus", str(dialog))  # no window manager gives it
                    time.sleep(0.2)
                self.x.xdotool("key", "Escape")
                time.sleep(1.0)

    def runde(self):
        for y in TYPEN_Y:
            self.klick((TYPEN_X, y))
            self.zoom("2")
            self.zoom("1")
        self.menue(ANSICHT, DUNKEL_Y)
        self.menue(ANSICHT, HELL_Y)
        # By keyboard, as a click would leave the keyboard's first Return to show the focus:
        # F10 opens "Datei", Left goes round to "Hilfe", Return opens the dialog and, on
        # "Schließen", closes it. The keys go to the game window, which the file dialog of the
        # round before had the focus taken from.
        self.x.xdotool("windowfocus", str(self.fenster))
        for taste in ("F10", "Left", "Return", "Return"):
            self.x.xdotool("key", taste)
            time.sleep(PAUSE)
        self.datei_dialog()


def dauerlauf(x, pfad, runden, ordner):
    with Programm([pfad], x.umgebung(), ordner) as programm:
        fenster = programm.warte_auf_fenster(x)
        x.xdotool("windowsize", str(fenster), str(BREITE), str(HOEHE))
        x.xdotool("windowfocus", str(fenster))  # for the keys; there is no window manager to give it
        x.zeiger_nach(*DANEBEN)
        time.sleep(RUHE)
        werte = [kib(programm.prozess.pid)]
        spieler = Spieler(x, programm, fenster)
        for _ in range(runden):
            spieler.runde()
            x.zeiger_nach(*DANEBEN)
            time.sleep(RUHE)
            werte.append(kib(programm.prozess.pid))
        programm.schliessen(x, fenster)
    return werte


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sudoku", required=True, action="append", help="PATH or NAME=PATH, repeatable")
    parser.add_argument("--runden", type=int, default=10)
    argumente = parser.parse_args()
    aufraeumen_bei_sigterm()
    ordner = tempfile.mkdtemp(prefix="speicher-dauer-")  # kept: a failure leaves its screenshot there
    with XServer() as x:
        for angabe in argumente.sudoku:
            name, _, pfad = angabe.rpartition("=")
            werte = [w / 1024 for w in dauerlauf(x, os.path.abspath(pfad), argumente.runden, ordner)]
            print(f"{name or 'sudoku'}: private memory, MiB: start-up {werte[0]:.2f}, after each round "
                  + " ".join(f"{w:.2f}" for w in werte[1:]))
            print(f"  growth from round 1 to round {argumente.runden}: {werte[-1] - werte[1]:+.2f} MiB"
                  f" (largest after round 1: {max(werte[1:]) - werte[1]:+.2f})")


if __name__ == "__main__":
    main()
