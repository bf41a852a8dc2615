"""End-to-end tests of the menus with GTK's real file chooser: fill a few cells, save them through
"Speichern unter…", switch the game type, load the file again through "Datei öffnen…", open and
close the about dialog in the light and the dark theme, quit through "Beenden"; cancelling both
file dialogs with Escape; saving under a name that is no UTF-8; and the one question the program
asks before a file is replaced, with the chooser back after "Nein" and after a folder's message.

    python3 dialog_test.py --programm build/sudoku --bilder build/e2e-bilder [unittest arguments]

Everything runs in an X server of its own without a window manager, with a temporary home and
working folder. Screenshots stay in the --bilder folder, one subfolder per test, to be looked at.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_umgebung import (DUNKELROT, QUADRAT, RAHMEN, WARTEZEIT, ZELLE, Programm, XServer,  # noqa: E402
                        XVerbindung, abweichung, dunkel, gefuellt, knopffarbe, laeufe, menue_woerter, ordner_fuer,
                        tests_starten)

PROGRAMM = None
BILDER = None

TOENUNG = (100, 0, 0)           # the about dialog's backdrop, at alpha 150
TOENUNG_ALPHA = 150

# The cells this test fills: (row, column) -> symbol. No two share a row, column or box.
EINTRAEGE = {(0, 0): 5, (4, 4): 1, (8, 2): 9, (2, 7): 6}


def getoent(farbe):
    """A colour under the about dialog's backdrop: the tint blended over it."""
    a = TOENUNG_ALPHA / 255
    return tuple(round(t * a + c * (1 - a)) for t, c in zip(TOENUNG, farbe))


def nah(farbe, erwartet, toleranz=8):
    return all(abs(a - b) <= toleranz for a, b in zip(farbe, erwartet))


def spielstand_text(typ, werte):
    """The save file of a board as the program writes it: two blanks per level, no final newline."""
    zeilen = ["{", '  "version": "1.0.0",', f'  "spiel_type": "{typ}",', '  "spiel_feld": [']
    for i, zeile in enumerate(werte):
        zeilen.append("    [")
        zeilen += [f"      {w}" + ("," if k < len(zeile) - 1 else "") for k, w in enumerate(zeile)]
        zeilen.append("    ]" + ("," if i < len(werte) - 1 else ""))
    zeilen += ["  ]", "}"]
    return "\n".join(zeilen)


class Sitzung:
    """The program on its X server, and what the tests do with its window: the menus, the board,
    the GTK dialogs. Screenshots are numbered in the order they were taken."""

    def __init__(self, test, x, programm, bilder):
        self.test = test
        self.x = x
        self.programm = programm
        self.bilder = bilder
        self.nummer = 0
        self.fenster = programm.warte_auf_fenster(x)
        self.fx, self.fy, self.fb, self.fh = x.fenster_geometrie(self.fenster)
        self.weg = (x.breite - 5, x.hoehe - 5)  # outside the window: nothing hovered
        self.menue_zeilen = {}

    def pfad(self, name):
        self.nummer += 1
        self.pfad_zuletzt = os.path.join(self.bilder, f"{self.nummer:02d}-{name}.png")
        return self.pfad_zuletzt

    def foto(self, name, bedingung=lambda _: True):
        return self.x.warte_auf_bild(self.pfad(name), bedingung)

    def fensterbild(self, bild):
        """The window's pixels: for comparing whole states of the window."""
        return bild.rechteck(self.fx, self.fy, self.fx + self.fb, self.fy + self.fh)

    def zeiger_weg(self):
        self.x.zeiger_nach(*self.weg)

    def abweichung_ausserhalb(self, bild, vorher, rechtecke):
        """Where the window's pixels in bild differ from those in vorher outside the rectangles
        (x0, y0, x1, y1): the box around all such pixels, or None."""
        return abweichung(bild, vorher, (self.fx, self.fy, self.fx + self.fb, self.fy + self.fh), rechtecke)

    # The board

    def brett(self, bild):
        """The board's frame (x0, y0, x1, y1): the outermost dark red pixels."""
        umriss = bild.umriss(DUNKELROT)
        self.test.assertIsNotNone(umriss, "no board on the screen")
        return umriss

    @staticmethod
    def zellrechteck(brett, zeile, spalte):
        x = brett[0] + RAHMEN + spalte * ZELLE
        y = brett[1] + RAHMEN + zeile * ZELLE
        return x, y, x + ZELLE, y + ZELLE

    @staticmethod
    def gefuellt(bild, rechteck):
        return gefuellt(bild, rechteck)

    def symbol_eintragen(self, brett, zeile, spalte, symbol):
        """Clicks the square of a symbol in an empty "3x3" cell: symbols run row by row."""
        x0, y0, _, _ = self.zellrechteck(brett, zeile, spalte)
        qx = x0 + ((symbol - 1) % 3) * QUADRAT + QUADRAT // 2
        qy = y0 + ((symbol - 1) // 3) * QUADRAT + QUADRAT // 2
        self.x.klicken(qx, qy)
        self.zeiger_weg()
        rechteck = self.zellrechteck(brett, zeile, spalte)
        bild = self.foto(f"eintrag-{zeile}-{spalte}", lambda b: self.gefuellt(b, rechteck))
        self.test.assertTrue(self.gefuellt(bild, rechteck), (zeile, spalte, symbol))

    # The menus

    def menue_woerter(self, bild):
        """The words of the menu bar, left to right, as (x0, x1): dark text near the top."""
        woerter = menue_woerter(bild, self.fx, self.fx + min(self.fb, 400), self.fy + 10)
        self.test.assertEqual(len(woerter), 3, f"menu bar words: {woerter}")
        return woerter

    def streifen(self, menue):
        """A strip just below a menu's word, inside its pop-up while it is open."""
        wort = self.woerter[menue]
        return (wort[0], self.fy + 22, wort[0] + 60, self.fy + 40)

    def menue_oeffnen(self, menue, name):
        """Clicks a menu ("Datei" 0, "Ansicht" 1, "Hilfe" 2) and waits for its pop-up."""
        wort = self.woerter[menue]
        vorher = self.foto(f"vor-{name}")
        streifen = self.streifen(menue)
        self.x.klicken((wort[0] + wort[1]) // 2, self.fy + 10)
        offen = self.foto(name, lambda b: b.rechteck(*streifen) != vorher.rechteck(*streifen))
        if offen.rechteck(*streifen) == vorher.rechteck(*streifen):
            with XVerbindung(self.x.anzeige) as verbindung:
                fokus = verbindung.fokus()
            self.test.fail(f"menu {name} did not open; the keyboard focus on {fokus:#x}, the game window "
                           f"{self.fenster:#x}; {self.programm.zustand(self.x)}")
        return offen

    def menuepunkt(self, menue, punkt, name):
        """Opens a menu and clicks its item number punkt (from 0). The items' rows are measured
        from the light theme's pop-up the first time (lines of dark text below the menu's own
        word, which is the first line) and reused after that, also in the dark theme."""
        offen = self.menue_oeffnen(menue, name)
        if menue not in self.menue_zeilen:
            wort = self.woerter[menue]
            zeilen = laeufe(any(dunkel(offen.farbe(xx, y)) for xx in range(wort[0], wort[0] + 60))
                            for y in range(self.fy, self.fy + 200))
            self.menue_zeilen[menue] = [self.fy + (a + e) // 2 for a, e in zeilen[1:]]
        zeilen = self.menue_zeilen[menue]
        self.test.assertGreater(len(zeilen), punkt, f"menu {name}: item lines at {zeilen}")
        self.x.klicken(self.woerter[menue][0] + 20, zeilen[punkt])

    # The GTK file chooser

    def sichtbare_dialoge(self):
        """The program's visible windows of the dialog type. Its main window has no type; GTK's
        tooltips and the root window are not dialogs."""
        ergebnis = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^sudoku$"],
                                  env=self.x.umgebung(), capture_output=True, text=True, timeout=WARTEZEIT)
        dialoge = []
        for fenster in ergebnis.stdout.split():
            typ = subprocess.run(["xprop", "-id", fenster, "_NET_WM_WINDOW_TYPE"], env=self.x.umgebung(),
                                 capture_output=True, text=True, timeout=WARTEZEIT).stdout
            if int(fenster) != self.fenster and "_NET_WM_WINDOW_TYPE_DIALOG" in typ:
                dialoge.append(int(fenster))
        return dialoge

    def dialog_fenster(self):
        """The file chooser's X window, once it is mapped. Waits for it, bounded."""
        ende = time.monotonic() + WARTEZEIT
        while time.monotonic() < ende:
            dialoge = self.sichtbare_dialoge()
            if dialoge:
                self.test.assertEqual(len(dialoge), 1, dialoge)
                self.zeiger_weg()  # no tooltip of the dialog under the pointer in the screenshots
                self.warte_bis_ruhig(dialoge[0])
                return dialoge[0]
            self.test.assertIsNone(self.programm.prozess.poll(), self.programm.stderr())
            time.sleep(0.1)
        self.test.fail("the file dialog did not appear")

    def rahmen_rechteck(self, dialog):
        """The dialog's area on the screen with the frame a window manager put around it: the
        window under the root window that holds it."""
        with XVerbindung(self.x.anzeige) as verbindung:
            oben = dialog
            while True:
                eltern = verbindung.eltern(oben)
                if eltern is None or verbindung.eltern(eltern) is None:
                    break
                oben = eltern
        dx, dy, db, dh = self.x.fenster_geometrie(oben)
        return dx, dy, dx + db, dy + dh

    def dialog_rechteck(self, dialog):
        """The dialog's area on the screen (x0, y0, x1, y1)."""
        dx, dy, db, dh = self.x.fenster_geometrie(dialog)
        return max(0, dx), max(0, dy), min(self.x.breite, dx + db), min(self.x.hoehe, dy + dh)

    def warte_bis_ruhig(self, dialog):
        """Waits until the dialog is drawn and has stopped changing: keys sent while GTK is still
        setting it up can get lost."""
        x0, y0, x1, y1 = self.dialog_rechteck(dialog)
        letztes = [None]

        def ruhig(bild):
            jetzt = bild.rechteck(x0, y0, x1, y1)
            gleich = jetzt == letztes[0] and jetzt != self.gefuellt_mit_schwarz(x1 - x0, y1 - y0)
            letztes[0] = jetzt
            return gleich

        time.sleep(0.3)
        self.x.warte_auf_bild(os.path.join(self.bilder, "dialog-aufbau.png"), ruhig)

    @staticmethod
    def gefuellt_mit_schwarz(breite, hoehe):
        return bytes(3 * breite * hoehe)

    def warte_dialog_zu(self, dialog, grund):
        ende = time.monotonic() + WARTEZEIT
        while time.monotonic() < ende:
            if dialog not in self.sichtbare_dialoge():
                return
            time.sleep(0.1)
        self.foto("dialog-blieb-offen")
        self.test.fail(f"the file dialog did not close: {grund}")

    def dialog_fokussieren(self, dialog):
        """Gives the dialog the keyboard focus (there is no window manager to do it) and returns
        once the X server has it on the dialog or a window inside it. Keys go wherever the focus
        is when the server handles them: sent earlier, they reach the program's main window or
        nothing, and the dialog never sees them. While the focus is elsewhere it is given again:
        without a window manager nothing else would."""
        ende = time.monotonic() + WARTEZEIT
        with XVerbindung(self.x.anzeige) as verbindung:
            while time.monotonic() < ende:
                if verbindung.hat_fokus(dialog):
                    return
                self.x.xdotool("windowfocus", str(dialog))
                time.sleep(0.05)
            ohne = verbindung.fokus()
        self.foto("dialog-ohne-fokus")
        self.test.fail(f"the file dialog {dialog:#x} did not get the keyboard focus (it is on {ohne:#x})")

    def dialog_tippen(self, dialog, *tasten, text=None, name):
        """Gives the dialog the keyboard focus, presses tasten, types text, takes a screenshot and
        presses Return. After each of tasten it waits until the dialog looks different and has
        stopped changing: Ctrl+L opens the location entry, and text typed before the entry is
        there goes to the file list's search instead (on a busy machine a fixed pause was not
        always long enough)."""
        self.dialog_fokussieren(dialog)
        rechteck = self.dialog_rechteck(dialog)
        for taste in tasten:
            vorher = self.foto(f"{name}-vor-{taste}").rechteck(*rechteck)
            self.x.xdotool("key", "--clearmodifiers", taste)
            letztes = [None]

            def geaendert_und_ruhig(bild):
                jetzt = bild.rechteck(*rechteck)
                fertig = jetzt != vorher and jetzt == letztes[0]
                letztes[0] = jetzt
                return fertig

            self.foto(f"{name}-nach-{taste}", geaendert_und_ruhig)
        if text is not None:
            self.x.xdotool("type", "--delay", "20", text)
        time.sleep(0.5)  # the entry's completion settles
        self.foto(name)
        self.dialog_fokussieren(dialog)
        self.x.xdotool("key", "Return")

    def ist_kleiner_dialog(self, dialog):
        """The question or the message: a small window, where the file chooser is large."""
        return self.x.fenster_geometrie(dialog)[3] < 300

    def naechster_dialog(self, klein, name):
        """The one dialog that follows: the question or message (klein) or the file chooser."""
        dialog = self.dialog_fenster()
        self.foto(name)
        self.test.assertEqual(self.ist_kleiner_dialog(dialog), klein,
                              f"{name}: expected {'a question or message' if klein else 'the file chooser'}, "
                              f"got a window of {self.x.fenster_geometrie(dialog)}")
        return dialog

    def antworten(self, dialog, taste, grund):
        """Presses one key in a question or message and waits for it to close."""
        self.dialog_fokussieren(dialog)
        self.x.xdotool("key", taste)
        self.warte_dialog_zu(dialog, grund)

    def kein_dialog_folgt(self, name, wartezeit=2.0):
        """Nothing more is asked: no dialog shows for a while."""
        ende = time.monotonic() + wartezeit
        while time.monotonic() < ende:
            dialoge = self.sichtbare_dialoge()
            if dialoge:
                self.foto(f"{name}-unerwartet")
                self.test.fail(f"{name}: an unexpected dialog {dialoge}")
            time.sleep(0.1)

    def warte_auf_datei(self, pfad, inhalt):
        """Waits until the file holds inhalt (bytes) and returns what it holds."""
        ende = time.monotonic() + WARTEZEIT
        gelesen = None
        while time.monotonic() < ende:
            if os.path.isfile(pfad):
                with open(pfad, "rb") as f:
                    gelesen = f.read()
                if gelesen == inhalt:
                    break
            time.sleep(0.1)
        return gelesen

    def warte_ende(self):
        try:
            return self.programm.warte_ende()
        except subprocess.TimeoutExpired:
            self.test.fail("the program did not end")


# The window's background where nothing is drawn: the program's clear colour, (8, 8, 8) at alpha 180
# premultiplied, as an X server without a compositor shows it.
HINTERGRUND = (8, 8, 8)


class DateiDialogTest(unittest.TestCase):

    def setUp(self):
        self.bilder = ordner_fuer(self, BILDER)
        self.arbeit = tempfile.mkdtemp(prefix="sudoku-e2e-arbeit-")
        self.addCleanup(shutil.rmtree, self.arbeit, ignore_errors=True)

    def starten(self, x, programm):
        sitzung = Sitzung(self, x, programm, self.bilder)
        sitzung.zeiger_weg()
        start = sitzung.foto("start", lambda b: b.umriss(DUNKELROT) is not None)
        sitzung.woerter = sitzung.menue_woerter(start)
        return sitzung, start

    def test_speichern_laden_ueber_dialog_und_beenden(self):
        spiele = os.path.join(self.arbeit, "spiele")
        os.makedirs(spiele)
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), self.arbeit) as programm:
            s, start = self.starten(x, programm)
            brett = s.brett(start)
            self.assertEqual((brett[2] - brett[0], brett[3] - brett[1]), (9 * ZELLE + 2 * RAHMEN,) * 2)

            for (zeile, spalte), symbol in EINTRAEGE.items():
                s.symbol_eintragen(brett, zeile, spalte, symbol)
            gefuellt = s.foto("gefuellt")
            brettbild = gefuellt.rechteck(*brett)

            # Saved under "spiel.txt", typed as a full path into the name field that has the focus
            # in save mode: the file is spiel.pzlx, with exactly the text of this board.
            s.menuepunkt(0, 3, "menue-datei")
            dialog = s.dialog_fenster()
            s.dialog_tippen(dialog, text=os.path.join(spiele, "spiel.txt"), name="speichern-dialog")
            s.warte_dialog_zu(dialog, "the name was not taken")
            werte = [[EINTRAEGE.get((z, sp), 0) for sp in range(9)] for z in range(9)]
            erwartet = spielstand_text("3x3", werte).encode()
            datei = os.path.join(spiele, "spiel.pzlx")
            ende = time.monotonic() + WARTEZEIT
            while not (os.path.exists(datei) and os.path.getsize(datei) >= len(erwartet)) \
                    and time.monotonic() < ende:
                time.sleep(0.1)
            self.assertEqual(sorted(os.listdir(spiele)), ["spiel.pzlx"])
            with open(datei, "rb") as f:
                self.assertEqual(f.read(), erwartet)
            self.assertEqual(len(erwartet.split(b"\n")), 105)

            # Another type: the small "2x2" board, button six of the left panel.
            s.zeiger_weg()
            nach_speichern = s.foto("nach-speichern", lambda b: s.fensterbild(b) == s.fensterbild(gefuellt))
            self.assertEqual(s.fensterbild(nach_speichern), s.fensterbild(gefuellt))
            # In a column of the buttons' left padding, where no letter cuts a run in two.
            knoepfe = [(a, e) for a, e in laeufe(knopffarbe(start.farbe(s.fx + 10, y))
                                                 for y in range(s.fy, s.fy + s.fh)) if e - a > 10]
            self.assertGreaterEqual(len(knoepfe), 6, knoepfe)
            s.x.klicken(s.fx + 16, s.fy + (knoepfe[5][0] + knoepfe[5][1]) // 2)
            s.zeiger_weg()
            klein_seite = 4 * 40 + 2 * RAHMEN
            klein = s.foto("typ-2x2", lambda b: (b.umriss(DUNKELROT) or (0, 0, 0, 0))[2] - (b.umriss(DUNKELROT) or (0,) * 4)[0] == klein_seite)
            self.assertEqual(s.brett(klein)[2] - s.brett(klein)[0], klein_seite)

            # Opened again through the location entry (Ctrl+L) with the bare file name: that only
            # finds the file if the dialog starts in the folder the game was saved to. The board
            # is back exactly as it was shown before saving.
            s.menuepunkt(0, 2, "menue-datei-2")
            dialog = s.dialog_fenster()
            s.dialog_tippen(dialog, "ctrl+l", text="spiel.pzlx", name="oeffnen-dialog")
            s.warte_dialog_zu(dialog, "no spiel.pzlx in the folder it started in")
            s.zeiger_weg()
            # The board loaded, and the menu that opened the dialog closed: the frame the dialog
            # returned in still shows it, the next one no more.
            geladen = s.foto("geladen", lambda b: b.umriss(DUNKELROT) == brett and b.rechteck(*brett) == brettbild
                             and b.rechteck(*s.streifen(0)) == gefuellt.rechteck(*s.streifen(0)))
            self.assertEqual(geladen.rechteck(*s.streifen(0)), gefuellt.rechteck(*s.streifen(0)), "menu still open")
            self.assertEqual(s.brett(geladen), brett)
            for (zeile, spalte) in EINTRAEGE:
                self.assertTrue(s.gefuellt(geladen, s.zellrechteck(brett, zeile, spalte)), (zeile, spalte))
            self.assertFalse(s.gefuellt(geladen, s.zellrechteck(brett, 0, 1)))
            self.assertEqual(geladen.rechteck(*brett), brettbild)

            # The about dialog in both themes: "Schließen" closes it in the light one, "✖" in the
            # dark one.
            self.pruefe_ueber_dialog(s, geladen, "hell", schliessen_unten=True)
            s.menuepunkt(1, 1, "menue-ansicht")
            s.zeiger_weg()
            leer = (s.fx + 40, s.fy + s.fh - 40)  # an empty place in the left panel
            dunkel_bild = s.foto("dunkel", lambda b: sum(b.farbe(*leer)) < 3 * 80)
            self.assertLess(sum(dunkel_bild.farbe(*leer)), 3 * 80)
            self.assertEqual(dunkel_bild.rechteck(*brett), brettbild)
            self.pruefe_ueber_dialog(s, dunkel_bild, "dunkel", schliessen_unten=False)

            s.menuepunkt(0, 1, "menue-datei-beenden")
            self.assertEqual(s.warte_ende(), 0, programm.stderr())
            self.assertNotIn("Konnte Datei nicht erstellen", programm.stderr())

    def pruefe_ueber_dialog(self, s, vorher, thema, schliessen_unten):
        s.menuepunkt(2, 0, f"menue-hilfe-{thema}")
        s.zeiger_weg()
        # Samples in the corners of the window, in the panels and on the board, all well away
        # from the centre: each one the colour it had, under the tint.
        brett = s.brett(vorher)
        proben = [(s.fx + 3, s.fy + 3), (s.fx + s.fb - 4, s.fy + 3), (s.fx + 40, s.fy + s.fh - 40),
                  (s.fx + s.fb - 40, s.fy + s.fh - 40), (brett[0] + RAHMEN + 3, brett[1] + RAHMEN + 3),
                  (brett[2] - RAHMEN - 4, brett[3] - RAHMEN - 4)]

        def ist_getoent(bild):
            return all(nah(bild.farbe(*p), getoent(vorher.farbe(*p))) for p in proben)

        offen = s.foto(f"ueber-{thema}", ist_getoent)
        for p in proben:
            self.assertTrue(nah(offen.farbe(*p), getoent(vorher.farbe(*p))),
                            f"{thema} {p}: {offen.farbe(*p)} from {vorher.farbe(*p)}, expected {getoent(vorher.farbe(*p))}")

        # The dialog: the box of everything in the window that is not the tinted old picture.
        # Centred in the window; outside it every pixel is tinted.
        anders = [[not nah(offen.farbe(xx, y), getoent(vorher.farbe(xx, y)))
                   for xx in range(s.fx, s.fx + s.fb)] for y in range(s.fy, s.fy + s.fh)]
        spalten = [any(zeile[i] for zeile in anders) for i in range(s.fb)]
        zeilen = [any(zeile) for zeile in anders]
        self.assertTrue(any(zeilen), f"{thema}: no dialog over the tint")
        dx0 = s.fx + spalten.index(True)
        dx1 = s.fx + s.fb - spalten[::-1].index(True)
        dy0 = s.fy + zeilen.index(True)
        dy1 = s.fy + s.fh - zeilen[::-1].index(True)
        self.assertLessEqual(abs((dx0 + dx1) - (2 * s.fx + s.fb)), 3, (dx0, dx1, s.fx, s.fb))
        self.assertLessEqual(abs((dy0 + dy1) - (2 * s.fy + s.fh)), 3, (dy0, dy1, s.fy, s.fh))
        self.assertTrue(150 < dx1 - dx0 < s.fb // 2 + 150 and 60 < dy1 - dy0 < s.fh // 2,
                        (dx0, dy0, dx1, dy1))
        # Its own frame: a rectangle, not a scatter; its middle row is not tinted from edge to edge.
        mitte = (dy0 + dy1) // 2
        self.assertFalse(nah(offen.farbe(dx0 + 2, mitte), getoent(vorher.farbe(dx0 + 2, mitte))))
        self.assertFalse(nah(offen.farbe(dx1 - 3, mitte), getoent(vorher.farbe(dx1 - 3, mitte))))

        # Its two buttons: "✖" at the top right, "Schließen" at the bottom left.
        links = laeufe(knopffarbe(offen.farbe(dx0 + 12, y)) for y in range(dy0, dy1))
        rechts = laeufe(knopffarbe(offen.farbe(dx1 - 12, y)) for y in range(dy0, dy1))
        self.assertTrue(links and rechts, f"{thema}: buttons of the dialog not found")
        schliessen = (dx0 + 16, dy0 + (links[-1][0] + links[-1][1]) // 2)
        kreuz = (dx1 - 14, dy0 + (rechts[0][0] + rechts[0][1]) // 2)
        self.assertGreater(schliessen[1], mitte)
        self.assertLess(kreuz[1], mitte)

        s.x.klicken(*(schliessen if schliessen_unten else kreuz))
        s.zeiger_weg()
        zu = s.foto(f"ueber-{thema}-zu", lambda b: s.fensterbild(b) == s.fensterbild(vorher))
        self.assertEqual(s.fensterbild(zu), s.fensterbild(vorher), f"{thema}: the window did not come back as it was")

    def test_abbrechen_aendert_nichts(self):
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), self.arbeit) as programm:
            s, start = self.starten(x, programm)
            brett = s.brett(start)
            s.symbol_eintragen(brett, 3, 3, 7)
            vorher = s.foto("vorher")
            inhalt = sorted(os.listdir(self.arbeit))

            for punkt, name in ((2, "oeffnen"), (3, "speichern")):
                s.menuepunkt(0, punkt, f"menue-{name}")
                dialog = s.dialog_fenster()
                s.dialog_fokussieren(dialog)
                if name == "speichern":
                    s.x.xdotool("type", "--delay", "20", "abgebrochen")
                    # GTK takes the typed name in a moment later (its "Save" button lights up
                    # then); an Escape before that was sometimes lost.
                    s.warte_bis_ruhig(dialog)
                s.foto(f"{name}-dialog")
                s.dialog_fokussieren(dialog)  # still there after typing and the screenshot
                s.x.xdotool("key", "Escape")
                s.warte_dialog_zu(dialog, "Escape did not cancel it")
                s.zeiger_weg()
                nachher = s.foto(f"nach-{name}", lambda b: s.fensterbild(b) == s.fensterbild(vorher))
                self.assertEqual(s.fensterbild(nachher), s.fensterbild(vorher), name)
                self.assertEqual(sorted(os.listdir(self.arbeit)), inhalt, name)

            # The window still takes clicks: the cell empties again.
            x0, y0, x1, y1 = s.zellrechteck(brett, 3, 3)
            s.x.klicken((x0 + x1) // 2, (y0 + y1) // 2)
            s.zeiger_weg()
            leer = s.foto("wieder-leer", lambda b: b.rechteck(x0, y0, x1, y1) == start.rechteck(x0, y0, x1, y1))
            self.assertEqual(leer.rechteck(x0, y0, x1, y1), start.rechteck(x0, y0, x1, y1))

            s.menuepunkt(0, 1, "menue-beenden")
            self.assertEqual(s.warte_ende(), 0, programm.stderr())

    def spielen_und_speichern_oeffnen(self, s, start):
        s.symbol_eintragen(s.brett(start), 4, 4, 1)
        s.menuepunkt(0, 3, "menue-speichern")
        return s.dialog_fenster()

    def test_speichern_unter_genau_dem_gewaehlten_namen(self):
        # A name that is no UTF-8 on disk: with GLib's G_FILENAME_ENCODING=ISO-8859-1, as on old
        # disks and shares, the "ä" typed into the chooser is the single byte 0xE4 of the file
        # that exists already. The program asks once (the file exists) and, after "Ja", writes
        # exactly that file; no file with U+FFFD (EF BF BD) in its name appears.
        spiele = os.path.join(self.arbeit, "spiele").encode()
        os.makedirs(spiele)
        latin1 = os.path.join(spiele, b"spiel\xe4.pzlx")
        with open(latin1, "wb") as f:
            f.write(b"alt")
        with XServer() as x:
            env = x.umgebung()
            env["G_FILENAME_ENCODING"] = "ISO-8859-1"
            with Programm([PROGRAMM], env, self.arbeit) as programm:
                s, start = self.starten(x, programm)
                erwartet = spielstand_text("3x3", [[1 if (z, sp) == (4, 4) else 0 for sp in range(9)]
                                                   for z in range(9)]).encode()

                # A new name: nothing is asked, and the file is written under its own bytes.
                dialog = self.spielen_und_speichern_oeffnen(s, start)
                s.dialog_tippen(dialog, text=os.path.join(spiele.decode(), "neuä.pzlx"), name="neu")
                s.warte_dialog_zu(dialog, "the name was not taken")
                s.kein_dialog_folgt("nach-neu")
                neu = os.path.join(spiele, b"neu\xe4.pzlx")
                self.assertEqual(s.warte_auf_datei(neu, erwartet), erwartet, sorted(os.listdir(spiele)))

                # The existing file: one question, and after "Ja" that file holds the game.
                s.menuepunkt(0, 3, "menue-speichern-2")
                dialog = s.naechster_dialog(False, "speichern-2")
                s.dialog_tippen(dialog, text=os.path.join(spiele.decode(), "spielä.pzlx"), name="vorhanden")
                s.warte_dialog_zu(dialog, "the name was not taken")
                frage = s.naechster_dialog(True, "frage")
                s.antworten(frage, "alt+j", "Alt+J did not answer Ja")
                s.kein_dialog_folgt("nach-ja")
                self.assertEqual(s.warte_auf_datei(latin1, erwartet), erwartet)
                self.assertEqual(sorted(os.listdir(spiele)), [b"neu\xe4.pzlx", b"spiel\xe4.pzlx"])
                s.menuepunkt(0, 1, "menue-beenden")
                self.assertEqual(s.warte_ende(), 0, programm.stderr())

    def test_eine_frage_zur_ersetzten_datei(self):
        spiele = os.path.join(self.arbeit, "spiele")
        os.makedirs(os.path.join(spiele, "x.pzlx"))  # a folder
        txt = os.path.join(spiele, "spiel.txt")
        ziel = os.path.join(spiele, "spiel.pzlx")
        with open(txt, "w") as f:
            f.write("txt")
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), self.arbeit) as programm:
            s, start = self.starten(x, programm)
            dialog = self.spielen_und_speichern_oeffnen(s, start)
            erwartet = spielstand_text("3x3", [[1 if (z, sp) == (4, 4) else 0 for sp in range(9)]
                                               for z in range(9)]).encode()

            # spiel.txt chosen, no spiel.pzlx: nothing is asked (spiel.txt is never touched), and
            # spiel.pzlx is written.
            s.dialog_tippen(dialog, text=txt, name="spiel-txt")
            s.warte_dialog_zu(dialog, "the name was not taken")
            s.kein_dialog_folgt("ohne-frage")
            self.assertEqual(s.warte_auf_datei(ziel, erwartet), erwartet)

            # Both there: exactly one question, with the buttons Nein (Alt+N) and Ja (Alt+J).
            # "Nein" brings the chooser back in the folder with the name chosen, so Return alone
            # chooses spiel.txt again; that question is answered "Ja".
            with open(ziel, "wb") as f:
                f.write(b"alt")
            s.menuepunkt(0, 3, "menue-speichern-2")
            dialog = s.naechster_dialog(False, "speichern-2")
            s.dialog_tippen(dialog, text=txt, name="spiel-txt-2")
            s.warte_dialog_zu(dialog, "the name was not taken")
            frage = s.naechster_dialog(True, "frage")
            s.antworten(frage, "alt+n", "Alt+N did not answer Nein")
            dialog = s.naechster_dialog(False, "zurueck-nach-nein")
            with open(ziel, "rb") as f:
                self.assertEqual(f.read(), b"alt")
            s.dialog_tippen(dialog, name="zurueck-return")
            s.warte_dialog_zu(dialog, "the name it came back with was not taken")
            frage = s.naechster_dialog(True, "frage-2")
            s.antworten(frage, "alt+j", "Alt+J did not answer Ja")
            s.kein_dialog_folgt("nach-ja")
            self.assertEqual(s.warte_auf_datei(ziel, erwartet), erwartet)
            with open(txt) as f:
                self.assertEqual(f.read(), "txt")

            # A folder x.pzlx: one message (closed with Return), and the chooser is back; there
            # Escape cancels and nothing is written.
            s.menuepunkt(0, 3, "menue-speichern-3")
            dialog = s.naechster_dialog(False, "speichern-3")
            s.dialog_tippen(dialog, text=os.path.join(spiele, "x.txt"), name="x-txt")
            s.warte_dialog_zu(dialog, "the name was not taken")
            meldung = s.naechster_dialog(True, "meldung")
            s.antworten(meldung, "Return", "Return did not close the message")
            dialog = s.naechster_dialog(False, "zurueck-nach-meldung")
            s.antworten(dialog, "Escape", "Escape did not cancel it")
            s.kein_dialog_folgt("nach-abbrechen")
            self.assertTrue(os.path.isdir(os.path.join(spiele, "x.pzlx")))
            self.assertEqual(sorted(os.listdir(spiele)), ["spiel.pzlx", "spiel.txt", "x.pzlx"])

            s.menuepunkt(0, 1, "menue-beenden")
            self.assertEqual(s.warte_ende(), 0, programm.stderr())

    def test_unter_der_frage_das_spiel_wie_vor_dem_menue(self):
        # While the question about a file that exists is up, the game window shows the game as it
        # was before "Datei" was opened: not the menu, not what the file chooser left where it was,
        # also after another window covered part of it and went away again, and after a resize.
        spiele = os.path.join(self.arbeit, "spiele")
        os.makedirs(spiele)
        ziel = os.path.join(spiele, "spiel.pzlx")
        with open(ziel, "wb") as f:
            f.write(b"alt")
        with XServer() as x, Programm([PROGRAMM], x.umgebung(), self.arbeit) as programm:
            s, start = self.starten(x, programm)
            s.symbol_eintragen(s.brett(start), 4, 4, 1)
            erwartet = spielstand_text("3x3", [[1 if (z, sp) == (4, 4) else 0 for sp in range(9)]
                                               for z in range(9)]).encode()
            vorher = s.foto("vor-dem-menue")
            s.menuepunkt(0, 3, "menue-speichern")
            dialog = s.naechster_dialog(False, "speichern")
            s.dialog_tippen(dialog, text=ziel, name="vorhanden")
            s.warte_dialog_zu(dialog, "the name was not taken")
            frage = s.naechster_dialog(True, "frage")

            def ueberdeckt():
                """The dialogs' areas on the screen, with a window manager's frames around them."""
                return [s.rahmen_rechteck(d) for d in s.sichtbare_dialoge()]

            def wie_vorher(bild):
                return s.abweichung_ausserhalb(bild, vorher, ueberdeckt()) is None

            unter_frage = s.foto("unter-der-frage", wie_vorher)
            anders = s.abweichung_ausserhalb(unter_frage, vorher, ueberdeckt())
            self.assertIsNone(anders, f"the game window differs from the game before the menu in {anders}, "
                              f"outside the dialogs {ueberdeckt()}: see {s.pfad_zuletzt}")

            # A window over the game's half away from the question, and gone again: the window
            # system asks for that part anew, and it shows the game again.
            qx0, _, qx1, _ = s.rahmen_rechteck(frage)
            links = qx0 - s.fx > s.fx + s.fb - qx1
            dx0, dx1 = (s.fx, qx0) if links else (qx1, s.fx + s.fb)
            with XVerbindung(x.anzeige) as verbindung:
                decke = verbindung.decken(dx0, s.fy, dx1 - dx0, s.fh)
                s.foto("gedeckt", lambda b: b.farbe((dx0 + dx1) // 2, s.fy + s.fh // 2) == (0, 255, 0))
                verbindung.aufdecken(decke)
            aufgedeckt = s.foto("aufgedeckt", wie_vorher)
            anders = s.abweichung_ausserhalb(aufgedeckt, vorher, ueberdeckt())
            self.assertIsNone(anders, f"after being covered the game window differs in {anders}: "
                              f"see {s.pfad_zuletzt}")

            # Resized under the question: the kept picture at the window's top left, at the larger
            # size as at its own again (the window system sizes the back buffer at a swap only).
            for name, breite, hoehe in [("groesser", s.fb + 120, s.fh + 80), ("wieder-so-gross", s.fb, s.fh)]:
                x.xdotool("windowsize", "--sync", str(s.fenster), str(breite), str(hoehe))
                self.assertEqual(tuple(x.fenster_geometrie(s.fenster)[2:]), (breite, hoehe), name)
                # Beyond the picture, where the window grew: the window's background, not what the
                # screen showed there before.
                neu = [(s.fx + s.fb + (breite - s.fb) // 2, s.fy + s.fh // 2),
                       (s.fx + s.fb // 2, s.fy + s.fh + (hoehe - s.fh) // 2)] if breite > s.fb else []
                bild = s.foto(name, lambda b: wie_vorher(b) and all(b.farbe(*p) == HINTERGRUND for p in neu))
                self.assertEqual([bild.farbe(*p) for p in neu], [HINTERGRUND] * len(neu), s.pfad_zuletzt)
                anders = s.abweichung_ausserhalb(bild, vorher, ueberdeckt())
                self.assertIsNone(anders, f"resized to {breite}x{hoehe} under the question, the game differs in "
                                  f"{anders}: see {s.pfad_zuletzt}")

            s.antworten(frage, "alt+j", "Alt+J did not answer Ja")
            s.kein_dialog_folgt("nach-ja")
            self.assertEqual(s.warte_auf_datei(ziel, erwartet), erwartet)
            s.zeiger_weg()
            nachher = s.foto("nach-der-frage", lambda b: s.fensterbild(b) == s.fensterbild(vorher))
            self.assertEqual(s.fensterbild(nachher), s.fensterbild(vorher), "the game did not come back as it was")
            s.menuepunkt(0, 1, "menue-beenden")
            self.assertEqual(s.warte_ende(), 0, programm.stderr())


if __name__ == "__main__":
    tests_starten(sys.modules[__name__])
