"""End-to-end tests of the real program under a real window manager (openbox) in its own X server:
the GTK dialogs belong to the game window (transient for it, modal, kept above it), the window
manager's close request ends the program with status 0, and the window is repainted whole after
it was iconified and restored and after another window covered it.

    python3 fenstermanager_test.py --programm build/sudoku --bilder build/e2e-bilder [unittest arguments]

Screenshots stay in the --bilder folder, one subfolder per test, to be looked at.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dialog_test  # noqa: E402
from x_umgebung import WARTEZEIT, Programm, XServer, XVerbindung, aufraeumen_bei_sigterm  # noqa: E402

PROGRAMM = None
BILDER = None


def xprop(x, fenster, eigenschaft):
    return subprocess.run(["xprop", "-id", str(fenster), eigenschaft], env=x.umgebung(), capture_output=True,
                          text=True, timeout=WARTEZEIT).stdout


def fenster_ids(text):
    """The window ids in an xprop answer, as numbers."""
    return [int(i, 16) for i in re.findall(r"0x[0-9a-fA-F]+", text)]


def stapel(x):
    """The managed windows from bottom to top, as the window manager stacks them."""
    return fenster_ids(x.xprop_root("_NET_CLIENT_LIST_STACKING"))


def warte_bis(bedingung, wartezeit=WARTEZEIT):
    ende = time.monotonic() + wartezeit
    while not bedingung():
        if time.monotonic() > ende:
            return False
        time.sleep(0.05)
    return True


class FenstermanagerTest(unittest.TestCase):

    def setUp(self):
        self.bilder = os.path.join(BILDER, self.id().split(".", 1)[1])
        shutil.rmtree(self.bilder, ignore_errors=True)
        os.makedirs(self.bilder)
        self.arbeit = tempfile.mkdtemp(prefix="sudoku-e2e-arbeit-")
        self.addCleanup(shutil.rmtree, self.arbeit, ignore_errors=True)
        dialog_test.BILDER = BILDER

    def starten(self, x, programm):
        s = dialog_test.Sitzung(self, x, programm, self.bilder)
        s.zeiger_weg()
        start = s.foto("start", lambda b: b.umriss(dialog_test.DUNKELROT) is not None)
        s.woerter = s.menue_woerter(start)
        return s

    def pruefe_gehoert_zum_spiel(self, x, s, dialog, name):
        """The dialog is transient for the game window, modal, and stays above it even when the
        game window is activated."""
        self.assertEqual(fenster_ids(xprop(x, dialog, "WM_TRANSIENT_FOR")), [s.fenster], name)
        self.assertIn("_NET_WM_STATE_MODAL", xprop(x, dialog, "_NET_WM_STATE"), name)
        self.assertIn(s.fenster, stapel(x))
        self.assertGreater(stapel(x).index(dialog), stapel(x).index(s.fenster), name)
        subprocess.run(["wmctrl", "-i", "-a", str(s.fenster)], env=x.umgebung(), check=True, timeout=WARTEZEIT)
        time.sleep(0.5)  # what the window manager does with the request
        s.foto(f"{name}-spiel-aktiviert")
        self.assertGreater(stapel(x).index(dialog), stapel(x).index(s.fenster), f"{name}: after activating the game")

    def test_dialoge_gehoeren_zum_spielfenster(self):
        # A spiel.pzlx in the folder: saving as spiel.txt asks once, in the program's question,
        # before spiel.pzlx is replaced.
        with open(os.path.join(self.arbeit, "spiel.pzlx"), "w") as f:
            f.write("alt")
        with XServer(fenstermanager=True) as x, Programm([PROGRAMM], x.umgebung(), self.arbeit) as programm:
            s = self.starten(x, programm)

            # "Datei öffnen…": the file chooser; Escape cancels it.
            s.menuepunkt(0, 2, "menue-oeffnen")
            dialog = s.dialog_fenster()
            self.pruefe_gehoert_zum_spiel(x, s, dialog, "oeffnen")
            s.x.xdotool("windowfocus", "--sync", str(dialog))
            s.x.xdotool("key", "Escape")
            s.warte_dialog_zu(dialog, "Escape did not cancel it")

            # "Speichern unter…" with the name spiel.txt: the save dialog, then the question.
            s.menuepunkt(0, 3, "menue-speichern")
            dialog = s.dialog_fenster()
            self.pruefe_gehoert_zum_spiel(x, s, dialog, "speichern")
            s.dialog_tippen(dialog, text=os.path.join(self.arbeit, "spiel.txt"), name="speichern-dialog")
            s.warte_dialog_zu(dialog, "the name was not taken")
            frage = s.naechster_dialog(True, "frage")
            self.pruefe_gehoert_zum_spiel(x, s, frage, "frage")
            # Escape answers no: the save dialog comes back, bound to the game like the first
            # one, and cancelled there nothing is replaced.
            s.x.xdotool("windowfocus", "--sync", str(frage))
            s.x.xdotool("key", "Escape")
            s.warte_dialog_zu(frage, "Escape did not answer the question")
            zurueck = s.naechster_dialog(False, "zurueck")
            self.pruefe_gehoert_zum_spiel(x, s, zurueck, "zurueck")
            s.x.xdotool("windowfocus", "--sync", str(zurueck))
            s.x.xdotool("key", "Escape")
            s.warte_dialog_zu(zurueck, "Escape did not cancel it")
            s.kein_dialog_folgt("nach-abbrechen")
            with open(os.path.join(self.arbeit, "spiel.pzlx")) as f:
                self.assertEqual(f.read(), "alt")

            # The window manager's close request (WM_DELETE_WINDOW, as from its close button).
            subprocess.run(["wmctrl", "-i", "-c", str(s.fenster)], env=x.umgebung(), check=True, timeout=WARTEZEIT)
            self.assertEqual(s.warte_ende(), 0, programm.stderr())

    def test_fenster_wird_ganz_neu_gezeichnet(self):
        with XServer(fenstermanager=True) as x, Programm([PROGRAMM], x.umgebung(), self.arbeit) as programm:
            s = self.starten(x, programm)
            brett = s.brett(s.foto("brett"))
            s.symbol_eintragen(brett, 4, 4, 5)  # something that only the program can paint back
            vorher = s.foto("vorher")
            fensterbild = s.fensterbild(vorher)

            def wieder_ganz(name):
                bild = s.foto(name, lambda b: s.fensterbild(b) == fensterbild)
                self.assertEqual(s.fensterbild(bild), fensterbild, f"{name}: the window is not whole again")

            # Iconified, then restored.
            x.xdotool("windowminimize", "--sync", str(s.fenster))
            self.assertTrue(warte_bis(lambda: "_NET_WM_STATE_HIDDEN" in xprop(x, s.fenster, "_NET_WM_STATE")))
            s.foto("ikon")
            subprocess.run(["wmctrl", "-i", "-a", str(s.fenster)], env=x.umgebung(), check=True, timeout=WARTEZEIT)
            self.assertTrue(warte_bis(lambda: "_NET_WM_STATE_HIDDEN" not in xprop(x, s.fenster, "_NET_WM_STATE")))
            wieder_ganz("wiederhergestellt")

            # Covered whole by another window, then uncovered.
            with XVerbindung(x.anzeige) as verbindung:
                decke = verbindung.decken(s.fx, s.fy, s.fb, s.fh)
                bedeckt = s.foto("bedeckt", lambda b: b.farbe(s.fx + s.fb // 2, s.fy + s.fh // 2) == (0, 255, 0))
                self.assertEqual(bedeckt.farbe(s.fx + s.fb // 2, s.fy + s.fh // 2), (0, 255, 0))
                verbindung.aufdecken(decke)
            wieder_ganz("aufgedeckt")

            # Half covered: only part of the window needs painting again.
            with XVerbindung(x.anzeige) as verbindung:
                decke = verbindung.decken(s.fx + s.fb // 3, s.fy + s.fh // 4, s.fb, s.fh // 2)
                bedeckt = s.foto("halb-bedeckt", lambda b: b.farbe(s.fx + s.fb // 2, s.fy + s.fh // 2) == (0, 255, 0))
                self.assertEqual(bedeckt.farbe(s.fx + s.fb // 2, s.fy + s.fh // 2), (0, 255, 0))
                verbindung.aufdecken(decke)
            wieder_ganz("halb-aufgedeckt")

            s.menuepunkt(0, 1, "menue-beenden")
            self.assertEqual(s.warte_ende(), 0, programm.stderr())

    def test_start_wartet_nicht_auf_den_fenstermanager(self):
        """A window manager too busy to map the window at once (here: stopped for a while) costs
        the program no CPU: it maps its window and goes on, it does not spin until the window is
        shown. Once the window manager runs again the window comes up with its board."""
        with XServer(fenstermanager=True) as x:
            # Not while openbox is still setting itself up: stopped then, it never maps a window.
            self.assertTrue(warte_bis(lambda: untaetig(x.wm.pid)), "openbox did not settle after its start")
            os.kill(x.wm.pid, signal.SIGSTOP)
            try:
                with Programm([PROGRAMM], x.umgebung(), self.arbeit) as programm:
                    time.sleep(PAUSE_DES_FENSTERMANAGERS)
                    cpu = cpu_sekunden(programm.prozess.pid)
                    os.kill(x.wm.pid, signal.SIGCONT)
                    s = dialog_test.Sitzung(self, x, programm, self.bilder)
                    bild = s.foto("gezeigt", lambda b: b.umriss(dialog_test.DUNKELROT) is not None)
                    self.assertIsNotNone(bild.umriss(dialog_test.DUNKELROT), "no board once mapped")
            finally:
                os.kill(x.wm.pid, signal.SIGCONT)
            # Its start-up takes some tenths of a second; spinning, it took the whole pause.
            self.assertLess(cpu, 1.5, f"{cpu:.2f} s of CPU in the {PAUSE_DES_FENSTERMANAGERS} s the window "
                                      "manager did not map the window")


# How long the window manager is stopped while the program starts.
PAUSE_DES_FENSTERMANAGERS = 4.0


def untaetig(pid, dauer=0.5):
    """Whether the process waits, and has used no CPU for dauer seconds."""
    vorher = cpu_sekunden(pid)
    time.sleep(dauer)
    with open(f"/proc/{pid}/stat") as datei:
        zustand = datei.read().rsplit(")", 1)[1].split()[0]
    return zustand == "S" and cpu_sekunden(pid) == vorher


def cpu_sekunden(pid):
    """User and system time of the whole process so far, in seconds."""
    with open(f"/proc/{pid}/stat") as datei:
        felder = datei.read().rsplit(")", 1)[1].split()
    return (int(felder[11]) + int(felder[12])) / os.sysconf("SC_CLK_TCK")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--programm", required=True)
    parser.add_argument("--bilder", required=True)
    argumente, rest = parser.parse_known_args()
    PROGRAMM = os.path.abspath(argumente.programm)
    BILDER = os.path.abspath(argumente.bilder)
    aufraeumen_bei_sigterm()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
