"""End-to-end tests of the real program in its own X server: the board on the screen, a click
on it, a scaled display, the pointer's shape, closing the window, and a start without any display.

    python3 fenster_test.py --programm build/sudoku --bilder build/e2e-bilder [unittest arguments]

Screenshots stay in the --bilder folder, one subfolder per test, to be looked at.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_umgebung import (DUNKELROT, HELLBLAU, QUADRAT, RAHMEN, WARTEZEIT, ZELLE, Programm, XServer,  # noqa: E402
                        XVerbindung, abweichung, dunkel, gefuellt, knopffarbe, laeufe, laufzeit_ordner, menue_woerter,
                        mit_fenstermanager, ordner_fuer, tests_starten, umgebung_ohne_anzeige)

PROGRAMM = None
BILDER = None

HOVERGRAU = (0xDC, 0xDC, 0xDC)  # a square under the pointer
HOVERBLAU = (0x00, 0x00, 0x8B)  # its symbol
SCHWARZ = (0, 0, 0)

# Around the "3x3" board, in points: the left panel and the central area's margin.
RAND = 8
SEITENLEISTE = 150


class Brett:
    """Where the "3x3" board lies in a screenshot: found by its dark red frame, the outermost
    pixels of that colour."""

    def __init__(self, bild, s):
        umriss = bild.umriss(DUNKELROT)
        if umriss is None:
            raise AssertionError("no dark red on the screen: no board")
        self.x0, self.y0, self.x1, self.y1 = umriss
        self.s = s
        self.zelle = ZELLE * s

    def zelle_links_oben(self, zeile, spalte):
        return (self.x0 + RAHMEN * self.s + spalte * self.zelle, self.y0 + RAHMEN * self.s + zeile * self.zelle)

    def zellrechteck(self, zeile, spalte):
        x, y = self.zelle_links_oben(zeile, spalte)
        return x, y, x + self.zelle, y + self.zelle


class BrettUndKlickTest(unittest.TestCase):
    """The board at the right place in the right colours, and a click on the square of 5 in the
    top-left cell, at the normal scale and on a display set to 192 dpi."""

    FAELLE = [
        # name, Xft.dpi, points to pixels, screen size
        ("96dpi", None, 1, (1600, 1000)),
        ("192dpi", 192, 2, (2400, 1600)),
    ]

    def test_brett_und_klick(self):
        zellbreiten = {}
        bilder = ordner_fuer(self, BILDER)
        for name, dpi, s, (breite, hoehe) in self.FAELLE:
            with self.subTest(name), XServer(breite, hoehe, dpi) as x:
                ordner = os.path.join(bilder, name)
                os.makedirs(ordner)
                with Programm([PROGRAMM], x.umgebung(), ordner) as programm:
                    programm.warte_auf_fenster(x)
                    zellbreiten[name] = self.pruefe_brett_und_klick(x, ordner, s)
                    with XVerbindung(x.anzeige) as verbindung:
                        verbindung.fenster_schliessen(programm.fenster)
                    self.assertEqual(programm.warte_ende(), 0, programm.stderr())
        if len(zellbreiten) == 2:
            self.assertEqual(zellbreiten["192dpi"], 2 * zellbreiten["96dpi"])

    def pruefe_brett_und_klick(self, x, ordner, s):
        x.zeiger_nach(x.breite - 5, x.hoehe - 5)  # outside the window: nothing hovered

        def ohne_hover(b):
            """The board is there, and no square under the pointer any more: a window manager
            maps the window in the middle of the screen, where the pointer starts, and the
            program may paint that square hovered before it learns the pointer has left."""
            umriss = b.umriss(DUNKELROT)
            if umriss is None:
                return False
            pixel = b.rechteck(*umriss)
            return not any(m.start() % 3 == 0 for m in re.finditer(re.escape(bytes(HOVERGRAU)), pixel))

        vorher = x.warte_auf_bild(os.path.join(ordner, "1-start.png"), ohne_hover)
        brett = Brett(vorher, s)

        # The frame: 540 points of cells and the 2-point border on both sides, square, right of
        # the left panel and below the menu bar, 8 points into the central area.
        seite = (9 * ZELLE + 2 * RAHMEN) * s
        self.assertEqual((brett.x1 - brett.x0, brett.y1 - brett.y0), (seite, seite))
        self.assertGreaterEqual(brett.x0, (SEITENLEISTE + RAND) * s)
        self.assertGreater(brett.y0, RAND * s)
        for y in (brett.y0, brett.y0 + seite // 2, brett.y1 - 1):
            self.assertEqual(vorher.farbe(brett.x0, y), DUNKELROT)
            self.assertEqual(vorher.farbe(brett.x1 - 1, y), DUNKELROT)

        # Every cell light blue inside; between cells a 2-point dark red band in the earlier
        # cell, at box edges one more point in the later cell.
        for zeile in range(9):
            for spalte in range(9):
                zx, zy = brett.zelle_links_oben(zeile, spalte)
                mitte = brett.zelle // 2
                self.assertEqual(vorher.farbe(zx + 3 * s, zy + 3 * s), HELLBLAU, (zeile, spalte))
                if spalte < 8:
                    self.assertEqual(vorher.farbe(zx + brett.zelle - 1, zy + mitte), DUNKELROT, (zeile, spalte))
                    self.assertEqual(vorher.farbe(zx + brett.zelle - 2 * s - 1, zy + mitte), HELLBLAU)
                    hinter_kante = vorher.farbe(zx + brett.zelle, zy + mitte)
                    self.assertEqual(hinter_kante, DUNKELROT if spalte % 3 == 2 else HELLBLAU, (zeile, spalte))
                if zeile < 8:
                    self.assertEqual(vorher.farbe(zx + mitte, zy + brett.zelle - 1), DUNKELROT, (zeile, spalte))
                    hinter_kante = vorher.farbe(zx + mitte, zy + brett.zelle)
                    self.assertEqual(hinter_kante, DUNKELROT if zeile % 3 == 2 else HELLBLAU, (zeile, spalte))

        # The empty cell: nine small symbols, one in each corner square among them.
        x0, y0, x1, y1 = brett.zellrechteck(0, 0)
        ecken = [(x0, y0), (x1 - QUADRAT * s, y0), (x0, y1 - QUADRAT * s), (x1 - QUADRAT * s, y1 - QUADRAT * s)]
        for ex, ey in ecken:
            self.assertGreater(vorher.zaehle(ex, ey, ex + QUADRAT * s, ey + QUADRAT * s, dunkel), 0)
        leere_zelle = vorher.rechteck(x0, y0, x1, y1)
        qx, qy = x0 + QUADRAT * s, y0 + QUADRAT * s  # the middle square, the 5
        klein = vorher.umriss_von(qx, qy, qx + QUADRAT * s, qy + QUADRAT * s, dunkel)
        self.assertIsNotNone(klein)
        fern = brett.zellrechteck(8, 8)

        # Press and release in one batch on the middle square, the 5: the cell turns into one
        # square with one large symbol, grey with a dark blue symbol while the pointer is on it.
        mx, my = x0 + brett.zelle // 2, y0 + brett.zelle // 2
        with XVerbindung(x.anzeige) as verbindung:
            verbindung.schneller_klick(mx, my)
        nachher = x.warte_auf_bild(os.path.join(ordner, "2-nach-klick.png"),
                                   lambda b: b.farbe(x0 + 3 * s, y0 + 3 * s) == HOVERGRAU)
        self.assertEqual(nachher.farbe(x0 + 3 * s, y0 + 3 * s), HOVERGRAU)
        self.assertEqual(nachher.farbe(x1 - 3 * s, y1 - 3 * s), HOVERGRAU)
        for ex, ey in ecken:
            self.assertEqual(nachher.zaehle(ex, ey, ex + QUADRAT * s, ey + QUADRAT * s, dunkel), 0)
        self.assertGreater(nachher.zaehle(x0, y0, x1, y1, lambda f: f == HOVERBLAU), 0)
        symbol = nachher.umriss_von(x0, y0, x1, y1, dunkel)
        self.assertIsNotNone(symbol)
        sx0, sy0, sx1, sy1 = symbol
        # Drawn at 48 points instead of 16: three times as high as the small 5 was, centred.
        self.assertAlmostEqual((sy1 - sy0) / (klein[3] - klein[1]), 3.0, delta=0.35)
        self.assertLessEqual(abs((sx0 + sx1) / 2 - mx), 3 * s)
        self.assertLessEqual(abs((sy0 + sy1) / 2 - my), 3 * s)
        # The click reached only this cell.
        self.assertEqual(nachher.rechteck(*fern), vorher.rechteck(*fern))

        # Pointer gone: the filled cell in the board colours, a black symbol.
        x.zeiger_nach(x.breite - 5, x.hoehe - 5)
        weg = x.warte_auf_bild(os.path.join(ordner, "3-zeiger-weg.png"),
                               lambda b: b.farbe(x0 + 3 * s, y0 + 3 * s) == HELLBLAU)
        self.assertEqual(weg.farbe(x0 + 3 * s, y0 + 3 * s), HELLBLAU)
        self.assertGreater(weg.zaehle(x0, y0, x1, y1, lambda f: f == SCHWARZ), 0)

        # A click on the filled cell empties it: the small symbols come back exactly as before.
        x.klicken(mx, my)
        x.zeiger_nach(x.breite - 5, x.hoehe - 5)
        leer = x.warte_auf_bild(os.path.join(ordner, "4-wieder-leer.png"),
                                lambda b: b.rechteck(x0, y0, x1, y1) == leere_zelle)
        self.assertEqual(leer.rechteck(x0, y0, x1, y1), leere_zelle)
        return brett.zelle


def zellseite_gemessen(bild, brett_umriss, s):
    """The distance between the first vertical dark red bands along the board's first row."""
    x0, y0, x1, _ = brett_umriss
    y = y0 + RAHMEN * s + 3 * s  # near the top of the first row, above the symbols
    baender = laeufe(bild.farbe(x, y) == DUNKELROT for x in range(x0, x1))
    anfaenge = [x0 + a for a, _ in baender]
    return anfaenge[1] - anfaenge[0] if len(anfaenge) > 1 else None


class AnsichtenTest(unittest.TestCase):
    """What the panels do to the board, seen on the screen: each game type with its cell size,
    zoom 0.8 and 3.0, and the dark theme that darkens the panels but leaves the board's colours."""

    # caption, cell side at zoom 1, a covered cell (row, column) or None, and whether the empty
    # cell (0, 0) shows a symbol in its top-right and in its bottom-left square
    TYPEN = [
        ("5x9", 60, (0, 10), (True, True)),
        ("4x4", 80, None, (True, True)),
        ("3x3", 60, None, (True, True)),
        ("2x3", 60, None, (True, False)),  # rows 1 2 3 / 4 5 6 above an empty strip
        ("3x2", 60, None, (False, True)),  # rows 1 2 / 3 4 / 5 6 beside an empty strip
        ("2x2", 40, None, (True, True)),
    ]

    def test_typen_zoom_und_themen(self):
        ordner = ordner_fuer(self, BILDER)
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), ordner) as programm:
            fenster = programm.warte_auf_fenster(x)
            # The whole screen, so that even the largest boards show whole.
            x.xdotool("windowsize", str(fenster), str(x.breite), str(x.hoehe))
            weg = (x.breite - 5, x.hoehe - 5)
            x.zeiger_nach(*weg)
            # Resized and painted, and settled: a window manager resizes its frame too, and the
            # window shows what was there before until the program paints it.
            start = x.warte_auf_ruhiges_bild(
                os.path.join(ordner, "0-start.png"),
                lambda b: b.farbe(x.breite - 40, x.hoehe // 2) != (0, 0, 0) and b.umriss(DUNKELROT) is not None)
            brett = start.umriss(DUNKELROT)
            self.assertIsNotNone(brett)
            # The window's own area, below a window manager's title if there is one.
            fx, fy, _, _ = x.fenster_geometrie(fenster)

            # The six type buttons: the first six pale blue runs down the left panel, in a column
            # of the buttons' left padding, where no letter cuts a run in two.
            spalte = fx + 10
            knoepfe = [(a, e) for a, e in laeufe(knopffarbe(start.farbe(spalte, y)) for y in range(start.hoehe))
                       if e - a > 10][:6]
            self.assertEqual(len(knoepfe), 6)

            vorher = start
            for (name, seite, bedeckt, ecken), (oben, unten) in zip(self.TYPEN, knoepfe):
                with self.subTest(name):
                    x.klicken(spalte + 4, (oben + unten) // 2)
                    x.zeiger_nach(*weg)
                    alt = vorher.rechteck(brett[0], brett[1], brett[0] + 400, brett[1] + 400)
                    bild = x.warte_auf_bild(
                        os.path.join(ordner, f"typ-{name}.png"),
                        lambda b: b.rechteck(brett[0], brett[1], brett[0] + 400, brett[1] + 400) != alt
                        and b.farbe(spalte, (oben + unten) // 2) == vorher.farbe(spalte, (oben + unten) // 2))
                    vorher = bild
                    umriss = bild.umriss(DUNKELROT)
                    # Anchored at the same top-left corner, whatever the size.
                    self.assertEqual(umriss[:2], brett[:2])
                    self.assertEqual(zellseite_gemessen(bild, umriss, 1), seite)
                    zx, zy = umriss[0] + RAHMEN, umriss[1] + RAHMEN
                    oben_rechts = bild.zaehle(zx + seite - QUADRAT, zy + 2, zx + seite - 2, zy + QUADRAT, dunkel)
                    unten_links = bild.zaehle(zx + 2, zy + seite - QUADRAT, zx + QUADRAT, zy + seite - 2, dunkel)
                    self.assertEqual((oben_rechts > 0, unten_links > 0), ecken)
                    if bedeckt is not None:
                        zeile, spalte_b = bedeckt
                        mx = umriss[0] + RAHMEN + spalte_b * seite + seite // 2
                        my = umriss[1] + RAHMEN + zeile * seite + seite // 2
                        self.assertEqual(bild.farbe(mx, my), DUNKELROT)

            # Zoom on the "3x3" board: typed into the slider (Ctrl+click turns it into a field).
            x.klicken(spalte + 4, (knoepfe[2][0] + knoepfe[2][1]) // 2)
            regler_y = knoepfe[5][1] + (knoepfe[5][1] - knoepfe[5][0]) // 2 + 4
            for zoom, seite in (("0.8", 48), ("3", 180)):
                with self.subTest(f"zoom {zoom}"):
                    # Sent without pauses: every key and click must still arrive, in order.
                    x.xdotool("mousemove", "60", str(regler_y), "keydown", "ctrl", "click", "1", "keyup", "ctrl",
                              "key", "ctrl+a", "type", zoom)
                    x.xdotool("key", "Return")
                    x.zeiger_nach(*weg)
                    bild = x.warte_auf_bild(
                        os.path.join(ordner, f"zoom-{zoom}.png"),
                        lambda b: zellseite_gemessen(b, b.umriss(DUNKELROT), 1) == seite)
                    self.assertEqual(zellseite_gemessen(bild, bild.umriss(DUNKELROT), 1), seite)

            # Dark theme through the menu "Ansicht": the second word in the menu bar, the second
            # line of its pop-up.
            menue_y = fy + 10
            woerter = menue_woerter(start, fx, fx + 400, menue_y)
            self.assertGreaterEqual(len(woerter), 3, woerter)
            ansicht = woerter[1]
            vor_menue = x.bildschirmfoto(os.path.join(ordner, "vor-menue.png"))
            x.klicken((ansicht[0] + ansicht[1]) // 2, menue_y)
            # The pop-up appears a frame after the click (ImGui measures it first), below the menu bar.
            popup = (ansicht[0], fy + 24, ansicht[0] + 100, fy + 60)
            offen = x.warte_auf_bild(os.path.join(ordner, "menue-ansicht.png"),
                                     lambda b: b.rechteck(*popup) != vor_menue.rechteck(*popup))
            zeilen = laeufe(any(dunkel(offen.farbe(xx, y)) for xx in range(ansicht[0], ansicht[0] + 60))
                            for y in range(fy + 22, fy + 120))
            self.assertGreaterEqual(len(zeilen), 2, zeilen)
            x.klicken(ansicht[0] + 20, fy + 22 + (zeilen[1][0] + zeilen[1][1]) // 2)
            x.zeiger_nach(*weg)
            leer = (40, x.hoehe - 40)  # an empty place in the left panel
            dunkel_bild = x.warte_auf_bild(os.path.join(ordner, "dunkel-3x3.png"),
                                           lambda b: sum(b.farbe(*leer)) < 3 * 80)
            self.assertLess(sum(dunkel_bild.farbe(*leer)), 3 * 80)
            self.assertGreater(sum(start.farbe(*leer)), 3 * 200)
            umriss = dunkel_bild.umriss(DUNKELROT)
            self.assertEqual(dunkel_bild.farbe(umriss[0] + RAHMEN + 3, umriss[1] + RAHMEN + 3), HELLBLAU)

            with XVerbindung(x.anzeige) as verbindung:
                verbindung.fenster_schliessen(fenster)
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())


class MenueWechselTest(unittest.TestCase):
    """A menu opened with a click, then the pointer moved onto another word of the menu bar and
    left there without a click: the other menu opens in place of the first, and the picture the
    window rests on is the one it draws for that state. It equals the picture after the pointer
    moves one pixel further on the same word, and the picture of that menu opened by a click."""

    # from the menu clicked to the menu hovered: 0 "Datei", 1 "Ansicht", 2 "Hilfe"
    WECHSEL = [(0, 1), (2, 0), (1, 2), (2, 1), (0, 2)]
    NAMEN = ["Datei", "Ansicht", "Hilfe"]

    def test_menue_unter_dem_zeiger_ist_gezeichnet(self):
        ordner = ordner_fuer(self, BILDER)
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), ordner) as programm:
            fenster = programm.warte_auf_fenster(x)
            fx, fy, fb, fh = warte_auf_feste_geometrie(x, fenster)
            rechteck = (fx, fy, fx + fb, fy + fh)
            weg = (x.breite - 5, x.hoehe - 5)
            x.zeiger_nach(*weg)
            zu = x.warte_auf_ruhiges_bild(os.path.join(ordner, "zu.png"), lambda b: b.umriss(DUNKELROT) is not None)
            woerter = menue_woerter(zu, fx, fx + 400, fy + 10)
            self.assertEqual(len(woerter), 3, woerter)
            menue_y = fy + 10
            mitten = [(a + e) // 2 for a, e in woerter]

            def schliessen(name):
                """Escape, the pointer away: the window as before any menu was opened."""
                x.xdotool("key", "Escape")
                x.zeiger_nach(*weg)
                return x.warte_auf_ruhiges_bild(os.path.join(ordner, f"{name}-zu.png"), lambda b: b.daten == zu.daten)

            # Each menu opened by a click on its word: the reference. Its pop-up reaches below the
            # menu bar, and each menu's has a place and size of its own.
            referenz = []
            for i, name in enumerate(self.NAMEN):
                x.klicken(mitten[i], menue_y)
                bild = x.warte_auf_ruhiges_bild(os.path.join(ordner, f"{i}-{name}-geklickt.png"),
                                                lambda b: b.daten != zu.daten)
                box = abweichung(bild, zu, rechteck)
                self.assertIsNotNone(box, f"{name} did not open")
                self.assertGreater(box[3], fy + 30, f"{name}: no pop-up below the menu bar, only {box}")
                referenz.append((bild, box))
                self.assertTrue(schliessen(name).daten == zu.daten, f"{name}: the menu did not close")
            boxen = [box for _, box in referenz]
            self.assertEqual(len(set(boxen)), 3, boxen)

            for von, nach in self.WECHSEL:
                fall = f"{self.NAMEN[von]}-nach-{self.NAMEN[nach]}"
                with self.subTest(fall):
                    try:
                        self.pruefe_wechsel(x, ordner, fall, (mitten[von], menue_y), (mitten[nach], menue_y),
                                            referenz[von], referenz[nach], zu, rechteck)
                    finally:
                        geschlossen = schliessen(fall)
                    self.assertTrue(geschlossen.daten == zu.daten, f"{fall}: the menu did not close")

            with XVerbindung(x.anzeige) as verbindung:
                verbindung.fenster_schliessen(fenster)
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())

    def pruefe_wechsel(self, x, ordner, fall, wort_von, wort_nach, referenz_von, referenz_nach, zu, rechteck):
        x.klicken(*wort_von)
        offen = x.warte_auf_ruhiges_bild(os.path.join(ordner, f"{fall}-1-offen.png"),
                                         lambda b: b.daten == referenz_von[0].daten)
        self.assertTrue(offen.daten == referenz_von[0].daten, f"{fall}: the first menu did not open as by its click")
        x.zeiger_nach(*wort_nach)
        time.sleep(0.3)
        ruhe = x.warte_auf_ruhiges_bild(os.path.join(ordner, f"{fall}-2-ruhe.png"), lambda b: b.daten != offen.daten)
        # One pixel on, still on the same word: the window draws what that state is.
        x.zeiger_nach(wort_nach[0] + 1, wort_nach[1])
        time.sleep(0.3)
        gestupst = x.warte_auf_ruhiges_bild(os.path.join(ordner, f"{fall}-3-gestupst.png"),
                                            lambda b: b.daten == referenz_nach[0].daten)
        self.assertTrue(ruhe.daten == gestupst.daten,
                        f"{fall}: at rest the window differs in {abweichung(ruhe, gestupst, rechteck)} from what it "
                        "draws a pixel further on")
        box = abweichung(ruhe, zu, rechteck)
        self.assertEqual(box, referenz_nach[1], f"{fall}: the pop-up at rest covers {box}, the hovered menu's "
                         f"{referenz_nach[1]}, the clicked one's {referenz_von[1]}")
        self.assertTrue(ruhe.daten == referenz_nach[0].daten,
                        f"{fall}: differs from the menu opened by a click in "
                        f"{abweichung(ruhe, referenz_nach[0], rechteck)}")


# The board's scroll bars in the light theme, over the central area: the track and the grab.
BAHN = (245, 245, 245)
GRIFF = (190, 190, 190)
LEISTE = 14  # a scroll bar's width in points


def warte_auf_feste_geometrie(x, fenster):
    """The window's geometry once it has stayed the same for half a second (bounded)."""
    ende = time.monotonic() + WARTEZEIT
    vorher = x.fenster_geometrie(fenster)
    while True:
        time.sleep(0.5)
        jetzt = x.fenster_geometrie(fenster)
        if jetzt == vorher or time.monotonic() > ende:
            return jetzt
        vorher = jetzt


class BildlaufleistenTest(unittest.TestCase):
    """The board's scroll bars where the window is too small for the "3x3" board at zoom 1: each
    bar that is needed is drawn at the scroll area's edge, so that the board can be scrolled to its
    last row and column; none where it fits. The picture the window rests on with the pointer on
    the board is the one it draws a pixel further on."""

    FAELLE = [
        # name, Xft.dpi, points to pixels, screen size, window size to set (None: as it starts),
        # and whether a vertical and a horizontal bar are drawn
        ("864x584-start", None, 1, (1600, 1000), None, (False, False)),
        ("700x800", None, 1, (1600, 1000), (700, 800), (False, True)),
        ("1000x500", None, 1, (1600, 1000), (1000, 500), (True, False)),
        ("700x584", None, 1, (1600, 1000), (700, 584), (True, True)),
        # 700x584 points at 1.5: the window starts as large as the screen
        ("144dpi-start", 144, 1.5, (1050, 876), None, (True, True)),
        ("144dpi-1050x876", 144, 1.5, (1600, 1000), (1050, 876), (True, True)),
    ]

    def test_leisten_wo_das_brett_nicht_passt(self):
        bilder = ordner_fuer(self, BILDER)
        for name, dpi, s, (breite, hoehe), groesse, erwartet in self.FAELLE:
            if groesse is None and mit_fenstermanager():
                # The size a window starts with is the window manager's to choose (openbox keeps
                # it and its frame on the screen, by its theme's title bar): which bars it needs
                # is known only without one.
                continue
            with self.subTest(name), XServer(breite, hoehe, dpi) as x:
                ordner = os.path.join(bilder, name)
                os.makedirs(ordner)
                with Programm([PROGRAMM], x.umgebung(), ordner) as programm:
                    fenster = programm.warte_auf_fenster(x)
                    self.pruefe_leisten(x, fenster, ordner, s, groesse, erwartet)
                    with XVerbindung(x.anzeige) as verbindung:
                        verbindung.fenster_schliessen(fenster)
                    self.assertEqual(programm.warte_ende(), 0, programm.stderr())

    def pruefe_leisten(self, x, fenster, ordner, s, groesse, erwartet):
        weg = (x.breite - 5, x.hoehe - 5)
        x.zeiger_nach(*weg)
        if groesse is not None:
            x.xdotool("windowsize", str(fenster), str(groesse[0]), str(groesse[1]))
        # The size the window ends up with: a window manager keeps a window on the screen, and
        # resizes it a moment after it asked.
        fx, fy, fb, fh = warte_auf_feste_geometrie(x, fenster)
        if groesse is not None:
            self.assertEqual((fb, fh), groesse)

        def gemalt(b):
            """Painted at this size: its corners are not black, and the board is there."""
            ecken = [(fx + 2, fy + 2), (fx + fb - 3, fy + 2), (fx + 2, fy + fh - 3), (fx + fb - 3, fy + fh - 3)]
            return all(b.farbe(*e) != (0, 0, 0) for e in ecken) and b.umriss(DUNKELROT) is not None

        bild = x.warte_auf_ruhiges_bild(os.path.join(ordner, "1-gemalt.png"), gemalt)
        self.assertTrue(gemalt(bild), "the window is not painted at its size")
        if groesse is not None:
            # "3x3" chosen on the left panel: its third button, in a column of the buttons' left
            # padding.
            spalte = fx + round(10 * s)
            knoepfe = [(a, e) for a, e in laeufe(knopffarbe(bild.farbe(spalte, y)) for y in range(fy, fy + fh))
                       if e - a > 10 * s][:6]
            self.assertEqual(len(knoepfe), 6, knoepfe)
            x.klicken(spalte + 4, fy + (knoepfe[2][0] + knoepfe[2][1]) // 2)
        brett = Brett(x.warte_auf_ruhiges_bild(os.path.join(ordner, "2-brett.png"),
                                               lambda b: b.umriss(DUNKELROT) is not None), s)
        # The pointer on the middle square of the first cell, and a pixel further on in it.
        zx, zy = brett.zelle_links_oben(0, 0)
        px, py = round(zx + brett.zelle / 2), round(zy + brett.zelle / 2)
        grau = (px, py - round(QUADRAT * s / 2) + 2)  # inside the square, above its symbol
        x.zeiger_nach(px, py)
        ruhe = x.warte_auf_ruhiges_bild(os.path.join(ordner, "3-ruhe.png"), lambda b: b.farbe(*grau) == HOVERGRAU)
        self.assertEqual(ruhe.farbe(*grau), HOVERGRAU, "the square under the pointer")
        x.zeiger_nach(px + 1, py)
        time.sleep(0.3)
        gestupst = x.warte_auf_ruhiges_bild(os.path.join(ordner, "4-gestupst.png"), lambda b: True)
        fensterrechteck = (fx, fy, fx + fb, fy + fh)
        self.assertTrue(ruhe.daten == gestupst.daten,
                        f"at rest the window differs in {abweichung(ruhe, gestupst, fensterrechteck)} from what "
                        "it draws a pixel further on")

        # The scroll area: from the board's top-left corner to the right panel and the central
        # area's bottom margin. A bar is a run of the grab's colour along its edge.
        rechts = fx + fb - round((SEITENLEISTE + RAND) * s)
        unten = fy + fh - round(RAND * s)
        breite = round(LEISTE * s)

        def laengster_lauf(werte):
            return max((e - a for a, e in laeufe(werte)), default=0)

        senkrecht = max(laengster_lauf(ruhe.farbe(xx, y) == GRIFF for y in range(brett.y0, unten))
                        for xx in range(rechts - breite, rechts))
        waagrecht = max(laengster_lauf(ruhe.farbe(xx, y) == GRIFF for xx in range(brett.x0, rechts))
                        for y in range(unten - breite, unten))
        gesehen = (senkrecht >= 20 * s, waagrecht >= 20 * s)
        self.assertEqual(gesehen, erwartet, f"(vertical, horizontal) bar; grab runs of {senkrecht} and {waagrecht} "
                         f"pixels at x {rechts - breite}..{rechts}, y {unten - breite}..{unten}; "
                         f"board shown at {(brett.x0, brett.y0, brett.x1, brett.y1)}")
        # Where there is a bar, the board's shown part ends at its track.
        if erwartet[0]:
            self.assertLessEqual(brett.x1, rechts - breite)
        if erwartet[1]:
            self.assertLessEqual(brett.y1, unten - breite)


class CursorBild(ctypes.Structure):
    """XFixesCursorImage: only the serial is used, which names the image the screen shows."""
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.c_void_p), ("atom", ctypes.c_ulong),
                ("name", ctypes.c_char_p)]


class ZeigerformTest(unittest.TestCase):
    """The pointer's shape over the window: an arrow of the window's own over the board (not the
    root window's, which on a bare X server is a cross), and the resize arrows over the edges of
    the side panels."""

    def test_pfeil_und_kanten(self):
        xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorBild)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XFree.argtypes = [ctypes.c_void_p]
        ordner = ordner_fuer(self, BILDER)
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), ordner) as programm, \
                XVerbindung(x.anzeige) as verbindung:
            fenster = programm.warte_auf_fenster(x)
            x.xdotool("windowmove", str(fenster), "0", "0")

            def form():
                bild = xfixes.XFixesGetCursorImage(verbindung.verbindung)
                serial = bild.contents.cursor_serial
                x11.XFree(bild)
                return serial

            def form_bei(px, py, bedingung):
                """Moves the pointer there (and a pixel on, for a frame after any move of the
                window) until the shape meets bedingung; returns the last shape seen."""
                ende = time.monotonic() + WARTEZEIT
                schritt = 0
                while True:
                    x.zeiger_nach(px, py + schritt % 2)
                    time.sleep(0.2)
                    jetzt = form()
                    if bedingung(jetzt) or time.monotonic() > ende:
                        return jetzt
                    schritt += 1

            wurzel = form_bei(x.breite - 5, x.hoehe - 5, lambda _: True)
            brett = form_bei(400, 300, lambda f: f != wurzel)
            self.assertNotEqual(brett, wurzel, "over the board the pointer keeps the root window's shape")
            for name, kante in (("left", SEITENLEISTE), ("right", 864 - SEITENLEISTE)):
                with self.subTest(name):
                    self.assertNotEqual(form_bei(kante, 300, lambda f: f != brett), brett,
                                        f"no resize shape over the {name} panel's edge")
                    self.assertEqual(form_bei(400, 300, lambda f: f == brett), brett)
            verbindung.fenster_schliessen(fenster)
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())


class StartUndEndeTest(unittest.TestCase):
    """How the program starts and ends: closing through the window's close control, and a start
    where no window can be opened."""

    def test_schliessen_ueber_fenster_endet_mit_0_und_schreibt_nichts(self):
        ordner = ordner_fuer(self, BILDER)
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), ordner) as programm:
            programm.warte_auf_fenster(x)
            x.bildschirmfoto(os.path.join(ordner, "offen.png"))
            with XVerbindung(x.anzeige) as verbindung:
                verbindung.fenster_schliessen(programm.fenster)
            self.assertEqual(programm.warte_ende(), 0)
            self.assertEqual(programm.stderr(), "")
            self.assertEqual(programm.stdout(), "")
            # No settings file in the working folder, nothing in the home folder but the shader
            # cache of Mesa's OpenGL driver (a folder of files on Debian 12, a database from
            # Mesa 24 on).
            self.assertEqual(sorted(f for f in os.listdir(ordner) if not f.endswith(".png")),
                             ["stderr.txt", "stdout.txt"])
            geschrieben = [os.path.relpath(os.path.join(wurzel, datei), x.home)
                           for wurzel, _, dateien in os.walk(x.home) for datei in dateien]
            treiber = tuple(os.path.join(".cache", cache) + os.sep
                            for cache in ("mesa_shader_cache", "mesa_shader_cache_db"))
            self.assertEqual([d for d in geschrieben if not d.startswith(treiber)], [])

    def test_ohne_fenster_eine_fehlerzeile_und_status_1(self):
        # No display at all, and an X server without OpenGL (no GLX).
        ordner = ordner_fuer(self, BILDER)
        for name, mit_x in (("ohne Anzeige", False), ("ohne OpenGL", True)):
            with self.subTest(name):
                if mit_x:
                    with XServer(zusatz=["-extension", "GLX"]) as x:
                        ergebnis = subprocess.run([PROGRAMM], env=x.umgebung(), capture_output=True, text=True,
                                                  timeout=WARTEZEIT, cwd=ordner)
                else:
                    laufzeit = laufzeit_ordner()
                    try:
                        ergebnis = subprocess.run([PROGRAMM], env=umgebung_ohne_anzeige(laufzeit),
                                                  capture_output=True, text=True, timeout=WARTEZEIT,
                                                  cwd=ordner)
                    finally:
                        shutil.rmtree(laufzeit, ignore_errors=True)
                self.assertEqual(ergebnis.returncode, 1)
                self.assertEqual(ergebnis.stdout, "")
                zeilen = ergebnis.stderr.splitlines()
                self.assertEqual(len(zeilen), 1, ergebnis.stderr)
                self.assertTrue(zeilen[0].startswith("Error: "), zeilen[0])
                self.assertGreater(len(zeilen[0]), len("Error: "))


def fokusblau(farbe):
    """The keyboard focus's frame: saturated blue, unlike the pale blue cells and buttons."""
    return farbe[2] > 220 and farbe[0] < 130


class TastaturTest(unittest.TestCase):
    """Keyboard play in the real window, the pointer away: a fixed sequence typed fast and typed
    slowly gives the same window, every key acting once."""

    # Ctrl+Tab to the board, an arrow onto the first cell's first square, and a symbol entered
    # with keypad Enter, Return and Space, each key pressed and let go at once.
    FOLGE = ["ctrl", "Tab", "Tab", "Tab", "Tab", "-ctrl", "Right", "KP_Enter", "Right", "Return", "Down",
             "space"]

    def spielen(self, ordner, pause):
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), ordner) as programm:
            programm.warte_auf_fenster(x)
            x.zeiger_nach(x.breite - 5, x.hoehe - 5)  # outside the window: nothing hovered
            x.xdotool("windowfocus", "--sync", str(programm.fenster))
            befehle = []
            for taste in self.FOLGE:
                if taste == "ctrl":
                    befehle += ["keydown", "Control_L"]
                elif taste == "-ctrl":
                    befehle += ["keyup", "Control_L"]
                else:
                    befehle += ["keydown", taste, "keyup", taste]
                befehle += ["sleep", str(pause)]
            x.xdotool(*befehle)
            # The last key has acted once the picture stops changing.
            pfad = os.path.join(ordner, f"nach-{pause}.png")
            vorher = None

            def ruhig(bild):
                nonlocal vorher
                gleich = vorher is not None and bild.daten == vorher.daten
                vorher = bild
                return gleich

            bild = x.warte_auf_bild(pfad, ruhig)
            with XVerbindung(x.anzeige) as verbindung:
                verbindung.fenster_schliessen(programm.fenster)
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())
            return bild

    def test_schnell_wie_langsam(self):
        ordner = ordner_fuer(self, BILDER)
        schnell = self.spielen(ordner, 0.03)
        langsam = self.spielen(ordner, 1.0)
        brett = Brett(langsam, 1)
        self.assertEqual(schnell.daten, langsam.daten, "30 ms and 1 s between keys give different windows")
        # What the keys entered: the first arrow lands on the first cell's "1", keypad Enter enters
        # it; Right goes on to the next cell's "4", Return enters it; Down to the "1" of the cell
        # below, Space. The focus stays on the last cell filled.
        voll = [(zeile, spalte) for zeile in range(9) for spalte in range(9)
                if gefuellt(langsam, brett.zellrechteck(zeile, spalte))]
        self.assertEqual(voll, [(0, 0), (0, 1), (1, 1)])
        x0, y0, x1, y1 = brett.zellrechteck(1, 1)
        self.assertGreater(langsam.zaehle(x0, y0, x1, y1, fokusblau), 0, "no focus frame on the cell")


class TastaturSpielTest(unittest.TestCase):
    """A short game by keyboard alone, the pointer away: the first arrow lands on the first cell,
    symbols entered and cleared, the candidates shown and back, the board solved, the about dialog
    opened and closed, a menu opened and left; each step checked on the screen, with the focus
    frame whole where the focus is."""

    def test_spiel_nur_mit_der_tastatur(self):
        ordner = ordner_fuer(self, BILDER)
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), ordner) as programm:
            programm.warte_auf_fenster(x)
            x.zeiger_nach(x.breite - 5, x.hoehe - 5)  # outside the window: nothing hovered
            x.xdotool("windowfocus", "--sync", str(programm.fenster))
            schritt = [0]

            def tasten(*folge):
                befehle = []
                for taste in folge:
                    if taste == "F10":
                        # By its keycode: see XVerbindung.taste_allein.
                        if befehle:
                            x.xdotool(*befehle)
                            befehle = []
                        with XVerbindung(x.anzeige) as verbindung:
                            verbindung.taste_allein(taste)
                        time.sleep(0.05)
                        continue
                    if taste.startswith("shift+"):
                        befehle += ["keydown", "Shift_L", "keydown", taste[6:], "keyup", taste[6:],
                                    "keyup", "Shift_L"]
                    else:
                        befehle += ["keydown", taste, "keyup", taste]
                    befehle += ["sleep", "0.05"]
                if befehle:
                    x.xdotool(*befehle)

            def warte(name, bedingung):
                """The screen once bedingung holds; fails with the last screenshot's name if it never does."""
                schritt[0] += 1
                pfad = os.path.join(ordner, f"{schritt[0]:02d}-{name}.png")
                bild = x.warte_auf_bild(pfad, bedingung)
                self.assertTrue(bedingung(bild), f"{name}: not on the screen, see {pfad}")
                return bild

            start = x.warte_auf_bild(os.path.join(ordner, "00-start.png"), lambda b: b.umriss(DUNKELROT) is not None)
            brett = Brett(start, 1)

            def voll(bild):
                return [(z, s) for z in range(9) for s in range(9) if gefuellt(bild, brett.zellrechteck(z, s))]

            def quadrat(zeile, spalte, j):
                x0, y0, _, _ = brett.zellrechteck(zeile, spalte)
                qx, qy = x0 + (j % 3) * QUADRAT, y0 + (j // 3) * QUADRAT
                return qx, qy, qx + QUADRAT, qy + QUADRAT

            def rahmen_ganz(bild, rechteck):
                """The focus frame on all four sides of the square, 2 pixels wide at their middles."""
                x0, y0, x1, y1 = rechteck
                mx, my = (x0 + x1) // 2, (y0 + y1) // 2
                punkte = [(x0, my), (x0 + 1, my), (x1 - 1, my), (x1 - 2, my),
                          (mx, y0), (mx, y0 + 1), (mx, y1 - 1), (mx, y1 - 2)]
                return all(fokusblau(bild.farbe(px, py)) for px, py in punkte)

            def fokus_im_brett(bild):
                return bild.zaehle(brett.x0, brett.y0, brett.x1, brett.y1, fokusblau)

            def fokus_rechts(bild):
                """Focus frame pixels in the control panel, right of the board."""
                return bild.zaehle(brett.x1 + RAND, brett.y0 - RAND, min(bild.breite, brett.x1 + RAND + SEITENLEISTE),
                                   brett.y0 + 200, fokusblau)

            def tinte(bild, rechteck):
                return bild.zaehle(*rechteck, dunkel)

            # The first arrow lands on the first cell's "1".
            tasten("Right")
            warte("erste-taste", lambda b: rahmen_ganz(b, quadrat(0, 0, 0)))

            # A "1" in four cells, each reached square by square through empty cells; from a filled
            # cell Down goes on to the first square of the cell below.
            wege = [
                ((1, 3), ["Down"] * 3 + ["Right"] * 9),
                ((2, 6), ["Down"] + ["Right"] * 9),
                ((3, 1), ["Down"] + ["Left"] * 15),
                ((6, 2), ["Down"] * 7 + ["Right"] * 3),
            ]
            for (zeile, spalte), weg in wege:
                tasten(*weg, "space")
                bild = warte(f"eins-in-{zeile}-{spalte}",
                             lambda b, z=zeile, s=spalte: gefuellt(b, brett.zellrechteck(z, s)))
            self.assertEqual(voll(bild), [(1, 3), (2, 6), (3, 1), (6, 2)])
            self.assertTrue(rahmen_ganz(bild, brett.zellrechteck(6, 2)),
                            "the focus frame is not whole on the filled cell")

            # Cleared and entered again: the focus stays on the cell.
            tasten("space")
            warte("geleert", lambda b: not gefuellt(b, brett.zellrechteck(6, 2)) and rahmen_ganz(b, quadrat(6, 2, 0)))
            tasten("space")
            warte("wieder-eins", lambda b: gefuellt(b, brett.zellrechteck(6, 2))
                  and rahmen_ganz(b, brett.zellrechteck(6, 2)))

            # Tab to the control panel, down to the candidate toggle, Space: the cells beside the
            # 1s offer no 1 (cell (1, 0) shares row 1 with the 1 at (1, 3)); Space again, and back.
            tasten("Tab", "Down", "space")
            bild = warte("nur-moegliche", lambda b: tinte(b, quadrat(1, 0, 0)) == 0 and fokus_rechts(b) > 0)
            self.assertGreater(tinte(bild, quadrat(1, 0, 1)), 0, "the 2 of cell (1, 0) is gone too")
            self.assertEqual(fokus_im_brett(bild), 0, "a focus frame is left on the board")
            tasten("space")
            warte("alle-anzeigen", lambda b: tinte(b, quadrat(1, 0, 0)) > 0 and fokus_rechts(b) > 0)

            # "Spiel Lösen": the 1 has one place left in the first box.
            tasten("Up", "space")
            bild = warte("geloest", lambda b: gefuellt(b, brett.zellrechteck(0, 0)))
            self.assertEqual(voll(bild), [(0, 0), (1, 3), (2, 6), (3, 1), (6, 2)])
            self.assertGreater(fokus_rechts(bild), 0, "the focus left \"Spiel Lösen\"")

            # Hilfe > Über dieses Programm … with F10, Left and Enter: the backdrop tints the board;
            # Enter on "Schließen" closes it and the focus is back on "Spiel Lösen".
            mx, my = brett.zellrechteck(8, 8)[0] + 5, brett.zellrechteck(8, 8)[1] + 5
            tasten("F10", "Left", "Return")
            warte("ueber-offen", lambda b: b.farbe(mx, my) != HELLBLAU)
            tasten("Return")  # on "Schließen" from the start
            bild = warte("ueber-zu", lambda b: b.farbe(mx, my) == HELLBLAU and fokus_rechts(b) > 0)
            self.assertEqual(voll(bild), [(0, 0), (1, 3), (2, 6), (3, 1), (6, 2)])

            # Alt opens "Datei" over the left panel, Escape closes it and the focus is back.
            links = (max(0, brett.x0 - RAND - SEITENLEISTE), brett.y0 - RAND, brett.x0 - RAND, brett.y0 + 120)
            vorher = bild.rechteck(*links)
            tasten("Alt_L")
            warte("menue-offen", lambda b: b.rechteck(*links) != vorher and b.zaehle(*links, fokusblau) > 0)
            tasten("Escape")
            warte("menue-zu", lambda b: b.rechteck(*links) == vorher and fokus_rechts(b) > 0)

            # Shift+Tab back to the board, onto the cell it left; Space clears it.
            tasten("shift+Tab")
            warte("zurueck-im-brett", lambda b: rahmen_ganz(b, brett.zellrechteck(6, 2)) and fokus_rechts(b) == 0)
            tasten("space")
            bild = warte("ende", lambda b: not gefuellt(b, brett.zellrechteck(6, 2)))
            self.assertEqual(voll(bild), [(0, 0), (1, 3), (2, 6), (3, 1)])

            with XVerbindung(x.anzeige) as verbindung:
                verbindung.fenster_schliessen(programm.fenster)
            self.assertEqual(programm.warte_ende(), 0, programm.stderr())


if __name__ == "__main__":
    tests_starten(sys.modules[__name__])
