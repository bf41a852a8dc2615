"""Takes the screenshot of the README from the real program: a "3x3" game in progress, with the
empty cells showing only the symbols still possible there.

    python3 scripts/bildschirmfoto.py [--programm build/sudoku] [--ausgabe docs/bildschirmfoto.png]

The program runs in an X server of its own (tests/e2e/x_umgebung.py: Xvfb, Mesa's software
OpenGL, a temporary home). The script clicks the symbols of a puzzle into the board with xdotool,
waits after each click until the cell shows it, clicks "Nur Mögliche Anzeigen", moves the pointer
off the window and takes the window with ImageMagick's import. The PNG carries no time stamp, so
a renewed picture differs from the old one only where the window does.
"""

import argparse
import os
import subprocess
import sys
import tempfile

WURZEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(WURZEL, "tests", "e2e"))
from x_umgebung import (WARTEZEIT, Programm, XServer, XVerbindung, aufraeumen_bei_sigterm,  # noqa: E402
                        knopffarbe, laeufe)

DUNKELROT = (0x8B, 0x00, 0x00)  # the board's frame and lines

# The "3x3" board at zoom 1, in pixels on a 96-dpi display.
ZELLE = 60
QUADRAT = 20
RAHMEN = 2

# A well-known puzzle, row by row; "." is an empty cell. Its 30 symbols are entered by clicks.
RAETSEL = [
    "53..7....",
    "6..195...",
    ".98....6.",
    "8...6...3",
    "4..8.3..1",
    "7...2...6",
    ".6....28.",
    "...419..5",
    "....8..79",
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--programm", default=os.path.join(WURZEL, "build", "sudoku"))
    parser.add_argument("--ausgabe", default=os.path.join(WURZEL, "docs", "bildschirmfoto.png"))
    argumente = parser.parse_args()
    programm_pfad = os.path.abspath(argumente.programm)
    ausgabe = os.path.abspath(argumente.ausgabe)
    if not os.access(programm_pfad, os.X_OK):
        sys.exit(f"{programm_pfad}: no program; build it first (cmake --build build --target sudoku)")

    aufraeumen_bei_sigterm()
    with tempfile.TemporaryDirectory(prefix="sudoku-bildschirmfoto-") as ordner, XServer() as x, \
            Programm([programm_pfad], x.umgebung(), ordner) as programm:
        fenster = programm.warte_auf_fenster(x)
        weg = (x.breite - 5, x.hoehe - 5)  # outside the window: nothing hovered
        x.zeiger_nach(*weg)
        bild_pfad = os.path.join(ordner, "schirm.png")
        bild = x.warte_auf_bild(bild_pfad, lambda b: b.umriss(DUNKELROT) is not None)
        brett = bild.umriss(DUNKELROT)
        if brett is None:
            sys.exit("no board on the screen")
        if (brett[2] - brett[0], brett[3] - brett[1]) != (9 * ZELLE + 2 * RAHMEN,) * 2:
            sys.exit(f"the board is not an empty \"3x3\" board at zoom 1: {brett}")

        def zelle(zeile, spalte):
            x0 = brett[0] + RAHMEN + spalte * ZELLE
            y0 = brett[1] + RAHMEN + zeile * ZELLE
            return x0, y0, x0 + ZELLE, y0 + ZELLE

        # Each symbol: a click on its square in the empty cell, then wait until the cell has
        # changed, so a lost click stops the script instead of spoiling the picture.
        for zeile, text in enumerate(RAETSEL):
            for spalte, zeichen in enumerate(text):
                if zeichen == ".":
                    continue
                wert = int(zeichen)
                x0, y0, x1, y1 = zelle(zeile, spalte)
                vorher = bild.rechteck(x0, y0, x1, y1)
                qx = x0 + ((wert - 1) % 3) * QUADRAT + QUADRAT // 2
                qy = y0 + ((wert - 1) // 3) * QUADRAT + QUADRAT // 2
                x.klicken(qx, qy)
                x.zeiger_nach(*weg)
                bild = x.warte_auf_bild(bild_pfad, lambda b: b.rechteck(x0, y0, x1, y1) != vorher)
                if bild.rechteck(x0, y0, x1, y1) == vorher:
                    sys.exit(f"the click on {wert} in cell ({zeile}, {spalte}) did not arrive")

        # "Nur Mögliche Anzeigen": the second pale blue button down the right panel, below
        # "Spiel Lösen". Looked for in a column just inside the buttons' right end, in their
        # padding, where no letter of the caption cuts the run in two.
        fx0, fy0, breite, hoehe = x.fenster_geometrie(fenster)
        fx1, fy1 = fx0 + breite, fy0 + hoehe
        spalte = fx1 - 10
        knoepfe = [(a, e) for a, e in laeufe(knopffarbe(bild.farbe(spalte, y)) for y in range(fy0, fy1))
                   if e - a > 10]
        if len(knoepfe) < 2:
            sys.exit(f"the right panel's two buttons were not found: {knoepfe}")
        oben, unten = knoepfe[1]
        vorher = bild.rechteck(brett[0], brett[1], brett[2], brett[3])
        x.klicken(spalte, fy0 + (oben + unten) // 2)
        x.zeiger_nach(*weg)
        bild = x.warte_auf_bild(bild_pfad, lambda b: b.rechteck(brett[0], brett[1], brett[2], brett[3]) != vorher)
        if bild.rechteck(brett[0], brett[1], brett[2], brett[3]) == vorher:
            sys.exit("the click on \"Nur Mögliche Anzeigen\" did not change the board")

        # The window alone, without time stamps in the PNG.
        os.makedirs(os.path.dirname(ausgabe), exist_ok=True)
        subprocess.run(["import", "-window", str(fenster), "-define", "png:exclude-chunks=date,time",
                        "-strip", ausgabe], env=x.umgebung(), check=True, timeout=WARTEZEIT)

        with XVerbindung(x.anzeige) as verbindung:
            verbindung.fenster_schliessen(fenster)
        status = programm.warte_ende()
        if status != 0:
            sys.exit(f"the program ended with status {status}: {programm.stderr()}")
    print(ausgabe)


if __name__ == "__main__":
    main()
