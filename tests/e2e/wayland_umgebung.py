"""A private headless Wayland compositor for the end-to-end tests, and the input the tests send
through it.

Sway starts on a headless output of a given size and scale, in a runtime folder of its own (mode
0700) with a home of its own; nothing of the desktop the tests run from reaches it or the
programs started on it. Eingabe runs tests/e2e/wayland_eingabe.c, which keeps one virtual pointer
and one virtual keyboard on sway's seat for the whole test. Screenshots come from grim, in the
output's physical pixels, and are read with x_umgebung's Bild. Everything started here is stopped
again, also when a test fails.
"""

import json
import os
import re
import selectors
import shutil
import socket
import subprocess
import tempfile
import time

from x_umgebung import WARTEZEIT, Bild, Bildschirm, _stirbt_mit_eltern, umgebung_ohne_anzeige

# No border, so that the window's area starts at the output's corner; no X server beside it.
SWAY_KONFIGURATION = """output HEADLESS-1 mode {breite}x{hoehe} scale {skalierung}
default_border none
default_floating_border none
xwayland disable
"""


class Sway(Bildschirm):
    """sway on one headless output of breite x hoehe physical pixels at the given scale."""

    def __init__(self, breite=2560, hoehe=1800, skalierung=2, regeln=()):
        self.breite = breite
        self.hoehe = hoehe
        self.skalierung = skalierung
        self.regeln = list(regeln)  # further lines of sway's configuration
        self.prozess = None
        self.laufzeit = None
        self.home = None
        self.log = None
        self.anzeige = None  # the socket's name, as WAYLAND_DISPLAY gives it
        self.ipc = None

    def __enter__(self):
        # mkdtemp makes the folder 0700, which is what a Wayland runtime folder must be.
        self.laufzeit = tempfile.mkdtemp(prefix="sudoku-wl-laufzeit-")
        self.home = tempfile.mkdtemp(prefix="sudoku-wl-home-")
        konfiguration = os.path.join(self.home, "sway.conf")
        with open(konfiguration, "w") as datei:
            datei.write(SWAY_KONFIGURATION.format(breite=self.breite, hoehe=self.hoehe, skalierung=self.skalierung))
            datei.writelines(regel + "\n" for regel in self.regeln)
        env = self._heim(umgebung_ohne_anzeige(self.laufzeit))
        env.update({"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"})
        self.log = open(os.path.join(self.home, "sway.log"), "w+b")
        try:
            self.prozess = subprocess.Popen(["sway", "-c", konfiguration], env=env, stdout=self.log,
                                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                            start_new_session=True, preexec_fn=_stirbt_mit_eltern)
            self._warte_auf_sockel()
            self._warte_auf_ausgabe()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _heim(self, env):
        env.update({"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                    "XDG_CACHE_HOME": os.path.join(self.home, ".cache")})
        return env

    def _lebt(self):
        if self.prozess.poll() is not None:
            raise RuntimeError(f"sway ended with {self.prozess.returncode}: {self.protokoll()}")

    def _warte_auf_sockel(self):
        """Until the Wayland socket takes connections and the IPC socket is there."""
        ende = time.monotonic() + WARTEZEIT
        while time.monotonic() < ende:
            self._lebt()
            namen = os.listdir(self.laufzeit)
            wayland = sorted(n for n in namen if re.fullmatch(r"wayland-\d+", n))
            ipc = [n for n in namen if n.startswith("sway-ipc.") and n.endswith(".sock")]
            if wayland and ipc:
                with socket.socket(socket.AF_UNIX) as probe:
                    try:
                        probe.connect(os.path.join(self.laufzeit, wayland[0]))
                    except OSError:
                        pass
                    else:
                        self.anzeige = wayland[0]
                        self.ipc = os.path.join(self.laufzeit, ipc[0])
                        return
            time.sleep(0.05)
        raise RuntimeError(f"sway opened no socket: {self.protokoll()}")

    def _warte_auf_ausgabe(self):
        """Until the headless output is on at the size and scale of the configuration."""
        ende = time.monotonic() + WARTEZEIT
        while time.monotonic() < ende:
            self._lebt()
            ausgaben = [a for a in self.swaymsg("-t", "get_outputs") if a.get("active")]
            if ausgaben:
                modus = ausgaben[0]["current_mode"]
                if ((modus["width"], modus["height"]) != (self.breite, self.hoehe)
                        or abs(ausgaben[0]["scale"] - self.skalierung) > 1e-6):
                    raise RuntimeError(f"sway's output is not as configured: {ausgaben[0]}")
                return
            time.sleep(0.05)
        raise RuntimeError("sway's output did not come on")

    def __exit__(self, *_):
        if self.prozess is not None and self.prozess.poll() is None:
            self.prozess.terminate()
            try:
                self.prozess.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.prozess.pid, 9)
                self.prozess.wait()
        if self.log is not None:
            self.log.close()
        for ordner in (self.laufzeit, self.home):
            if ordner is not None:
                shutil.rmtree(ordner, ignore_errors=True)

    def protokoll(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-4000:]

    def umgebung(self):
        """For a client of this compositor: its socket and no X display (GLFW 3.4 and GTK then
        open their windows on Wayland)."""
        env = self._heim(umgebung_ohne_anzeige(self.laufzeit))
        env.update({"WAYLAND_DISPLAY": self.anzeige, "SWAYSOCK": self.ipc, "XDG_SESSION_TYPE": "wayland"})
        return env

    def swaymsg(self, *argumente):
        """swaymsg's answer, decoded from its JSON."""
        ergebnis = subprocess.run(["swaymsg", "-s", self.ipc, "-r", *argumente], env=self.umgebung(),
                                  capture_output=True, text=True, timeout=WARTEZEIT)
        if ergebnis.returncode != 0:
            raise RuntimeError(f"swaymsg {' '.join(argumente)}: {ergebnis.stdout.strip()} {ergebnis.stderr.strip()}")
        return json.loads(ergebnis.stdout)

    def fenster_von(self, pid):
        """The node of sway's tree that is the window of the process pid, or None."""
        offen = [self.swaymsg("-t", "get_tree")]
        while offen:
            knoten = offen.pop()
            if knoten.get("pid") == pid and knoten.get("type") in ("con", "floating_con"):
                return knoten
            offen.extend(knoten.get("nodes", []))
            offen.extend(knoten.get("floating_nodes", []))
        return None

    def warte_auf_fenster(self, programm, groesse=None, wartezeit=WARTEZEIT):
        """The node of the program's window once sway shows it, and with groesse (width, height in
        points) once it has that size: a window first shows at the size it asked for, and is
        tiled a moment later. A failure names the last node seen."""
        ende = time.monotonic() + wartezeit
        knoten = None
        while time.monotonic() < ende:
            if programm.prozess.poll() is not None:
                raise RuntimeError(f"program ended with {programm.prozess.returncode}: {programm.stderr()}")
            knoten = self.fenster_von(programm.prozess.pid)
            if (knoten is not None and knoten.get("visible")
                    and (groesse is None or (knoten["rect"]["width"], knoten["rect"]["height"]) == tuple(groesse))):
                return knoten
            time.sleep(0.05)
        raise RuntimeError(f"window did not appear{'' if groesse is None else f' at {groesse}'}: {knoten}")

    def ausgabe_in_punkten(self):
        """The output's size in points: what a tiled window without border gets."""
        return round(self.breite / self.skalierung), round(self.hoehe / self.skalierung)

    def bildschirmfoto(self, pfad):
        """The whole output in physical pixels, written to pfad and returned as a Bild."""
        subprocess.run(["grim", pfad], env=self.umgebung(), check=True, timeout=WARTEZEIT)
        return Bild.aus_datei(pfad)


class Eingabe:
    """The virtual pointer and keyboard of tests/e2e/wayland_eingabe.c, for one test. Positions are
    physical pixels of the output, as in grim's screenshots."""

    def __init__(self, programm, sway):
        self.programm = programm
        self.sway = sway
        self.prozess = None
        self.auswahl = None

    def __enter__(self):
        self.prozess = subprocess.Popen([self.programm], env=self.sway.umgebung(), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1,
                                        start_new_session=True, preexec_fn=_stirbt_mit_eltern)
        self.auswahl = selectors.DefaultSelector()
        self.auswahl.register(self.prozess.stdout, selectors.EVENT_READ)
        try:
            self._antwort("bereit")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_):
        if self.prozess.poll() is None:
            self.prozess.stdin.close()
            try:
                self.prozess.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.prozess.kill()
                self.prozess.wait()
        self.auswahl.close()
        self.prozess.stdout.close()
        self.prozess.stderr.close()

    def _antwort(self, erwartet):
        if not self.auswahl.select(timeout=WARTEZEIT):
            raise RuntimeError(f"wayland_eingabe did not answer (waiting for {erwartet!r})")
        zeile = self.prozess.stdout.readline().strip()
        if zeile != erwartet:
            raise RuntimeError(f"wayland_eingabe: {zeile!r} instead of {erwartet!r}: {self.prozess.stderr.read()}"
                               if self.prozess.poll() is not None else f"wayland_eingabe: {zeile}")

    def _befehl(self, zeile):
        self.prozess.stdin.write(zeile + "\n")
        self.prozess.stdin.flush()
        self._antwort("ok")

    def zeiger_nach(self, x, y):
        self._befehl(f"zeiger {x} {y} {self.sway.breite} {self.sway.hoehe}")

    def klicken(self, x, y):
        """Moves the pointer to (x, y), then presses and releases the left button back to back."""
        self.zeiger_nach(x, y)
        self._befehl("klick")

    def tasten(self, *namen):
        """The keys pressed and released in this order, all sent at once."""
        self._befehl("tasten " + " ".join(namen))
