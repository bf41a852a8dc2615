"""A private headless Wayland compositor for the end-to-end tests, and the input the tests send
through it.

Sway starts on a headless output of a given size and scale, in a runtime folder of its own (mode
0700) with a home of its own; nothing of the desktop the tests run from reaches it or the
programs started on it. Eingabe runs tests/e2e/wayland_eingabe.c, which keeps one virtual pointer
and one virtual keyboard on sway's seat for the whole test. OhneGlobale is a second socket of the
compositor for a program that is to run as on one without some of its protocols. Screenshots come
from grim, in the output's physical pixels, and are read with x_umgebung's Bild. Everything
started here is stopped again, also when a test fails.
"""

import json
import os
import re
import selectors
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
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

    def fenster_des_prozesses(self, pid, baum=None):
        """The windows of the process pid as (node, floating) in sway's tree (baum, or the tree as
        it is now): floating windows are those a workspace keeps over its tiled ones."""
        fenster = []
        offen = [(baum if baum is not None else self.swaymsg("-t", "get_tree"), False)]
        while offen:
            knoten, schwebend = offen.pop()
            if knoten.get("pid") == pid and knoten.get("type") in ("con", "floating_con"):
                fenster.append((knoten, schwebend))
            offen.extend((k, schwebend) for k in knoten.get("nodes", []))
            offen.extend((k, True) for k in knoten.get("floating_nodes", []))
        return fenster

    def fenster_von(self, pid):
        """The node of sway's tree that is the window of the process pid (of a process with one
        window), or None."""
        fenster = self.fenster_des_prozesses(pid)
        return fenster[0][0] if fenster else None

    def warte_auf_fenster(self, programm, groesse=None, wartezeit=WARTEZEIT, pid=None):
        """The node of the program's window once sway shows it, and with groesse (width, height in
        points) once it has that size: a window first shows at the size it asked for, and is
        tiled a moment later. pid: the one sway gives the program's windows, where that is not the
        program's own (OhneGlobale). A failure names the last node seen."""
        ende = time.monotonic() + wartezeit
        knoten = None
        while time.monotonic() < ende:
            if programm.prozess.poll() is not None:
                raise RuntimeError(f"program ended with {programm.prozess.returncode}: {programm.stderr()}")
            knoten = self.fenster_von(programm.prozess.pid if pid is None else pid)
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


class OhneGlobale:
    """A socket beside sway's own that hides some of sway's globals, named by their interface,
    from the clients that connect through it: a program started with umgebung() runs as on a
    compositor without those protocols. Everything else passes unchanged both ways, file
    descriptors with the bytes they came with. One thread forwards for every client. Sway takes a
    client's pid from its socket: the windows of the clients that connect here carry this
    process's pid (pid)."""

    def __init__(self, sway, schnittstellen):
        self.sway = sway
        self.verborgen = {name.encode() for name in schnittstellen}
        self.anzeige = "wayland-gefiltert"
        self.lauscher = None
        self.auswahl = selectors.DefaultSelector()
        self.wecker = None
        self.faden = None
        self.pid = os.getpid()

    def __enter__(self):
        self.lauscher = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.lauscher.bind(os.path.join(self.sway.laufzeit, self.anzeige))
        self.lauscher.listen()
        self.auswahl.register(self.lauscher, selectors.EVENT_READ)
        self.wecker = socket.socketpair()
        self.auswahl.register(self.wecker[0], selectors.EVENT_READ)
        self.faden = threading.Thread(target=self._weiterleiten, daemon=True)
        self.faden.start()
        return self

    def __exit__(self, *_):
        self.wecker[1].send(b"x")
        self.faden.join(timeout=5)
        for schluessel in list(self.auswahl.get_map().values()):
            schluessel.fileobj.close()
        self.auswahl.close()
        self.wecker[1].close()

    def umgebung(self):
        env = self.sway.umgebung()
        env["WAYLAND_DISPLAY"] = self.anzeige
        return env

    def _weiterleiten(self):
        while True:
            for schluessel, _ in self.auswahl.select():
                if schluessel.fileobj is self.wecker[0]:
                    return
                if schluessel.fileobj is self.lauscher:
                    klient, _ = self.lauscher.accept()
                    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    server.connect(os.path.join(self.sway.laufzeit, self.sway.anzeige))
                    verbindung = _GefilterteVerbindung(klient, server, self.verborgen)
                    self.auswahl.register(klient, selectors.EVENT_READ, verbindung)
                    self.auswahl.register(server, selectors.EVENT_READ, verbindung)
                elif not schluessel.data.offen:
                    continue  # closed with the other end, earlier in this round
                elif not schluessel.data.weiter(schluessel.fileobj):
                    schluessel.data.offen = False
                    for ende in (schluessel.data.klient, schluessel.data.server):
                        self.auswahl.unregister(ende)
                        ende.close()


class _GefilterteVerbindung:
    """One client's connection through OhneGlobale. Wayland's wire format: each message is the
    object's id and a word holding the message's size (high 16 bits) and opcode (low 16 bits), in
    the machine's byte order, then its arguments."""

    def __init__(self, klient, server, verborgen):
        self.klient = klient
        self.server = server
        self.verborgen = verborgen
        self.registries = set()  # the ids of the client's wl_registry objects
        self.rest = {klient: b"", server: b""}  # the start of a message not yet complete
        self.fds = {klient: [], server: []}  # received, not yet passed on
        self.offen = True

    def weiter(self, von):
        """Passes on what von has sent, whole messages only; False once either end is closed."""
        nach = self.server if von is self.klient else self.klient
        try:
            daten, fds, _, _ = socket.recv_fds(von, 1 << 16, 64)
        except OSError:
            return False
        self.fds[von].extend(fds)
        if not daten:
            return False
        puffer = self.rest[von] + daten
        heraus = []
        while len(puffer) >= 8:
            objekt, wort = struct.unpack_from("=II", puffer)
            groesse, opcode = wort >> 16, wort & 0xFFFF
            if len(puffer) < groesse or groesse < 8:
                break
            nachricht, puffer = puffer[:groesse], puffer[groesse:]
            if von is self.klient and objekt == 1 and opcode == 1:  # wl_display.get_registry(new id)
                self.registries.add(struct.unpack_from("=I", nachricht, 8)[0])
            if von is self.server and objekt in self.registries and opcode == 0:
                # wl_registry.global(name, interface as a string with its length and NUL, version)
                laenge = struct.unpack_from("=I", nachricht, 12)[0]
                if nachricht[16:16 + laenge - 1] in self.verborgen:
                    continue
            heraus.append(nachricht)
        self.rest[von] = puffer
        heraus = b"".join(heraus)
        if heraus:
            try:
                gesendet = socket.send_fds(nach, [heraus], self.fds[von])
                nach.sendall(heraus[gesendet:])
            except OSError:
                return False
            finally:
                for fd in self.fds[von]:
                    os.close(fd)
                self.fds[von] = []
        return True
