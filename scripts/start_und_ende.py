"""Starts the real program in an X server of its own, clicks once on the board, closes the window
the way a window manager's close button does, and exits with the program's exit status.

    python3 scripts/start_und_ende.py [--wartezeit SECONDS] -- [valgrind ...] build/sudoku

Everything after "--" is the command; a tool such as valgrind may stand before the program. It
runs in a fresh folder and home: give paths inside options (--log-file=...) absolute. The
program's standard error is copied to ours. Used by scripts/lecksuche.sh; the end-to-end tests in
tests/e2e check what the window shows, this only drives a run from start to end.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from x_umgebung import Programm, XServer, XVerbindung, aufraeumen_bei_sigterm  # noqa: E402

# Where the first cell of the board lies in the window at the first size, in points: the left
# panel, the central area's margin and the board's frame, then about the middle of the cell.
ZELLE_X = 150 + 8 + 2 + 30
ZELLE_Y = 24 + 8 + 2 + 30


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wartezeit", type=float, default=300.0,
                        help="seconds for the window to appear and for the program to end")
    if "--" not in sys.argv:
        parser.error("the command follows --")
    trenner = sys.argv.index("--")
    argumente = parser.parse_args(sys.argv[1:trenner])
    # The program runs in a folder of its own, so paths are made absolute first.
    befehl = [os.path.abspath(a) if os.path.exists(a) else a for a in sys.argv[trenner + 1:]]

    aufraeumen_bei_sigterm()
    # The X server's fresh home is also the program's working folder.
    with XServer() as x, Programm(befehl, x.umgebung(), x.home) as programm:
        try:
            fenster = programm.warte_auf_fenster(x, wartezeit=argumente.wartezeit)
            geometrie = dict(zeile.split("=", 1)
                             for zeile in x.xdotool("getwindowgeometry", "--shell", str(fenster)).split())
            # A click that enters a symbol, then time for the frames that show it.
            x.klicken(int(geometrie["X"]) + ZELLE_X, int(geometrie["Y"]) + ZELLE_Y)
            time.sleep(2)
            with XVerbindung(x.anzeige) as verbindung:
                verbindung.fenster_schliessen(fenster)
            status = programm.warte_ende(argumente.wartezeit)
        finally:
            sys.stderr.write(programm.stderr())
    sys.exit(status)


if __name__ == "__main__":
    main()
