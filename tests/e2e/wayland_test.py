"""End-to-end tests of the real program on a headless Wayland compositor (sway): its window and
app id, the board in the output's physical pixels, a click and a fast run of keys through one
virtual pointer and keyboard, closing from the compositor, the same board pixel for pixel as on an
X server at the same scale, and the GTK dialogs as children of the game window (through
xdg-foreign) and, on a compositor without it, on their own.

    python3 wayland_test.py --programm build/sudoku --eingabe build/tests/e2e/wayland_eingabe \\
        --bilder build/e2e-bilder [unittest arguments]

Screenshots stay in the --bilder folder, one subfolder per test. Without sway, grim or the input
client (not built where the Wayland development files are missing) the tests are skipped with
status 77.
"""

import argparse
import contextlib
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_test import spielstand_text  # noqa: E402
from fenster_test import HOVERBLAU, HOVERGRAU, SCHWARZ, Brett  # noqa: E402
from wayland_umgebung import Eingabe, OhneGlobale, Sway  # noqa: E402
from x_umgebung import (DUNKELROT, HELLBLAU, QUADRAT, RAHMEN, WARTEZEIT, ZELLE, Programm, XServer,  # noqa: E402
                        abweichung, aufraeumen_bei_sigterm, dunkel, ordner_fuer)

PROGRAMM = None
EINGABE = None
BILDER = None

APP_ID = "de.sudoku_spiel.Sudoku"  # the desktop entry's id

# Places in the left panel below its widgets, in points: nothing there reacts to the pointer, the
# pointer's image, which grim's screenshots show, stays off the board, and both lie inside the
# window also at its first size (864 x 584 points), before the compositor has tiled it.
ABSEITS = (40, 500)
ABSEITS_2 = (40, 450)
# In points: a margin around a dialog for the shadow GTK draws outside it (11 points seen below
# the question), and one around the pointer's hot spot for its image (up to 24 points).
SCHATTEN = 24
ZEIGERBILD = 32

# The keys typed after the click on the 5 of cell (0, 0), which keeps the focus on that cell:
# to the 4 of cell (0, 1), Space enters it, Space empties it again (the focus stays on the square
# of the 4), right to the 5, down to the 8, Enter enters it. A key lost, doubled or out of order
# leaves another board. The focused cell is drawn as if hovered until the pointer moves again.
TASTEN = ("Right", "space", "space", "Right", "Down", "Return")


def ohne_hover(bild):
    """The board is there, and no square shows the pointer on it."""
    umriss = bild.umriss(DUNKELROT)
    if umriss is None:
        return False
    pixel = bild.rechteck(*umriss)
    return not any(m.start() % 3 == 0 for m in re.finditer(re.escape(bytes(HOVERGRAU)), pixel))


def gezeigt(bild, punkt, s):
    """Whether the square around punkt is drawn as under the pointer; looked at above and left of
    punkt, beside the pointer's image."""
    return bild.farbe(round(punkt[0] - 6 * s), round(punkt[1] - 6 * s)) == HOVERGRAU


def innen(bild, brett, zeile, spalte):
    """A cell's pixels without its outline, its box lines and a focus mark (3 points at each edge):
    the same symbol gives the same pixels in any cell."""
    x0, y0, x1, y1 = (round(wert) for wert in brett.zellrechteck(zeile, spalte))
    rand = math.ceil(3 * brett.s)
    return bild.rechteck(x0 + rand, y0 + rand, x1 - rand, y1 - rand)


class Ablauf:
    """The same steps on either display server: clicks give the board a reference 8 in cell (0, 2)
    and a 5 in cell (0, 0), then TASTEN. `treiber` moves, clicks and types in physical pixels;
    `server` takes the screenshots. ursprung: where the window's own area begins on the screen, in
    physical pixels (a window the compositor does not put at the corner)."""

    def __init__(self, server, treiber, s, ordner, ursprung=(0, 0)):
        self.server = server
        self.treiber = treiber
        self.s = s
        self.ordner = ordner
        self.abseits = (ursprung[0] + round(ABSEITS[0] * s), ursprung[1] + round(ABSEITS[1] * s))
        self.abseits_2 = (ursprung[0] + round(ABSEITS_2[0] * s), ursprung[1] + round(ABSEITS_2[1] * s))

    def bild(self, name, bedingung, was):
        """The screenshot once bedingung holds; fails with was if it does not within the wait."""
        bild = self.server.warte_auf_bild(os.path.join(self.ordner, name), bedingung)
        if not bedingung(bild):
            raise AssertionError(f"{was} (screenshot: {os.path.join(self.ordner, name)})")
        return bild

    def quadrat(self, brett, zeile, spalte, symbol):
        """The middle of a symbol's square in an empty "3x3" cell."""
        x0, y0, _, _ = brett.zellrechteck(zeile, spalte)
        q = QUADRAT * self.s
        return (round(x0 + ((symbol - 1) % 3 + 0.5) * q), round(y0 + ((symbol - 1) // 3 + 0.5) * q))

    def zeigen(self, punkt):
        """The pointer to punkt and one point on. GLFW 3.4 on Wayland takes the pointer's position
        from motion only, not from its entering the window, which is all that a pointer put
        straight into the window sends. A whole point, not a pixel: at scale 2, Debian testing's
        sway sends no motion for half a point, and ImGui, which counts the first position after
        an unknown one as no move, would not see the pointer move at all."""
        self.treiber.zeiger_nach(*punkt)
        self.treiber.zeiger_nach(punkt[0] + max(1, round(self.s)), punkt[1])

    def start(self):
        """The board, the program aware of the pointer (a square it is moved onto is drawn under
        it), then nothing under the pointer; and the pixels of an empty cell."""
        brett = Brett(self.bild("0-brett.png", lambda b: b.umriss(DUNKELROT) is not None, "no board"), self.s)
        quadrat = self.quadrat(brett, 8, 8, 5)
        self.zeigen(quadrat)
        self.bild("0-zeiger.png", lambda b: gezeigt(b, quadrat, self.s), "the square under the pointer is not shown so")
        self.treiber.zeiger_nach(*self.abseits)
        bild = self.bild("1-start.png", ohne_hover, "a square is still shown under the pointer")
        brett = Brett(bild, self.s)
        return bild, brett, innen(bild, brett, 0, 0)

    def klicks(self, brett, leer):
        """The 8 into cell (0, 2), the 5 into cell (0, 0); returns the screenshot with the pointer
        away again."""
        for zeile, spalte, symbol in ((0, 2, 8), (0, 0, 5)):
            self.treiber.klicken(*self.quadrat(brett, zeile, spalte, symbol))
        self.treiber.zeiger_nach(*self.abseits)
        return self.bild("2-nach-klicks.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 0) != leer
                         and innen(b, brett, 0, 2) != leer, "the clicks did not fill cells (0, 0) and (0, 2)")

    def tasten(self, brett, leer):
        """TASTEN at once, then the pointer moved within the panel; returns the screenshot once cell
        (0, 1) shows the reference 8 of cell (0, 2)."""
        self.treiber.tasten(*TASTEN)
        self.treiber.zeiger_nach(*self.abseits_2)
        return self.bild("3-nach-tasten.png",
                         lambda b: innen(b, brett, 0, 2) != leer and innen(b, brett, 0, 1) == innen(b, brett, 0, 2),
                         "the keys did not enter the 8 into cell (0, 1)")


class XTreiber:
    """The same input on an X server, through xdotool. The keys keep xdotool's 12 ms between them:
    GLFW's X11 backend drops a press whose server time is not later than the last press of the
    same key (its filter for presses repeated by the input method), and two Spaces sent in the
    same millisecond would be one."""

    def __init__(self, x):
        self.x = x

    def zeiger_nach(self, px, py):
        self.x.zeiger_nach(px, py)

    def klicken(self, px, py):
        self.x.klicken(px, py)

    def tasten(self, *namen):
        self.x.xdotool("key", "--delay", "12", *namen)


class FensterTest(unittest.TestCase):
    """The program's own window on sway at scale 2, seen in physical pixels."""

    def test_brett_klick_und_tasten(self):
        s = 2
        ordner = ordner_fuer(self, BILDER)
        with Sway(2560, 1800, s) as sway, Eingabe(EINGABE, sway) as eingabe, \
                Programm([PROGRAMM], sway.umgebung(), ordner) as programm:
            # Tiled without a border, the window is the whole output, in points.
            fenster = sway.warte_auf_fenster(programm, (1280, 900))
            self.assertEqual((fenster["rect"]["x"], fenster["rect"]["y"]), (0, 0))
            ablauf = Ablauf(sway, eingabe, s, ordner)
            vorher, brett, leer = ablauf.start()
            self.pruefe_brett(vorher, brett)

            x0, y0, x1, y1 = brett.zellrechteck(0, 0)
            fern = brett.zellrechteck(8, 8)

            # A reference 8 in cell (0, 2), entered with the pointer: the keys below must leave
            # exactly this symbol in cell (0, 1).
            eingabe.klicken(*ablauf.quadrat(brett, 0, 2, 8))
            mit_acht = sway.warte_auf_bild(os.path.join(ordner, "2-acht.png"),
                                           lambda b: innen(b, brett, 0, 2) != leer)
            self.assertNotEqual(innen(mit_acht, brett, 0, 2), leer)

            # A click on the square of the 5 of the top-left cell: the cell turns into one square,
            # grey with a dark blue symbol under the pointer. (grim shows the pointer's image, so
            # the symbol is measured below, with the pointer away.)
            qx, qy = x0 + QUADRAT * s, y0 + QUADRAT * s
            klein = vorher.umriss_von(qx, qy, qx + QUADRAT * s, qy + QUADRAT * s, dunkel)
            self.assertIsNotNone(klein)
            ecken = [(x0, y0), (x1 - QUADRAT * s, y0), (x0, y1 - QUADRAT * s)]  # the pointer lies on the fourth
            mx, my = ablauf.quadrat(brett, 0, 0, 5)
            eingabe.klicken(mx, my)
            nachher = sway.warte_auf_bild(os.path.join(ordner, "3-klick.png"),
                                          lambda b: b.farbe(x0 + 3 * s, y0 + 3 * s) == HOVERGRAU)
            self.assertEqual(nachher.farbe(x0 + 3 * s, y0 + 3 * s), HOVERGRAU)
            self.assertEqual(nachher.farbe(x1 - 3 * s, y1 - 3 * s), HOVERGRAU)
            for ex, ey in ecken:
                self.assertEqual(nachher.zaehle(ex, ey, ex + QUADRAT * s, ey + QUADRAT * s, dunkel), 0, (ex, ey))
            self.assertGreater(nachher.zaehle(x0, y0, x1, y1, lambda f: f == HOVERBLAU), 0)
            # The click reached only this cell.
            self.assertEqual(nachher.rechteck(*fern), vorher.rechteck(*fern))

            # Pointer away: the board's colours, a black symbol drawn at 48 points instead of 16,
            # three times as high as the small 5, centred on its cell.
            eingabe.zeiger_nach(*ablauf.abseits)
            weg = sway.warte_auf_bild(os.path.join(ordner, "4-zeiger-weg.png"),
                                      lambda b: ohne_hover(b) and b.farbe(x0 + 3 * s, y0 + 3 * s) == HELLBLAU)
            self.assertEqual(weg.farbe(x0 + 3 * s, y0 + 3 * s), HELLBLAU)
            self.assertGreater(weg.zaehle(x0, y0, x1, y1, lambda f: f == SCHWARZ), 0)
            sx0, sy0, sx1, sy1 = weg.umriss_von(x0, y0, x1, y1, dunkel)
            self.assertAlmostEqual((sy1 - sy0) / (klein[3] - klein[1]), 3.0, delta=0.35)
            self.assertLessEqual(abs((sx0 + sx1) / 2 - (x0 + x1) / 2), 3 * s)
            self.assertLessEqual(abs((sy0 + sy1) / 2 - (y0 + y1) / 2), 3 * s)
            fuenf = innen(weg, brett, 0, 0)
            acht = innen(weg, brett, 0, 2)
            self.assertNotEqual(fuenf, leer)
            self.assertNotEqual(fuenf, acht)

            # The keys, typed at once into the window that has the keyboard focus; the focus
            # within it is on cell (0, 0), where the last click was.
            self.assertTrue(sway.fenster_von(programm.prozess.pid)["focused"])
            eingabe.tasten(*TASTEN)
            eingabe.zeiger_nach(*ablauf.abseits_2)
            getippt = sway.warte_auf_bild(os.path.join(ordner, "5-nach-tasten.png"),
                                          lambda b: innen(b, brett, 0, 1) == acht)
            self.assertEqual(innen(getippt, brett, 0, 1), acht, "cell (0, 1) does not show the 8")
            self.assertEqual(innen(getippt, brett, 0, 0), fuenf)
            self.assertEqual(innen(getippt, brett, 0, 2), acht)
            for zeile, spalte in ((0, 3), (1, 0), (1, 1), (8, 8)):
                self.assertEqual(innen(getippt, brett, zeile, spalte), innen(vorher, brett, zeile, spalte),
                                 (zeile, spalte))

            sway.swaymsg(f"[pid={programm.prozess.pid}] kill")
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())

    def pruefe_brett(self, bild, brett):
        """The "3x3" board as the X11 tests see it: its frame, the cells' fill and lines, and the
        small symbols of an empty cell."""
        s = brett.s
        seite = (9 * ZELLE + 2 * RAHMEN) * s
        self.assertEqual((brett.x1 - brett.x0, brett.y1 - brett.y0), (seite, seite))
        self.assertGreaterEqual(brett.x0, 158 * s)  # right of the left panel and its margin
        for zeile in range(9):
            for spalte in range(9):
                zx, zy = brett.zelle_links_oben(zeile, spalte)
                mitte = brett.zelle // 2
                self.assertEqual(bild.farbe(zx + 3 * s, zy + 3 * s), HELLBLAU, (zeile, spalte))
                if spalte < 8:
                    self.assertEqual(bild.farbe(zx + brett.zelle - 1, zy + mitte), DUNKELROT, (zeile, spalte))
                    self.assertEqual(bild.farbe(zx + brett.zelle, zy + mitte),
                                     DUNKELROT if spalte % 3 == 2 else HELLBLAU, (zeile, spalte))
                if zeile < 8:
                    self.assertEqual(bild.farbe(zx + mitte, zy + brett.zelle - 1), DUNKELROT, (zeile, spalte))
                    self.assertEqual(bild.farbe(zx + mitte, zy + brett.zelle),
                                     DUNKELROT if zeile % 3 == 2 else HELLBLAU, (zeile, spalte))
        x0, y0, x1, y1 = brett.zellrechteck(0, 0)
        q = QUADRAT * s
        for ex, ey in ((x0, y0), (x1 - q, y0), (x0, y1 - q), (x1 - q, y1 - q)):
            self.assertGreater(bild.zaehle(ex, ey, ex + q, ey + q, dunkel), 0, (ex, ey))

    def test_app_id_und_schliessen_durch_sway(self):
        ordner = ordner_fuer(self, BILDER)
        with Sway(2560, 1800, 2) as sway, Eingabe(EINGABE, sway), \
                Programm([PROGRAMM], sway.umgebung(), ordner) as programm:
            fenster = sway.warte_auf_fenster(programm)
            sway.bildschirmfoto(os.path.join(ordner, "offen.png"))
            self.assertEqual(fenster["app_id"], APP_ID)
            self.assertEqual(fenster["name"], "Sudoku")
            # The compositor asks the window to close (xdg_toplevel's close), as a close button does.
            sway.swaymsg(f"[pid={programm.prozess.pid}] kill")
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())
            self.assertEqual(programm.stdout(), "")


class ZurueckkommenTest(unittest.TestCase):
    """A click that comes with the pointer's return into the window, before any motion inside it.
    On Wayland the return brings only the pointer's entering the window, which carries where; GLFW
    3.4 passes on the entering without the position. The click must not act where the pointer was
    before it left."""

    # A floating window smaller than the output, so that the pointer can leave it.
    REGEL = ('for_window [app_id="^de\\.sudoku_spiel\\.Sudoku$"] '
             "floating enable, resize set 1000 850, move position 0 0")
    DRAUSSEN = (2300, 1700)  # physical pixels, right of and below the window

    def test_klick_gleich_nach_dem_zurueckkommen(self):
        s = 2
        ordner = ordner_fuer(self, BILDER)
        with Sway(2560, 1800, s, [self.REGEL]) as sway, Eingabe(EINGABE, sway) as eingabe, \
                Programm([PROGRAMM], sway.umgebung(), ordner) as programm:
            sway.warte_auf_fenster(programm, (1000, 850))
            ablauf = Ablauf(sway, eingabe, s, ordner)
            _, brett, leer = ablauf.start()
            vorher = ablauf.quadrat(brett, 0, 2, 8)
            ablauf.zeigen(vorher)
            ablauf.bild("2-ueber-0-2.png", lambda b: gezeigt(b, vorher, s), "the square under the pointer is not shown so")
            eingabe.zeiger_nach(*self.DRAUSSEN)
            ablauf.bild("3-draussen.png", ohne_hover, "a square is still shown under the pointer after it left")
            # Straight back in onto the 8 of cell (0, 4), and the click at once.
            eingabe.klicken(*ablauf.quadrat(brett, 0, 4, 8))
            # Then a click after a motion inside: once its 8 shows, the click before it has been
            # handled too.
            danach = ablauf.quadrat(brett, 0, 6, 8)
            ablauf.zeigen(danach)
            eingabe.klicken(*danach)
            eingabe.zeiger_nach(*ablauf.abseits)
            ende = ablauf.bild("4-ende.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 6) != leer,
                               "the click after a motion inside did not enter its 8")
            self.assertEqual(innen(ende, brett, 0, 2), leer,
                             "the click on cell (0, 4) right after the pointer came back acted on cell (0, 2), "
                             "where the pointer had left the window")
            # Cell (0, 4) shows the 8 (the click found its place) or stays empty (it was dropped).
            self.assertIn(innen(ende, brett, 0, 4), (leer, innen(ende, brett, 0, 6)))
            for spalte in (0, 1, 3, 5, 7, 8):
                self.assertEqual(innen(ende, brett, 0, spalte), leer, spalte)
            sway.swaymsg(f"[pid={programm.prozess.pid}] kill")
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())


def alle_zellen(bild, brett):
    """Every cell's pixels without a focus mark, row by row: what the board shows."""
    return [innen(bild, brett, zeile, spalte) for zeile in range(9) for spalte in range(9)]


def rechteck(knoten):
    """A node's rectangle in sway's tree, in points: (x, y, width, height)."""
    r = knoten["rect"]
    return r["x"], r["y"], r["width"], r["height"]


def warte_auf_datei(pfad, inhalt):
    """What the file holds once it holds inhalt (bytes), or at the end of the wait; None if it is
    not there."""
    ende = time.monotonic() + WARTEZEIT
    while True:
        gelesen = None
        if os.path.isfile(pfad):
            with open(pfad, "rb") as datei:
                gelesen = datei.read()
        if gelesen == inhalt or time.monotonic() > ende:
            return gelesen
        time.sleep(0.1)


def lage(fenster):
    """The windows of a process as a failure message shows them."""
    return [(k["id"], k["app_id"], k["name"], "floating" if f else "tiled", rechteck(k)) for k, f in fenster]


class Dialoge:
    """The program's GTK dialogs on sway, opened from the menu "Datei" by the keyboard. The game
    window and a dialog carry the same pid (pid: the one sway gives them); the game window is told
    by its node's id in sway's tree. Each dialog leaves sway's tree as it was while the dialog
    showed (NAME-baum.json) and a screenshot (NAME.png) in the test's folder."""

    def __init__(self, test, sway, eingabe, programm, ablauf, pid):
        self.test = test
        self.sway = sway
        self.eingabe = eingabe
        self.programm = programm
        self.ablauf = ablauf
        self.pid = pid
        self.spiel = self.warte_auf_spiel()["id"]

    def warte_auf_spiel(self):
        """The game window's node once it is tiled over the whole output."""
        return self.sway.warte_auf_fenster(self.programm, self.sway.ausgabe_in_punkten(), pid=self.pid)

    def punkte_zu_pixeln(self, knoten):
        x, y, b, h = rechteck(knoten)
        s = self.ablauf.s
        return round(x * s), round(y * s), round((x + b) * s), round((y + h) * s)

    def menuepunkt(self, runter, name):
        """F10 opens "Datei" with the focus on its first item; runter times Down and Return choose
        an item (2: "Datei öffnen…", 3: "Speichern unter…")."""
        s = self.ablauf.s
        streifen = (0, round(22 * s), round(120 * s), round(90 * s))  # below the menu bar's "Datei"
        vorher = self.sway.bildschirmfoto(os.path.join(self.ablauf.ordner, f"{name}-vor-menue.png"))
        self.eingabe.tasten("F10")
        self.ablauf.bild(f"{name}-menue.png", lambda b: b.rechteck(*streifen) != vorher.rechteck(*streifen),
                         'F10 did not open the menu "Datei"')
        self.eingabe.tasten(*["Down"] * runter, "Return")
        return vorher

    def fenster(self):
        """The program's windows now: (the game's node and floating flag, [(dialog, floating)])."""
        baum = self.sway.swaymsg("-t", "get_tree")
        fenster = self.sway.fenster_des_prozesses(self.pid, baum)
        spiel = [(k, f) for k, f in fenster if k["id"] == self.spiel]
        self.test.assertEqual(len(spiel), 1, f"the game window is gone: {lage(fenster)}")
        return baum, fenster, spiel[0], [(k, f) for k, f in fenster if k["id"] != self.spiel]

    def naechster(self, name):
        """The one dialog, once sway shows it with the keyboard focus, has given it its place and
        GTK has drawn it whole there: (its node, floating, the game's node, the game floating).
        A dialog can first ask for more than the output holds (GTK 3.24.52's file chooser, 949
        points high on an output of 900) and take the size sway allows a moment later: its place
        counts once it is the same before and after GTK drew it."""
        ende = time.monotonic() + WARTEZEIT
        platz = None
        while True:
            self.test.assertIsNone(self.programm.prozess.poll(), self.programm.stderr())
            baum, fenster, spiel, dialoge = self.fenster()
            if len(dialoge) == 1 and dialoge[0][0].get("visible") and dialoge[0][0].get("focused"):
                if rechteck(dialoge[0][0]) == platz:
                    break
                if platz is not None and time.monotonic() > ende:
                    self.test.fail(f"{name}: the dialog kept changing its place: {lage(fenster)}")
                platz = rechteck(dialoge[0][0])
                self.ruhig(self.punkte_zu_pixeln(dialoge[0][0]), name, "the dialog was not drawn, or kept changing")
                continue
            if time.monotonic() > ende:
                self.test.fail(f"{name}: no dialog with the keyboard focus: {lage(fenster)}")
            time.sleep(0.05)
        with open(os.path.join(self.ablauf.ordner, f"{name}-baum.json"), "w") as datei:
            json.dump(baum, datei, indent=1)
        dialog, schwebend = dialoge[0]
        return dialog, schwebend, spiel[0], spiel[1]

    def ruhig(self, bereich, name, was, vorher=None):
        """Waits until bereich (in pixels) is drawn (not of one colour), differs from vorher if
        given, and has stopped changing: keys sent while GTK still sets a dialog up can get lost,
        and a window that is still taking its size may yet take the pointer's coming in anew."""
        letztes = [None]

        def fertig(bild):
            jetzt = bild.rechteck(*bereich)
            gleich = jetzt == letztes[0] and jetzt != jetzt[:3] * (len(jetzt) // 3) and jetzt != vorher
            letztes[0] = jetzt
            return gleich

        return self.ablauf.bild(f"{name}.png", fertig, f"{name}: {was}")

    def zu(self, dialog, grund):
        """Waits until the dialog has left sway's tree."""
        ende = time.monotonic() + WARTEZEIT
        while any(k["id"] == dialog["id"] for k, _ in self.fenster()[3]):
            if time.monotonic() > ende:
                self.sway.bildschirmfoto(os.path.join(self.ablauf.ordner, "dialog-blieb-offen.png"))
                self.test.fail(f"the dialog did not close: {grund}")
            time.sleep(0.05)

    def tippen(self, dialog, name, *tasten):
        """Keys typed into the dialog, then Return once the dialog shows them."""
        vorher = self.ablauf.server.bildschirmfoto(os.path.join(self.ablauf.ordner, f"{name}-vor.png"))
        self.eingabe.tasten(*tasten)
        bereich = self.punkte_zu_pixeln(dialog)
        self.ruhig(bereich, f"{name}-getippt", "the dialog did not show the keys", vorher.rechteck(*bereich))
        self.eingabe.tasten("Return")


class DialogTestHilfen:
    """What the dialog tests do: the program started on sway with a working folder of its own (the
    file chooser starts there), the board with a 5 in cell (0, 0), and the checks of a dialog and
    of the game after it."""

    def starten(self, stapel, ordner, verborgen=()):
        """The program on a sway of its own at scale 2, connected through OhneGlobale where globals
        are to be hidden from it (verborgen); screenshots go to ordner. Returns (sway, the input,
        the program, Ablauf, Dialoge, board, its cells, the empty cell's pixels)."""
        self.arbeit = tempfile.mkdtemp(prefix="sudoku-wl-arbeit-")
        self.addCleanup(shutil.rmtree, self.arbeit, ignore_errors=True)
        sway = stapel.enter_context(Sway(2560, 1800, 2))
        eingabe = stapel.enter_context(Eingabe(EINGABE, sway))
        umgebung, pid = sway.umgebung(), None
        if verborgen:
            ohne = stapel.enter_context(OhneGlobale(sway, verborgen))
            umgebung, pid = ohne.umgebung(), ohne.pid
        programm = stapel.enter_context(Programm([PROGRAMM], umgebung, self.arbeit))
        ablauf = Ablauf(sway, eingabe, 2, ordner)
        dialoge = Dialoge(self, sway, eingabe, programm, ablauf, programm.prozess.pid if pid is None else pid)
        _, brett, leer = ablauf.start()
        eingabe.klicken(*ablauf.quadrat(brett, 0, 0, 5))
        eingabe.zeiger_nach(*ablauf.abseits)
        vorher = ablauf.bild("2-fuenf.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 0) != leer,
                             "the click did not enter the 5 into cell (0, 0)")
        return sway, eingabe, programm, ablauf, dialoge, brett, alle_zellen(vorher, brett), leer

    def dialog_pruefen(self, dialoge, name, klein, ueber_dem_spiel=True):
        """The next dialog, checked: the question or message (klein) or the file chooser, with the
        game's app id; floating over the game window, which is tiled at the output's size, or where
        the program was given no way to make it a child (ueber_dem_spiel False), tiled beside it."""
        dialog, schwebend, spiel, spiel_schwebend = dialoge.naechster(name)
        fenster = lage(dialoge.fenster()[1])
        x, y, b, h = rechteck(dialog)
        self.assertEqual(h < 300, klein, f"{name}: expected {'a question' if klein else 'the file chooser'}: {fenster}")
        if ueber_dem_spiel:
            self.assertTrue(schwebend, f"{name}: the dialog is tiled beside the game, not floating over it: {fenster}")
            self.assertFalse(spiel_schwebend, fenster)
            self.assertEqual(rechteck(spiel), (0, 0, *dialoge.sway.ausgabe_in_punkten()),
                             f"{name}: the game window did not keep its size: {fenster}")
            self.assertTrue(0 <= x and 0 <= y and x + b <= rechteck(spiel)[2] and y + h <= rechteck(spiel)[3],
                            f"{name}: the dialog is not over the game window: {fenster}")
        else:
            self.assertFalse(schwebend, f"{name}: the dialog floats, though xdg-foreign was hidden: {fenster}")
        self.assertEqual(dialog["app_id"], APP_ID, f"{name}: the dialog's app id is not the game's: {fenster}")
        return dialog

    def wie_vorher_und_klick(self, dialoge, eingabe, ablauf, brett, zellen, leer, name):
        """After a dialog: the game window tiled over the whole output, the board as before, and
        the next click enters the 8 of cell (0, 2). The cell the keyboard's focus went back to is
        drawn as if under the pointer until the pointer moves: it is moved first, once the window
        has its size and shows it (where the dialog was tiled beside it, sway has the pointer come
        into it anew, and GLFW knows where it is only after its next motion: Ablauf.zeigen)."""
        spiel = dialoge.warte_auf_spiel()
        dialoge.ruhig(dialoge.punkte_zu_pixeln(spiel), f"{name}-ruhig", "the game window kept changing")
        ablauf.zeigen(ablauf.abseits_2)
        ablauf.bild(f"{name}-danach.png", lambda b: alle_zellen(b, brett) == zellen,
                    f"{name}: the board is not as it was before the dialog")
        eingabe.klicken(*ablauf.quadrat(brett, 0, 2, 8))
        eingabe.zeiger_nach(*ablauf.abseits)
        ablauf.bild(f"{name}-klick.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 2) != leer,
                    f"{name}: the click after the dialog did not enter the 8 into cell (0, 2)")

    def beenden(self, dialoge, programm):
        """Closed from sway; the program says nothing about the dialogs on its error stream (GLib's
        warnings and criticals, xdg-foreign)."""
        dialoge.sway.swaymsg(f"[pid={dialoge.pid}] kill")
        self.assertEqual(programm.warte_ende(), 0, programm.stderr())
        self.assertNotRegex(programm.stderr(), r"(?i)xdg.foreign|-(WARNING|CRITICAL) \*\*")


class DialogeTest(DialogTestHilfen, unittest.TestCase):
    """The GTK dialogs belong to the game window on Wayland, as on X11: sway floats each of them
    over the game, which keeps its size (a dialog without a parent is tiled beside it and the game
    shrinks to half the output), and each carries the game's app id. "Datei öffnen…" is cancelled
    with Escape, "Speichern unter…" saves under a typed name; saving under it again asks the
    question, whose "Nein" brings the file chooser back. After each the board is as it was and
    the next click acts."""

    def test_dialoge_ueber_dem_spiel(self):
        with contextlib.ExitStack() as stapel:
            sway, eingabe, programm, ablauf, dialoge, brett, zellen, leer = self.starten(
                stapel, ordner_fuer(self, BILDER))

            dialoge.menuepunkt(2, "3-oeffnen")
            dialog = self.dialog_pruefen(dialoge, "3-oeffnen", klein=False)
            eingabe.tasten("Escape")
            dialoge.zu(dialog, "Escape did not cancel it")
            self.wie_vorher_und_klick(dialoge, eingabe, ablauf, brett, zellen, leer, "4-nach-oeffnen")

            dialoge.menuepunkt(3, "5-speichern")
            dialog = self.dialog_pruefen(dialoge, "5-speichern", klein=False)
            dialoge.tippen(dialog, "5-speichern", "s", "p", "i", "e", "l")
            dialoge.zu(dialog, "the name was not taken")
            werte = [[{(0, 0): 5, (0, 2): 8}.get((z, sp), 0) for sp in range(9)] for z in range(9)]
            erwartet = spielstand_text("3x3", werte).encode()
            self.assertEqual(warte_auf_datei(os.path.join(self.arbeit, "spiel.pzlx"), erwartet), erwartet)

            vor_menue = dialoge.menuepunkt(3, "6-speichern-noch-einmal")
            dialog = self.dialog_pruefen(dialoge, "6-speichern-noch-einmal", klein=False)
            dialoge.tippen(dialog, "6-speichern-noch-einmal", "s", "p", "i", "e", "l")
            dialoge.zu(dialog, "the name was not taken")
            frage = self.dialog_pruefen(dialoge, "7-frage", klein=True)
            # Under the question the game is shown as it was before "Datei" was opened: not the
            # menu the item was chosen from, not what the file chooser left. Left out: the question
            # with the shadow GTK draws around it, and the pointer's image, which is another one
            # over a window whose dialog is up.
            spiel = dialoge.punkte_zu_pixeln(dialoge.fenster()[2][0])
            qx0, qy0, qx1, qy1 = dialoge.punkte_zu_pixeln(frage)
            schatten = round(SCHATTEN * ablauf.s)
            zeiger = round(ZEIGERBILD * ablauf.s)
            ausser = [(qx0 - schatten, qy0 - schatten, qx1 + schatten, qy1 + schatten),
                      (ablauf.abseits[0] - zeiger, ablauf.abseits[1] - zeiger,
                       ablauf.abseits[0] + 2 * zeiger, ablauf.abseits[1] + 2 * zeiger)]
            ablauf.bild("7-frage-spiel.png", lambda b: abweichung(b, vor_menue, spiel, ausser) is None,
                        "the game under the question is not as before the menu was opened "
                        "(6-speichern-noch-einmal-vor-menue.png)")
            eingabe.tasten("Return")  # "Nein", the question's default
            dialoge.zu(frage, "Return did not answer it")
            dialog = self.dialog_pruefen(dialoge, "8-zurueck", klein=False)
            eingabe.tasten("Escape")
            dialoge.zu(dialog, "Escape did not cancel it")
            self.assertEqual([k["id"] for k, _ in sway.fenster_des_prozesses(dialoge.pid)], [dialoge.spiel])
            self.beenden(dialoge, programm)


class XdgForeignFassungenTest(DialogTestHilfen, unittest.TestCase):
    """The file chooser on compositors that offer one version of xdg-foreign only, or none
    (OhneGlobale hides the rest of sway's): with either version it floats over the game window,
    which is exported in the version GTK imports with; without, it opens on its own, as before the
    game window could be its parent (sway tiles it beside the game). Either way it works: Escape
    cancels "Datei öffnen…", the board is as it was, the next click acts, and nothing is said
    about it."""

    FAELLE = [
        # name, the globals hidden, the dialog over the game window
        ("nur-v1", ("zxdg_exporter_v2", "zxdg_importer_v2"), True),
        ("nur-v2", ("zxdg_exporter_v1", "zxdg_importer_v1"), True),
        ("ohne", ("zxdg_exporter_v1", "zxdg_importer_v1", "zxdg_exporter_v2", "zxdg_importer_v2"), False),
    ]

    def test_oeffnen_und_abbrechen(self):
        bilder = ordner_fuer(self, BILDER)
        for name, verborgen, ueber_dem_spiel in self.FAELLE:
            with self.subTest(name), contextlib.ExitStack() as stapel:
                ordner = os.path.join(bilder, name)
                os.makedirs(ordner)
                sway, eingabe, programm, ablauf, dialoge, brett, zellen, leer = self.starten(
                    stapel, ordner, verborgen)
                dialoge.menuepunkt(2, "3-oeffnen")
                dialog = self.dialog_pruefen(dialoge, "3-oeffnen", klein=False, ueber_dem_spiel=ueber_dem_spiel)
                eingabe.tasten("Escape")
                dialoge.zu(dialog, "Escape did not cancel it")
                self.wie_vorher_und_klick(dialoge, eingabe, ablauf, brett, zellen, leer, "4-nach-oeffnen")
                self.beenden(dialoge, programm)


def unterschied(a, b, bereich, pfad):
    """Where two screenshots differ within bereich (x0, y0, x1, y1): None if nowhere; else the
    count of differing pixels, their bounding box, the largest channel difference and the first
    few. The picture at pfad shows bereich of a pale, differing pixels red (none: all pale)."""
    x0, y0, x1, y1 = bereich
    breite = x1 - x0
    blass = bytes(255 - (255 - wert) // 4 for wert in range(256))
    bild = bytearray(a.rechteck(*bereich).translate(blass))
    anders = []
    groesste = 0
    for y in range(y0, y1):
        za, zb = a.rechteck(x0, y, x1, y + 1), b.rechteck(x0, y, x1, y + 1)
        if za == zb:
            continue
        for i in range(0, 3 * breite, 3):
            if za[i:i + 3] != zb[i:i + 3]:
                anders.append((x0 + i // 3, y))
                groesste = max(groesste, *(abs(za[i + k] - zb[i + k]) for k in range(3)))
                stelle = 3 * ((y - y0) * breite) + i
                bild[stelle:stelle + 3] = b"\xff\x00\x00"
    ppm = f"P6 {breite} {y1 - y0} 255\n".encode() + bytes(bild)
    subprocess.run(["convert", "ppm:-", pfad], input=ppm, check=True, timeout=WARTEZEIT)
    if not anders:
        return None
    xs = [p[0] for p in anders]
    ys = [p[1] for p in anders]
    return {"pixel": len(anders), "umriss": (min(xs), min(ys), max(xs) + 1, max(ys) + 1), "groesste": groesste,
            "erste": anders[:5]}


class GleichWieX11Test(unittest.TestCase):
    """The same steps on sway at an output scale and on Xvfb at the matching Xft.dpi, the window the
    same size in points: the board must come out the same, pixel for pixel. Text rasterised at the
    real pixel size on both is; text rasterised at one scale and stretched by the compositor to the
    other is not."""

    FAELLE = [
        # name, output scale, Xft.dpi, screen in physical pixels
        ("skalierung-2", 2, 192, (2560, 1800)),
        ("skalierung-1.5", 1.5, 144, (2400, 1800)),
    ]

    def test_brett_wie_unter_x11(self):
        bilder = ordner_fuer(self, BILDER)
        for name, s, dpi, (breite, hoehe) in self.FAELLE:
            with self.subTest(name):
                wayland, x11 = (os.path.join(bilder, name, seite) for seite in ("wayland", "x11"))
                os.makedirs(wayland)
                os.makedirs(x11)
                with Sway(breite, hoehe, s) as sway, Eingabe(EINGABE, sway) as eingabe, \
                        Programm([PROGRAMM], sway.umgebung(), wayland) as programm:
                    sway.warte_auf_fenster(programm, sway.ausgabe_in_punkten())
                    w_bild, w_brett = self.ablauf(Ablauf(sway, eingabe, s, wayland))
                    sway.swaymsg(f"[pid={programm.prozess.pid}] kill")
                    self.assertEqual(programm.warte_ende(), 0, programm.stderr())
                with XServer(breite, hoehe, dpi) as x, Programm([PROGRAMM], x.umgebung(), x11) as programm:
                    fenster = programm.warte_auf_fenster(x)
                    x.xdotool("windowmove", "--sync", str(fenster), "0", "0")
                    x.xdotool("windowsize", "--sync", str(fenster), str(breite), str(hoehe))
                    self.assertEqual(x.fenster_geometrie(fenster), (0, 0, breite, hoehe))
                    # Drawn at its new place and size before the board is measured: until then the
                    # screen shows the window's old picture, moved, with the new part black.
                    x.warte_auf_ruhiges_bild(
                        os.path.join(x11, "0-neu-gezeichnet.png"),
                        lambda b: b.farbe(breite - 5, hoehe // 2) != (0, 0, 0) and b.umriss(DUNKELROT) is not None)
                    x_bild, x_brett = self.ablauf(Ablauf(x, XTreiber(x), s, x11))

                brett = (x_brett.x0, x_brett.y0, x_brett.x1, x_brett.y1)
                self.assertEqual((w_brett.x0, w_brett.y0, w_brett.x1, w_brett.y1), brett)
                pfad = os.path.join(bilder, name, "unterschied.png")
                befund = unterschied(w_bild, x_bild, brett, pfad)
                self.assertIsNone(befund, f"the board {brett} differs from X11's: {befund} (picture: {pfad})")

    def ablauf(self, ablauf):
        """Start, clicks, keys; the last screenshot and the board found in it."""
        _, brett, leer = ablauf.start()
        ablauf.klicks(brett, leer)
        return ablauf.tasten(brett, leer), brett


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programm", required=True)
    parser.add_argument("--bilder", required=True)
    parser.add_argument("--eingabe", help="the virtual input client; without it the tests are skipped")
    argumente, rest = parser.parse_known_args()
    fehlt = [befehl for befehl in ("sway", "swaymsg", "grim") if shutil.which(befehl) is None]
    if argumente.eingabe is None or not os.access(argumente.eingabe, os.X_OK):
        fehlt.append("wayland_eingabe (built where wayland-client, wayland-scanner, xkbcommon and the "
                     "virtual pointer and keyboard protocols are found)")
    if fehlt:
        print("skipped, missing: " + ", ".join(fehlt))
        sys.exit(77)
    modul = sys.modules[__name__]
    modul.PROGRAMM = os.path.abspath(argumente.programm)
    modul.EINGABE = os.path.abspath(argumente.eingabe)
    modul.BILDER = os.path.abspath(argumente.bilder)
    aufraeumen_bei_sigterm()
    unittest.main(module=modul, argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
