"""End-to-end tests of the real program on the desktops players use, GNOME Shell and KWin, each in
a session of its own (desktop_umgebung): the first picture whole and at the output's scale, the
same pixel for pixel as on X11 at the matching Xft.dpi; a game by pointer and keyboard, and by
touch; the file chooser over the game; the title bar's close control.

    python3 desktop_test.py --desktop gnome|kwin --programm build/sudoku \\
        --kwin-eingabe build/tests/e2e/kwin_eingabe --bilder build/e2e-bilder/desktop [unittest arguments]

Screenshots stay in the --bilder folder, one subfolder per desktop and test, with the
compositor's log. Where the desktop, its helpers or the KWin input client are missing, the tests
are skipped with status 77. A failure names the compositor's version.
"""

import argparse
import contextlib
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_umgebung import SPRACHE, GnomeShell, Kwin, fehlt, schliessknopf  # noqa: E402
from fenster_test import Brett, zellseite_gemessen  # noqa: E402
from wayland_test import APP_ID, Ablauf, alle_zellen, gezeigt, innen, ohne_hover, unterschied  # noqa: E402
from x_umgebung import (DUNKELROT, QUADRAT, RAHMEN, WARTEZEIT, ZELLE, Bild, Programm, XServer,  # noqa: E402
                        aufraeumen_bei_sigterm, dunkel, knopffarbe, laeufe, menue_woerter, ordner_fuer)

PROGRAMM = None
KWIN_EINGABE = None
BILDER = None
DESKTOP = None  # "gnome" or "kwin"

SEITE = 9 * ZELLE + 2 * RAHMEN  # the "3x3" board with its frame at zoom 1, in points


def desktop_fuer(skalierung):
    return GnomeShell(skalierung) if DESKTOP == "gnome" else Kwin(KWIN_EINGABE, skalierung)


@contextlib.contextmanager
def sitzung(skalierung, ordner):
    """The desktop at the given scale. Its log is kept in ordner; a failure inside prints the
    compositor's version and the end of its log."""
    with desktop_fuer(skalierung) as desktop:
        try:
            yield desktop
        except BaseException:
            print(f"\n{desktop.version()} at scale {skalierung}, its log:\n{desktop.protokoll()}", file=sys.stderr)
            raise
        finally:
            with open(os.path.join(ordner, "compositor.log"), "w") as datei:
                datei.write(desktop.protokoll(ganz=True))


def programm_starten(stapel, desktop, ordner, arbeit=None):
    """The program on the desktop, the pointer first put at the middle of the output's left edge,
    away from where the window opens and from the corners, which may open an overview; returns
    the program and its window once it is shown."""
    desktop.eingabe.zeiger_nach(round(4 * desktop.skalierung), desktop.hoehe // 2)
    programm = stapel.enter_context(Programm([PROGRAMM], desktop.umgebung(), arbeit or ordner))
    return programm, desktop.warte_auf_fenster(programm)


def brett_im_fenster(bild, fenster, s):
    """The board's outline if it lies whole within the window's own area at its size at the
    output's scale, else None."""
    umriss = bild.umriss(DUNKELROT)
    x0, y0, x1, y1 = fenster.innen_pixel
    seite = round(SEITE * s)
    if umriss is None or (umriss[2] - umriss[0], umriss[3] - umriss[1]) != (seite, seite):
        return None
    if not (x0 <= umriss[0] and y0 <= umriss[1] and umriss[2] <= x1 and umriss[3] <= y1):
        return None
    return umriss


def warte_auf_brett(test, desktop, fenster, ordner, name="0-brett.png"):
    """The screenshot once the board shows whole at the output's scale and the picture has
    stopped changing; the tests that play start from it."""
    s = desktop.skalierung
    bild = desktop.warte_auf_ruhiges_bild(os.path.join(ordner, name),
                                          lambda b: brett_im_fenster(b, fenster, s) is not None)
    test.assertIsNotNone(brett_im_fenster(bild, fenster, s),
                         f"the board did not show whole at scale {s} within {fenster.innen_pixel} "
                         f"(screenshot: {os.path.join(ordner, name)})")
    return bild


def ausschnitt(bild, x0, y0, breite, hoehe):
    return Bild(breite, hoehe, bild.rechteck(x0, y0, x0 + breite, y0 + hoehe))


def gross_gezeigt(bild, brett, zeile, spalte, klein):
    """Whether the cell shows one symbol at the size of a filled cell: ink three times as high as
    a small square's symbol (klein, its height in pixels), centred on the cell."""
    x0, y0, x1, y1 = (round(wert) for wert in brett.zellrechteck(zeile, spalte))
    rand = round(3 * brett.s)
    tinte = bild.umriss_von(x0 + rand, y0 + rand, x1 - rand, y1 - rand, dunkel)
    if tinte is None:
        return False
    hoch = (tinte[3] - tinte[1]) / klein
    mitte = ((tinte[0] + tinte[2]) / 2 - (x0 + x1) / 2, (tinte[1] + tinte[3]) / 2 - (y0 + y1) / 2)
    return abs(hoch - 3) <= 0.35 and max(abs(mitte[0]), abs(mitte[1])) <= 3 * brett.s


def kleine_hoehe(bild, brett):
    """The height in pixels of the small 5 in the middle square of the empty cell (0, 0)."""
    x0, y0, _, _ = brett.zellrechteck(0, 0)
    q = QUADRAT * brett.s
    tinte = bild.umriss_von(round(x0 + q), round(y0 + q), round(x0 + 2 * q), round(y0 + 2 * q), dunkel)
    if tinte is None:
        raise AssertionError("the empty cell (0, 0) shows no small 5")
    return tinte[3] - tinte[1]


class ErstesBildTest(unittest.TestCase):
    """The window's first picture on an output with a scale: the whole window, drawn at that scale,
    as X11 draws it at the matching Xft.dpi, pixel for pixel; the same after the pointer has made
    the program draw again. Taken as soon as the compositor shows the window, before any input:
    a program that draws its first frame before it knows the scale, and then only magnifies it,
    shows the bottom-left part of its window, too large, until its size changes."""

    FAELLE = [
        # name, output scale, Xft.dpi on X11
        ("skalierung-1", 1, 96),
        ("skalierung-1.5", 1.5, 144),
        ("skalierung-2", 2, 192),
    ]

    def test_erstes_bild_wie_unter_x11(self):
        bilder = ordner_fuer(self, BILDER)
        for name, s, dpi in self.FAELLE:
            with self.subTest(name):
                ordner = os.path.join(bilder, name)
                os.makedirs(os.path.join(ordner, "x11"))
                with contextlib.ExitStack() as stapel:
                    desktop = stapel.enter_context(sitzung(s, ordner))
                    _, fenster = programm_starten(stapel, desktop, ordner)
                    erstes = desktop.bildschirmfoto(os.path.join(ordner, "0-erstes-bild.png"))
                    x0, y0, x1, y1 = fenster.innen_pixel
                    x_erstes, x_gezeigt, punkt = self.unter_x11(x1 - x0, y1 - y0, dpi, s, os.path.join(ordner, "x11"))
                    ursprung = self.vergleichen(erstes, fenster, x_erstes, s, ordner, "the first picture")
                    # The pointer onto the square of the 5 of cell (8, 8), as on X11.
                    ablauf = Ablauf(desktop, desktop.eingabe, s, ordner)
                    ablauf.zeigen((ursprung[0] + punkt[0], ursprung[1] + punkt[1]))
                    nachher = desktop.warte_auf_ruhiges_bild(
                        os.path.join(ordner, "1-zeiger.png"),
                        lambda b: gezeigt(b, (ursprung[0] + punkt[0], ursprung[1] + punkt[1]), s))
                    self.vergleichen(nachher, fenster, x_gezeigt, s, ordner, "the picture with the pointer on a square")

    def unter_x11(self, breite, hoehe, dpi, s, ordner):
        """The program on an X server at dpi, its window breite x hoehe pixels at the corner, in
        the desktop session's language: its first settled picture, the one with the pointer on the
        square of the 5 of cell (8, 8), and where that square is in the window."""
        with XServer(breite + 40, hoehe + 40, dpi) as x:
            x.zeiger_nach(breite + 20, hoehe + 20)
            env = x.umgebung()
            env.pop("LC_ALL", None)
            env["LANG"] = SPRACHE
            with Programm([PROGRAMM], env, ordner) as programm:
                fenster = programm.warte_auf_fenster(x)
                x.xdotool("windowmove", "--sync", str(fenster), "0", "0")
                x.xdotool("windowsize", "--sync", str(fenster), str(breite), str(hoehe))
                self.assertEqual(x.fenster_geometrie(fenster), (0, 0, breite, hoehe))
                seite = round(SEITE * s)
                bild = x.warte_auf_ruhiges_bild(
                    os.path.join(ordner, "0-bild.png"),
                    lambda b: (lambda u: u is not None and u[2] - u[0] == seite)(b.umriss(DUNKELROT)))
                ablauf = Ablauf(x, x, s, ordner)
                punkt = ablauf.quadrat(Brett(bild, s), 8, 8, 5)
                ablauf.zeigen(punkt)
                gezeigt_bild = x.warte_auf_ruhiges_bild(os.path.join(ordner, "1-zeiger.png"),
                                                        lambda b: gezeigt(b, punkt, s))
                self.assertTrue(gezeigt(gezeigt_bild, punkt, s), "X11: the square under the pointer is not shown so")
                return (ausschnitt(bild, 0, 0, breite, hoehe), ausschnitt(gezeigt_bild, 0, 0, breite, hoehe), punkt)

    def vergleichen(self, bild, fenster, referenz, s, ordner, was):
        """The window's area in bild against X11's picture (referenz): the board at its size and
        at the same place in the window, then every pixel. Returns where the window's area
        begins in bild: at a fractional scale the compositor puts it on a whole pixel next to
        where its rectangle in points falls."""
        brett = bild.umriss(DUNKELROT)
        x_brett = referenz.umriss(DUNKELROT)
        self.assertIsNotNone(brett, f"{was}: no board in the window")
        groesse, x_groesse = (brett[2] - brett[0], brett[3] - brett[1]), (x_brett[2] - x_brett[0], x_brett[3] - x_brett[1])
        self.assertEqual(groesse, x_groesse,
                         f"{was}: the board is {groesse} pixels, on X11 {x_groesse}: the window is not drawn "
                         f"at the output's scale {s} (board at {brett}, window's area {fenster.innen_pixel})")
        ursprung = (brett[0] - x_brett[0], brett[1] - x_brett[1])
        erwartet = fenster.innen_pixel[:2]
        self.assertLessEqual(max(abs(ursprung[0] - erwartet[0]), abs(ursprung[1] - erwartet[1])), 1,
                             f"{was}: the board lies at {brett[:2]}, {x_brett[:2]} from the window's corner "
                             f"{erwartet} on X11: the window shows another part of its picture")
        innen = ausschnitt(bild, *ursprung, referenz.breite, referenz.hoehe)
        pfad = os.path.join(ordner, f"unterschied-{'erstes' if 'first' in was else 'zeiger'}.png")
        # GNOME Shell's first paint of a new window touches its outermost pixels: at 1.5 the ring
        # blended a little with what lies beside it (170 for 180), at 2 the left column and the
        # top-left corner darkened by the title bar libdecor's GTK plugin draws, still laid out for
        # the scale before; the paint after is exact. Those are the compositor's and the title
        # bar's: in the first picture everything but those two pixels all round must be X11's, and
        # the picture after a hover is compared whole.
        rand = 2 if "first" in was else 0
        befund = unterschied(innen, referenz, (rand, rand, referenz.breite - 2 * rand, referenz.hoehe - 2 * rand), pfad)
        self.assertIsNone(befund, f"{was}: the window differs from X11's at Xft.dpi {round(96 * s)}: {befund} "
                                  f"(picture: {pfad})")
        return ursprung


class SpielTest(unittest.TestCase):
    """A game by pointer and keyboard at scale 2: a click on a symbol's square enters it, shown
    as the cell's one large symbol; a click on the filled cell empties it; arrows, Space and
    Enter move and enter as on X11 (wayland_test's TASTEN)."""

    SKALIERUNG = 2

    def test_zeiger_und_tasten(self):
        s = self.SKALIERUNG
        ordner = ordner_fuer(self, BILDER)
        with contextlib.ExitStack() as stapel:
            desktop = stapel.enter_context(sitzung(s, ordner))
            programm, fenster = programm_starten(stapel, desktop, ordner)
            warte_auf_brett(self, desktop, fenster, ordner)
            ablauf = Ablauf(desktop, desktop.eingabe, s, ordner, fenster.innen_pixel[:2])
            vorher, brett, leer = ablauf.start()
            klein = kleine_hoehe(vorher, brett)

            nach_klicks = ablauf.klicks(brett, leer)
            for zeile, spalte in ((0, 0), (0, 2)):
                self.assertTrue(gross_gezeigt(nach_klicks, brett, zeile, spalte, klein),
                                f"cell {(zeile, spalte)} does not show one large symbol")
            self.assertNotEqual(innen(nach_klicks, brett, 0, 0), innen(nach_klicks, brett, 0, 2))

            self.assertTrue(desktop.fenster_von(programm.prozess.pid).fokus, "the window has no keyboard focus")
            getippt = ablauf.tasten(brett, leer)
            self.assertEqual(innen(getippt, brett, 0, 0), innen(nach_klicks, brett, 0, 0))
            for zeile, spalte in ((0, 3), (1, 0), (1, 1), (8, 8)):
                self.assertEqual(innen(getippt, brett, zeile, spalte), leer, (zeile, spalte))

            # A click on the filled cell (0, 2) empties it.
            mitte = [round(v) for v in brett.zellrechteck(0, 2)]
            ablauf.treiber.klicken((mitte[0] + mitte[2]) // 2, (mitte[1] + mitte[3]) // 2)
            ablauf.treiber.zeiger_nach(*ablauf.abseits)
            ablauf.bild("4-geleert.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 2) == leer,
                        "the click on the filled cell (0, 2) did not empty it")


class BeruehrungTest(unittest.TestCase):
    """The game by touch at scale 2, with no pointer in the window: a tap on a symbol's square
    enters it and a tap on the filled cell empties it, and no square stays drawn as if under a
    pointer after a tap; with one finger held, a second one does nothing; a tap opens a menu; a
    finger drawn along the zoom slider zooms."""

    SKALIERUNG = 2

    def test_tippen_wischen_zweiter_finger(self):
        s = self.SKALIERUNG
        ordner = ordner_fuer(self, BILDER)
        with contextlib.ExitStack() as stapel:
            desktop = stapel.enter_context(sitzung(s, ordner))
            _, fenster = programm_starten(stapel, desktop, ordner)
            start = warte_auf_brett(self, desktop, fenster, ordner)
            eingabe = desktop.eingabe
            ablauf = Ablauf(desktop, eingabe, s, ordner, fenster.innen_pixel[:2])
            brett = Brett(start, s)
            leer = innen(start, brett, 0, 0)
            klein = kleine_hoehe(start, brett)

            with self.subTest("tippen"):
                eingabe.tippen(*ablauf.quadrat(brett, 0, 0, 5))
                ablauf.bild("1-getippt.png", lambda b: gross_gezeigt(b, brett, 0, 0, klein),
                            "the tap on the 5 of cell (0, 0) did not enter it as the cell's one large symbol")
                bild = desktop.warte_auf_ruhiges_bild(os.path.join(ordner, "2-nach-tippen.png"), ohne_hover)
                self.assertTrue(ohne_hover(bild), "after the tap a square is still drawn as if under a pointer "
                                                  "(screenshot: 2-nach-tippen.png)")
                x0, y0, x1, y1 = (round(v) for v in brett.zellrechteck(0, 0))
                eingabe.tippen((x0 + x1) // 2, (y0 + y1) // 2)
                ablauf.bild("3-geleert.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 0) == leer,
                            "the tap on the filled cell (0, 0) did not empty it")

            with self.subTest("zweiter finger"):
                # The first finger on the 8 of cell (0, 2); while it is down, a second one on the 8
                # of cell (0, 6). Once the 8 of the first shows, the second has been handled too.
                eingabe.zweiter_finger(ablauf.quadrat(brett, 0, 2, 8), ablauf.quadrat(brett, 0, 6, 8))
                bild = ablauf.bild("4-zwei-finger.png", lambda b: innen(b, brett, 0, 2) != leer,
                                   "the first finger's tap on the 8 of cell (0, 2) did not enter it")
                self.assertEqual(innen(bild, brett, 0, 6), leer, "the second finger entered the 8 of cell (0, 6)")

            with self.subTest("menue"):
                x0, y0, x1, _ = fenster.innen_pixel
                zeile = y0 + round(10 * s)
                woerter = menue_woerter(start, x0, x0 + round(300 * s), zeile)
                self.assertGreaterEqual(len(woerter), 3, f"no menu bar at row {zeile}: {woerter}")
                datei = woerter[0]
                streifen = (datei[0], y0 + round(24 * s), datei[0] + round(100 * s), y0 + round(70 * s))
                vorher = desktop.bildschirmfoto(os.path.join(ordner, "5-vor-menue.png"))
                eingabe.tippen((datei[0] + datei[1]) // 2, zeile)
                ablauf.bild("6-menue.png", lambda b: b.rechteck(*streifen) != vorher.rechteck(*streifen),
                            'the tap on "Datei" did not open its menu')
                eingabe.tasten("Escape")
                ablauf.bild("7-menue-zu.png", lambda b: b.rechteck(*streifen) == vorher.rechteck(*streifen),
                            "Escape did not close the menu")

            with self.subTest("zoom"):
                griff = self.zoomgriff(start, fenster, s)
                gx, gy = (griff[0] + griff[2]) // 2, (griff[1] + griff[3]) // 2
                eingabe.wischen(gx, gy, gx + round(150 * s), gy)
                bild = ablauf.bild("8-zoom.png",
                                   lambda b: (zellseite_gemessen(b, b.umriss(DUNKELROT), s) or 0) > ZELLE * s,
                                   "the finger drawn along the zoom slider did not zoom the board")
                self.assertEqual(bild.umriss(DUNKELROT)[:2], (brett.x0, brett.y0), "the board moved")

    def zoomgriff(self, bild, fenster, s):
        """The zoom slider's grab: the button-blue patch below the six type buttons of the left
        panel (found as pale blue runs down a column in their left padding)."""
        x0, y0, _, y1 = fenster.innen_pixel
        spalte = x0 + round(10 * s)
        knoepfe = [(a, e) for a, e in laeufe(knopffarbe(bild.farbe(spalte, y)) for y in range(y0, y1))
                   if e - a > 10 * s][:6]
        self.assertEqual(len(knoepfe), 6, f"not the six type buttons in column {spalte}: {knoepfe}")
        oben = y0 + knoepfe[5][1] + 1
        griff = bild.umriss_von(x0, oben, x0 + round(150 * s), oben + round(30 * s), knopffarbe)
        self.assertIsNotNone(griff, "no zoom slider below the type buttons")
        return griff


class DialogeTest(unittest.TestCase):
    """"Speichern unter…" from the menu "Datei" opens GTK's file chooser as a window of the game,
    with the game's app id; Escape cancels it, the board is as before and the next click acts."""

    SKALIERUNG = 2

    def test_speichern_unter_abbrechen(self):
        s = self.SKALIERUNG
        ordner = ordner_fuer(self, BILDER)
        arbeit = tempfile.mkdtemp(prefix="sudoku-desktop-arbeit-")
        self.addCleanup(shutil.rmtree, arbeit, ignore_errors=True)
        with contextlib.ExitStack() as stapel:
            desktop = stapel.enter_context(sitzung(s, ordner))
            programm, spiel = programm_starten(stapel, desktop, ordner, arbeit)
            warte_auf_brett(self, desktop, spiel, ordner)
            eingabe = desktop.eingabe
            ablauf = Ablauf(desktop, eingabe, s, ordner, spiel.innen_pixel[:2])
            _, brett, leer = ablauf.start()
            eingabe.klicken(*ablauf.quadrat(brett, 0, 0, 5))
            eingabe.zeiger_nach(*ablauf.abseits)
            vorher = ablauf.bild("2-fuenf.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 0) != leer,
                                 "the click did not enter the 5 into cell (0, 0)")
            zellen = alle_zellen(vorher, brett)

            # F10 opens "Datei" with the focus on its first item; the third below is "Speichern unter…".
            x0, y0, _, _ = spiel.innen_pixel
            streifen = (x0, y0 + round(22 * s), x0 + round(120 * s), y0 + round(90 * s))
            eingabe.tasten("F10")
            ablauf.bild("3-menue.png", lambda b: b.rechteck(*streifen) != vorher.rechteck(*streifen),
                        'F10 did not open the menu "Datei"')
            eingabe.tasten("Down", "Down", "Down", "Return")
            dialog = self.dialog(desktop, programm, spiel, ordner)
            self.assertEqual(dialog.app_id, APP_ID, f"the dialog's app id is not the game's: {dialog}")
            self.assertEqual(dialog.eltern, spiel.kennung, f"the dialog does not belong to the game window: {dialog}")
            eingabe.tasten("Escape")
            self.zu(desktop, programm, dialog, ordner)
            self.assertEqual([n for n in os.listdir(arbeit) if n.endswith(".pzlx")], [], "cancelling wrote a file")

            desktop.warte_auf_fenster(programm)
            ablauf.zeigen(ablauf.abseits_2)
            ablauf.bild("5-danach.png", lambda b: alle_zellen(b, brett) == zellen,
                        "the board is not as it was before the dialog")
            eingabe.klicken(*ablauf.quadrat(brett, 0, 2, 8))
            eingabe.zeiger_nach(*ablauf.abseits)
            ablauf.bild("6-klick.png", lambda b: ohne_hover(b) and innen(b, brett, 0, 2) != leer,
                        "the click after the dialog did not enter the 8 into cell (0, 2)")
            self.assertIsNone(programm.prozess.poll(), programm.stderr())

    def dialog(self, desktop, programm, spiel, ordner):
        """The program's one other window once it has the keyboard focus and GTK has drawn it and
        stopped changing it (keys sent while GTK still sets it up can get lost)."""
        ende = time.monotonic() + WARTEZEIT
        while True:
            self.assertIsNone(programm.prozess.poll(), programm.stderr())
            andere = [f for f in desktop.fenster_des_prozesses(programm.prozess.pid) if f.kennung != spiel.kennung]
            if len(andere) == 1 and andere[0].fokus:
                break
            if time.monotonic() > ende:
                self.fail(f"no dialog with the keyboard focus: {desktop.fenster_liste()}")
            time.sleep(0.05)
        dialog = andere[0]
        bereich = dialog.innen_pixel
        letztes = [None]

        def fertig(bild):
            jetzt = bild.rechteck(*bereich)
            gleich = jetzt == letztes[0] and jetzt != jetzt[:3] * (len(jetzt) // 3)
            letztes[0] = jetzt
            return gleich

        bild = desktop.warte_auf_bild(os.path.join(ordner, "4-dialog.png"), fertig)
        self.assertTrue(fertig(bild), "the dialog was not drawn, or kept changing")
        return dialog

    def zu(self, desktop, programm, dialog, ordner):
        ende = time.monotonic() + WARTEZEIT
        while any(f.kennung == dialog.kennung for f in desktop.fenster_des_prozesses(programm.prozess.pid)):
            if time.monotonic() > ende:
                desktop.bildschirmfoto(os.path.join(ordner, "dialog-blieb-offen.png"))
                self.fail("Escape did not close the dialog")
            time.sleep(0.05)


class SchliessenTest(unittest.TestCase):
    """The window's title, app id and title bar (KWin's frame; on GNOME libdecor's, drawn by the
    program), and a click on the title bar's close control ends the program with status 0."""

    SKALIERUNG = 2

    def test_schliessen_ueber_die_titelleiste(self):
        s = self.SKALIERUNG
        ordner = ordner_fuer(self, BILDER)
        with contextlib.ExitStack() as stapel:
            desktop = stapel.enter_context(sitzung(s, ordner))
            programm, fenster = programm_starten(stapel, desktop, ordner)
            self.assertEqual((fenster.titel, fenster.app_id), ("Sudoku", APP_ID), fenster)
            bild = warte_auf_brett(self, desktop, fenster, ordner)
            fenster = desktop.fenster_von(programm.prozess.pid)
            self.assertGreater(fenster.innen[1], fenster.rahmen[1], f"no title bar above the window's area: {fenster}")
            knopf = schliessknopf(bild, fenster)
            # Onto the control and a pixel on: a title bar drawn by the program (libdecor) knows
            # where the pointer is from its motion, not from its entering.
            desktop.eingabe.zeiger_nach(*knopf)
            desktop.eingabe.zeiger_nach(knopf[0] + 1, knopf[1])
            desktop.eingabe.klicken(*knopf)
            try:
                status = programm.warte_ende()
            except Exception:
                desktop.bildschirmfoto(os.path.join(ordner, "nach-klick.png"))
                raise AssertionError(f"the click on the close control at {knopf} did not end the program "
                                     f"(screenshot: nach-klick.png)") from None
            self.assertEqual(status, 0, programm.stderr())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--desktop", required=True, choices=("gnome", "kwin"))
    parser.add_argument("--programm", required=True)
    parser.add_argument("--bilder", required=True)
    parser.add_argument("--kwin-eingabe", help="KWin's fake input client; without it the KWin tests are skipped")
    argumente, rest = parser.parse_known_args()
    fehlende = fehlt(argumente.desktop)
    if argumente.desktop == "kwin" and (argumente.kwin_eingabe is None or not os.access(argumente.kwin_eingabe, os.X_OK)):
        fehlende.append("kwin_eingabe (built where wayland-client, wayland-scanner, xkbcommon and "
                        "plasma-wayland-protocols are found)")
    if fehlende:
        print("skipped, missing: " + ", ".join(fehlende))
        sys.exit(77)
    modul = sys.modules[__name__]
    modul.DESKTOP = argumente.desktop
    modul.PROGRAMM = os.path.abspath(argumente.programm)
    modul.KWIN_EINGABE = argumente.kwin_eingabe and os.path.abspath(argumente.kwin_eingabe)
    modul.BILDER = os.path.join(os.path.abspath(argumente.bilder), argumente.desktop)
    os.makedirs(modul.BILDER, exist_ok=True)
    aufraeumen_bei_sigterm()
    unittest.main(module=modul, argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
