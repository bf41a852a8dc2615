"""The desktops players use, for the Wayland end-to-end tests: GNOME Shell and KDE's KWin, each in
a session of its own, and the input the tests send through each.

A session has its own runtime folder (mode 0700), home and session bus, German as its language,
and tells its programs that they run on a Wayland session of that desktop (XDG_SESSION_TYPE,
XDG_CURRENT_DESKTOP). It uses the machine's system bus, and where none runs (a release root) one
of its own in that place. Everything started in it carries the session's mark in its
environment; leaving the session stops it all, also what a bus started on its own, and also when
a test fails.

GnomeShell runs headless on one virtual monitor (GNOME Shell 50, Debian testing's, has no nested
mode, and the headless one is the same on all releases), at its scale through mutter's DisplayConfig
(gdctl) before any program starts. A shell extension puts the shell into its unsafe mode, in
which org.gnome.Shell.Eval answers: the window list and Clutter's virtual pointer, keyboard and
touchscreen come through it, and org.gnome.Shell.Screenshot gives the output in physical pixels.

Kwin runs nested in an Xvfb of the output's size in physical pixels: its window on the Xvfb is
the output, whatever the output's scale, and a screenshot of the Xvfb is one of the output.
tests/e2e/kwin_eingabe.c keeps one connection to KWin's fake input for the whole session and sets
the output's scale through KDE's output management before any program starts; KWin scripts, run
over D-Bus, give the window list.

Positions the tests pass to the input are physical pixels of the output, as in the screenshots;
window rectangles come in points and in physical pixels (Fenster).
"""

import dataclasses
import fcntl
import importlib.util
import json
import os
import re
import selectors
import signal
import shutil
import socket
import subprocess
import tempfile
import time

from x_umgebung import WARTEZEIT, Bild, Bildschirm, XServer, _stirbt_mit_eltern, umgebung_ohne_anzeige

SPRACHE = "de_DE.UTF-8"
MARKE = "SUDOKU_DESKTOP_SITZUNG"  # in the environment of everything a session starts

# A bus in the place of a system bus where the machine runs none: the compositors ask it after
# logind, polkit, UPower and the like, find none of them and carry on.
SYSTEMBUS_KONFIGURATION = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={pfad}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def fehlt(desktop):
    """What a session of the desktop ("gnome" or "kwin") and the X server the tests compare with
    need and this machine lacks, as a list of names (empty: nothing)."""
    befehle = ["dbus-daemon", "Xvfb", "xdotool", "import", "convert"]
    befehle += ["gnome-shell", "gdctl"] if desktop == "gnome" else ["kwin_wayland"]
    namen = [befehl for befehl in befehle if shutil.which(befehl) is None]
    if importlib.util.find_spec("gi") is None:  # python3-gi: D-Bus calls to the compositors
        namen.append("python3-gi")
    return namen


# --- Set-up of the machine, once ------------------------------------------------------------------

def einrichten():
    """What a fresh machine or root lacks for the sessions, done once and only where it is
    missing: the German locale, and in a root without systemd no empty seat folder of systemd's
    (GNOME Shell takes it for a running logind, asks it after its session and ends when there is
    none). Under a lock, as the tests run several at a time."""
    with open(os.path.join(tempfile.gettempdir(), "sudoku-desktop-einrichten.lock"), "w") as sperre:
        fcntl.flock(sperre, fcntl.LOCK_EX)
        _sprache_erzeugen()
        sitze = "/run/systemd/seats"
        if not os.path.isdir("/run/systemd/system") and os.path.isdir(sitze) and not os.listdir(sitze):
            try:
                os.rmdir(sitze)
            except OSError as fehler:
                raise RuntimeError(f"GNOME Shell needs the empty {sitze} gone, where systemd does not run: "
                                   f"{fehler}") from None


def _sprache_erzeugen():
    vorhanden = subprocess.run(["locale", "-a"], capture_output=True, text=True, timeout=WARTEZEIT).stdout.split()
    if any(name.lower().replace("-", "") == "de_de.utf8" for name in vorhanden):
        return
    if os.geteuid() != 0:
        raise RuntimeError(f"the locale {SPRACHE} is missing; as root: localedef -i de_DE -f UTF-8 {SPRACHE}")
    subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", SPRACHE], check=True, capture_output=True,
                   timeout=120)


# --- Windows ----------------------------------------------------------------------------------------

@dataclasses.dataclass
class Fenster:
    """A window as the compositor sees it. Rectangles are (x, y, width, height) in points of the
    output: rahmen the whole window with its title bar, innen the program's own area within it."""
    kennung: str  # the compositor's own id of the window
    titel: str
    app_id: str
    pid: int
    fokus: bool  # whether it has the keyboard focus
    rahmen: tuple
    innen: tuple
    eltern: str  # the kennung of the window it belongs to (a dialog's parent), or None
    skalierung: float

    def pixel(self, rechteck):
        """A rectangle in points as (x0, y0, x1, y1) in physical pixels, ends exclusive."""
        x, y, b, h = rechteck
        s = self.skalierung
        return round(x * s), round(y * s), round((x + b) * s), round((y + h) * s)

    @property
    def rahmen_pixel(self):
        return self.pixel(self.rahmen)

    @property
    def innen_pixel(self):
        return self.pixel(self.innen)


def _schnitt(a, b):
    """The overlap of two rectangles (x, y, width, height)."""
    x0, y0 = max(a[0], b[0]), max(a[1], b[1])
    x1, y1 = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return x0, y0, max(0, x1 - x0), max(0, y1 - y0)


def schliessknopf(bild, fenster):
    """Where the close control of the window's title bar is, in physical pixels: the rightmost
    mark drawn clearly darker than the title bar's own colour, in the middle half of the bar's
    height and clear of its rounded corner. Both Breeze (KWin's frame) and libdecor's GTK title
    bar (on GNOME) put the close control last on the right, centred in the bar's height."""
    x0, y0, x1, _ = fenster.rahmen_pixel
    hoehe = fenster.innen_pixel[1] - y0
    if hoehe < 8:
        raise AssertionError(f"the window has no title bar above its own area: {fenster}")
    links, rechts = x0 + (x1 - x0) // 2, x1 - round(6 * fenster.skalierung)
    oben, unten = y0 + hoehe // 4, y0 + 3 * hoehe // 4
    streifen = bild.rechteck(links, oben, rechts, unten)
    farben = {}
    for i in range(0, len(streifen), 3):
        farben[streifen[i:i + 3]] = farben.get(streifen[i:i + 3], 0) + 1
    grund = sum(max(farben, key=farben.get))

    def dunkel_hier(x, y):
        return sum(bild.farbe(x, y)) < grund - 3 * 60

    spalten = [any(dunkel_hier(x, y) for y in range(oben, unten)) for x in range(links, rechts)]
    marke = [i for i, dunkel in enumerate(spalten) if dunkel]
    if not marke:
        raise AssertionError(f"no close control found in the title bar of {fenster}")
    # The rightmost run of dark columns, gaps of a few pixels within a glyph bridged.
    ende = anfang = marke[-1]
    for i in reversed(marke[:-1]):
        if anfang - i > 3:
            break
        anfang = i
    mx0, mx1 = links + anfang, links + ende + 1
    zeilen = [y for y in range(oben, unten) if any(dunkel_hier(x, y) for x in range(mx0, mx1))]
    return (mx0 + mx1) // 2, (zeilen[0] + zeilen[-1] + 1) // 2


# --- A session ----------------------------------------------------------------------------------------

class _Sitzung(Bildschirm):
    """What both desktops share: folders, buses, the environment, the compositor's process and
    log, the window list's waiting, and the clean-up. A subclass starts the compositor
    (_starten), lists the windows (fenster_liste) and takes the screenshots."""

    DESKTOP = None  # XDG_CURRENT_DESKTOP
    NAME = None     # the compositor's name in messages

    def __init__(self, breite, hoehe, skalierung):
        self.breite = breite
        self.hoehe = hoehe
        self.skalierung = skalierung
        self.laufzeit = None
        self.home = None
        self.log = None
        self.prozess = None
        self.busse = []
        self.sitzungsbus = None
        self.systembus = None
        self.anzeige = None  # the Wayland socket's name
        self.eingabe = None

    # Start and end.

    def __enter__(self):
        try:
            einrichten()
            self.laufzeit = tempfile.mkdtemp(prefix="sudoku-desktop-laufzeit-")
            self.home = tempfile.mkdtemp(prefix="sudoku-desktop-home-")
            self.log = open(os.path.join(self.home, "compositor.log"), "w+b")
            if not _nimmt_an("/run/dbus/system_bus_socket"):
                konfiguration = os.path.join(self.home, "systembus.conf")
                self.systembus = "unix:path=" + os.path.join(self.laufzeit, "systembus")
                with open(konfiguration, "w") as datei:
                    datei.write(SYSTEMBUS_KONFIGURATION.format(pfad=os.path.join(self.laufzeit, "systembus")))
                self._bus_starten(["--config-file", konfiguration], os.path.join(self.laufzeit, "systembus"))
            self.sitzungsbus = "unix:path=" + os.path.join(self.laufzeit, "bus")
            self._bus_starten(["--session", "--address", self.sitzungsbus], os.path.join(self.laufzeit, "bus"))
            self._starten()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_):
        if self.eingabe is not None:
            self.eingabe.schliessen()
        self._beenden()
        for prozess in [self.prozess, *reversed(self.busse)]:
            if prozess is not None and prozess.poll() is None:
                prozess.terminate()
                try:
                    prozess.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(prozess.pid, signal.SIGKILL)
                    prozess.wait()
        if self.laufzeit is not None:
            _markierte_beenden(self.laufzeit)
        if self.log is not None:
            self.log.close()
        for ordner in (self.laufzeit, self.home):
            if ordner is not None:
                shutil.rmtree(ordner, ignore_errors=True)

    def _beenden(self):
        """What the subclass started besides the compositor, stopped before it."""

    def _bus_starten(self, argumente, sockel):
        bus = subprocess.Popen(["dbus-daemon", "--nofork", "--nopidfile", *argumente], env=self._grundumgebung(),
                               stdout=subprocess.DEVNULL, stderr=self.log, stdin=subprocess.DEVNULL,
                               start_new_session=True, preexec_fn=_stirbt_mit_eltern)
        self.busse.append(bus)
        _warte_auf_sockel(sockel, lambda: bus.poll() is None, "dbus-daemon")

    def _grundumgebung(self):
        """The session's environment, without a display."""
        env = umgebung_ohne_anzeige(self.laufzeit)
        env.pop("LC_ALL", None)
        env.update({
            "HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
            "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": self.DESKTOP, "LANG": SPRACHE,
            MARKE: self.laufzeit,
        })
        if self.sitzungsbus is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.sitzungsbus
        if self.systembus is not None:
            env["DBUS_SYSTEM_BUS_ADDRESS"] = self.systembus
        return env

    def _compositor_starten(self, befehl, env):
        self.prozess = subprocess.Popen(befehl, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL, start_new_session=True,
                                        preexec_fn=_stirbt_mit_eltern)
        _warte_auf_sockel(os.path.join(self.laufzeit, self.anzeige), self._lebt, self.NAME)

    def _lebt(self):
        if self.prozess.poll() is not None:
            raise RuntimeError(f"{self.NAME} ended with {self.prozess.returncode}: {self.protokoll()}")
        return True

    def _dbus(self):
        """A connection of ours to the session bus (Gio, from python3-gi)."""
        from gi.repository import Gio
        return Gio.DBusConnection.new_for_address_sync(
            self.sitzungsbus,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def _aufruf(self, ziel, pfad, schnittstelle, methode, signatur, argumente, antwort):
        from gi.repository import Gio, GLib
        ergebnis = self.verbindung.call_sync(ziel, pfad, schnittstelle, methode,
                                             GLib.Variant(signatur, argumente) if signatur else None,
                                             GLib.VariantType(antwort) if antwort else None,
                                             Gio.DBusCallFlags.NONE, int(WARTEZEIT * 1000), None)
        return ergebnis.unpack()

    # What the tests use.

    def umgebung(self):
        """For a client of this compositor: its socket, the session's buses, no X display (GLFW
        3.4 and GTK then open their windows on Wayland)."""
        env = self._grundumgebung()
        env["WAYLAND_DISPLAY"] = self.anzeige
        return env

    def protokoll(self, ganz=False):
        """The compositor's log, whole or its last 4000 characters. Read through a file of its own:
        the compositor writes at the offset it shares with self.log."""
        with open(self.log.name, "rb") as datei:
            text = datei.read().decode(errors="replace")
        return text if ganz else text[-4000:]

    def fenster_des_prozesses(self, pid):
        return [f for f in self.fenster_liste() if f.pid == pid]

    def fenster_von(self, pid):
        """The program's own window (one that belongs to no other), or None."""
        fenster = [f for f in self.fenster_des_prozesses(pid) if f.eltern is None]
        return fenster[0] if fenster else None

    def warte_auf_fenster(self, programm, groesse=None, wartezeit=WARTEZEIT, pid=None):
        """The program's window once the compositor shows it, and with groesse (width, height of
        its own area in points) once it has that size. Asked again every few milliseconds, so that
        a screenshot taken right after shows the window's first picture."""
        ende = time.monotonic() + wartezeit
        fenster = None
        while time.monotonic() < ende:
            if programm.prozess.poll() is not None:
                raise RuntimeError(f"program ended with {programm.prozess.returncode}: {programm.stderr()}")
            fenster = self.fenster_von(programm.prozess.pid if pid is None else pid)
            if fenster is not None and (groesse is None or tuple(fenster.innen[2:]) == tuple(groesse)):
                return fenster
            time.sleep(0.01)
        raise RuntimeError(f"window did not appear{'' if groesse is None else f' at {groesse}'} on {self.NAME}: "
                           f"{fenster}; all windows: {self.fenster_liste()}")

    def ausgabe_in_punkten(self):
        return round(self.breite / self.skalierung), round(self.hoehe / self.skalierung)


def _nimmt_an(pfad):
    """Whether the Unix socket at pfad takes connections."""
    with socket.socket(socket.AF_UNIX) as probe:
        try:
            probe.connect(pfad)
            return True
        except OSError:
            return False


def _warte_auf_sockel(pfad, lebt, name):
    """Until the Unix socket at pfad takes connections; lebt() says whether its server still runs."""
    ende = time.monotonic() + WARTEZEIT
    while time.monotonic() < ende:
        if not lebt():
            raise RuntimeError(f"{name} ended before it opened {pfad}")
        if _nimmt_an(pfad):
            return
        time.sleep(0.02)
    raise RuntimeError(f"{name} opened no socket {pfad}")


def _markierte_beenden(marke):
    """Ends every process whose environment carries the session's mark: what a bus or the
    compositor started on its own, in a session or a process group of its own."""
    suche = f"{MARKE}={marke}\0".encode()
    for versuch in range(50):
        gefunden = []
        for eintrag in os.listdir("/proc"):
            if not eintrag.isdigit() or int(eintrag) == os.getpid():
                continue
            try:
                with open(f"/proc/{eintrag}/environ", "rb") as datei:
                    if suche in datei.read():
                        gefunden.append(int(eintrag))
            except OSError:
                continue
        if not gefunden:
            return
        for pid in gefunden:
            try:
                os.kill(pid, signal.SIGTERM if versuch < 20 else signal.SIGKILL)
            except OSError:
                pass
        time.sleep(0.1)


# --- GNOME Shell --------------------------------------------------------------------------------------

ERWEITERUNG = "sudoku-tests@sudoku-spiel.de"
ERWEITERUNG_JS = """import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

// org.gnome.Shell.Eval and the screenshot interface answer only in the shell's unsafe mode. The
// shell opens its overview when its start is complete, over the windows the tests look at: a
// session mode without an overview until then keeps it shut.
export default class SudokuTests extends Extension {
    enable() {
        global.context.unsafe_mode = true;
        if (Main.layoutManager._startingUp) {
            const mitUebersicht = Main.sessionMode.hasOverview;
            Main.sessionMode.hasOverview = false;
            Main.layoutManager.connectObject('startup-complete', () => {
                Main.sessionMode.hasOverview = mitUebersicht;
            }, this);
        }
    }

    disable() {
        global.context.unsafe_mode = false;
        Main.layoutManager.disconnectObject(this);
    }
}
"""

# Settings the shell reads at its start (GSettings' keyfile backend): the extension on, no
# welcome tour, no animations (a window mapped is shown at once, whole and opaque), no hot corner
# that opens the overview, and no banners over the windows (GNOME Shell 50 announces its unsafe
# mode in one).
GNOME_EINSTELLUNGEN = """[org/gnome/shell]
enabled-extensions=['{erweiterung}']
welcome-dialog-last-shown-version='999'

[org/gnome/desktop/interface]
enable-animations=false
enable-hot-corners=false

[org/gnome/desktop/notifications]
show-banners=false
"""

# Helpers in the shell's JavaScript, set up once: the window list and the virtual devices.
# Stage coordinates are points of the output.
GNOME_HELFER = """
globalThis.sudokuFenster = () => {
    const r = x => [x.x, x.y, x.width, x.height];
    return global.get_window_actors().filter(a => a.visible && !a.meta_window.minimized).map(a => {
        const w = a.meta_window;
        const e = w.get_transient_for();
        return {kennung: String(w.get_id()), titel: w.get_title(), app_id: w.get_wm_class(), pid: w.get_pid(),
                fokus: w.has_focus(), rahmen: r(w.get_frame_rect()), puffer: r(w.get_buffer_rect()),
                eltern: e ? String(e.get_id()) : null};
    });
};
globalThis.sudokuEingabe = (() => {
    const Clutter = imports.gi.Clutter;
    const GLib = imports.gi.GLib;
    const sitz = Clutter.get_default_backend().get_default_seat();
    const zeiger = sitz.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    const tastatur = sitz.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    const finger = sitz.create_virtual_device(Clutter.InputDeviceType.TOUCHSCREEN_DEVICE);
    const t = () => GLib.get_monotonic_time();
    const taste = name => {
        const wert = Clutter['KEY_' + name];
        if (wert === undefined)
            throw new Error('keine Taste ' + name);
        return wert;
    };
    return {
        zeiger: (x, y) => zeiger.notify_absolute_motion(t(), x, y),
        knopf: unten => zeiger.notify_button(t(), Clutter.BUTTON_PRIMARY,
            unten ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED),
        tasten: namen => {
            const werte = namen.map(n => n.startsWith('ctrl+') ? [taste('Control_L'), taste(n.slice(5))] : [taste(n)]);
            for (const w of werte) {
                w.forEach(k => tastatur.notify_keyval(t(), k, Clutter.KeyState.PRESSED));
                w.slice().reverse().forEach(k => tastatur.notify_keyval(t(), k, Clutter.KeyState.RELEASED));
            }
        },
        ab: (n, x, y) => finger.notify_touch_down(t(), n, x, y),
        hin: (n, x, y) => finger.notify_touch_motion(t(), n, x, y),
        auf: n => finger.notify_touch_up(t(), n),
    };
})();
true;
"""


class GnomeShell(_Sitzung):
    """GNOME Shell headless on one virtual monitor of breite x hoehe physical pixels at the given
    scale (1, 1.25, 1.5, 2); by default 1280 x 900 points at any scale."""

    DESKTOP = "GNOME"
    NAME = "GNOME Shell"

    def __init__(self, skalierung=2, breite=None, hoehe=None):
        super().__init__(breite or round(1280 * skalierung), hoehe or round(900 * skalierung), skalierung)
        self.verbindung = None
        self.anzeige = "wayland-gnome"

    def _starten(self):
        erweiterung = os.path.join(self.home, ".local", "share", "gnome-shell", "extensions", ERWEITERUNG)
        os.makedirs(erweiterung)
        hauptversion = self.version().split()[-1].split(".")[0]
        with open(os.path.join(erweiterung, "metadata.json"), "w") as datei:
            json.dump({"uuid": ERWEITERUNG, "name": "Sudoku-Tests", "shell-version": [hauptversion],
                       "description": "The unsafe mode for the end-to-end tests"}, datei)
        with open(os.path.join(erweiterung, "extension.js"), "w") as datei:
            datei.write(ERWEITERUNG_JS)
        einstellungen = os.path.join(self.home, ".config", "glib-2.0", "settings")
        os.makedirs(einstellungen)
        with open(os.path.join(einstellungen, "keyfile"), "w") as datei:
            datei.write(GNOME_EINSTELLUNGEN.format(erweiterung=ERWEITERUNG))
        env = self._grundumgebung()
        env["GSETTINGS_BACKEND"] = "keyfile"
        self._compositor_starten(["gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                                  f"{self.breite}x{self.hoehe}", "--wayland-display", self.anzeige], env)
        self.verbindung = self._dbus()
        self._warte_js("global.context.unsafe_mode && !Main.layoutManager._startingUp",
                       "the shell did not finish its start in unsafe mode")
        if self.skalierung != 1:
            # GetCurrentState: the serial, then each monitor as ((connector, vendor, product,
            # serial), modes, properties), ...
            zustand = self._aufruf("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                   "org.gnome.Mutter.DisplayConfig", "GetCurrentState", None, None, None)
            monitor = zustand[1][0][0][0]
            subprocess.run(["gdctl", "set", "--logical-monitor", "--primary", "--monitor", monitor,
                            "--scale", str(self.skalierung)], env=env, check=True, capture_output=True,
                           timeout=WARTEZEIT)
        punkte = list(self.ausgabe_in_punkten())
        self._warte_js(f"Math.abs(global.display.get_monitor_scale(0) - {self.skalierung}) < 1e-3 && "
                       f"JSON.stringify((g => [g.width, g.height])(global.display.get_monitor_geometry(0))) "
                       f"=== '{json.dumps(punkte, separators=(',', ':'))}'",
                       f"the monitor did not take scale {self.skalierung} at {punkte} points")
        self.js("Main.overview.hide(); true")
        self._warte_js("!Main.overview.visible && !Main.overview.animationInProgress", "the overview stayed open")
        self.js(GNOME_HELFER)
        self.eingabe = GnomeEingabe(self)

    def js(self, code):
        """The value of JavaScript code run in the shell (org.gnome.Shell.Eval), from its JSON."""
        gut, ergebnis = self._aufruf("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", "(s)",
                                     (code,), "(bs)")
        if not gut:
            raise RuntimeError(f"GNOME Shell's Eval failed: {ergebnis}")
        return json.loads(ergebnis) if ergebnis else None

    def _warte_js(self, bedingung, was):
        ende = time.monotonic() + WARTEZEIT
        letzter = None
        while time.monotonic() < ende:
            self._lebt()
            try:
                if self.js(bedingung) is True:
                    return
            except Exception as fehler:  # the shell not on the bus yet, or not yet in unsafe mode
                letzter = fehler
            time.sleep(0.05)
        raise RuntimeError(f"{was} ({letzter}): {self.protokoll()}")

    def version(self):
        return subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True,
                              timeout=WARTEZEIT).stdout.strip()

    def fenster_liste(self):
        fenster = []
        for f in self.js("sudokuFenster()"):
            # The buffer holds the program's own area; a GTK dialog's buffer also holds its shadows
            # around its frame.
            fenster.append(Fenster(f["kennung"], f["titel"], f["app_id"], f["pid"], f["fokus"], tuple(f["rahmen"]),
                                   _schnitt(f["rahmen"], f["puffer"]), f["eltern"], self.skalierung))
        return fenster

    def bildschirmfoto(self, pfad):
        """The whole output in physical pixels, without the pointer."""
        gut, _ = self._aufruf("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                              "org.gnome.Shell.Screenshot", "Screenshot", "(bbs)", (False, False, pfad), "(bs)")
        if not gut:
            raise RuntimeError(f"GNOME Shell took no screenshot: {self.protokoll()}")
        return Bild.aus_datei(pfad)


class _Eingabe:
    """What the input of both desktops shares: positions in physical pixels of the output turned
    into points, and taps, swipes and a second finger made of single touches. A subclass sends
    the pointer, the button, keys and touch points, in points (_zeiger, _knopf, tasten, _ab, _hin,
    _auf)."""

    def __init__(self, desktop):
        self.desktop = desktop

    def _punkte(self, x, y):
        return x / self.desktop.skalierung, y / self.desktop.skalierung

    def zeiger_nach(self, x, y):
        self._zeiger(*self._punkte(x, y))

    def klicken(self, x, y):
        """Moves the pointer to (x, y), then presses and releases the left button back to back."""
        self.zeiger_nach(x, y)
        self._knopf(True)
        self._knopf(False)

    def finger_ab(self, n, x, y):
        """Touch point n down at (x, y)."""
        self._ab(n, *self._punkte(x, y))

    def finger_hin(self, n, x, y):
        self._hin(n, *self._punkte(x, y))

    def finger_auf(self, n):
        self._auf(n)

    def druecken(self):
        self._knopf(True)

    def loslassen(self):
        self._knopf(False)

    def tippen(self, x, y):
        """A tap: one finger down and up at (x, y)."""
        self.finger_ab(0, x, y)
        self.finger_auf(0)

    def wischen(self, x0, y0, x1, y1, schritte=12, pause=0.02):
        """One finger down at (x0, y0), moved to (x1, y1) in steps a moment apart, and up there."""
        self.finger_ab(0, x0, y0)
        for i in range(1, schritte + 1):
            time.sleep(pause)
            self.finger_hin(0, x0 + (x1 - x0) * i / schritte, y0 + (y1 - y0) * i / schritte)
        time.sleep(pause)
        self.finger_auf(0)

    def zweiter_finger(self, halten, tippen):
        """The first finger down at halten; while it is held, a second one down and up at tippen;
        then the first one up."""
        self.finger_ab(0, *halten)
        self.finger_ab(1, *tippen)
        self.finger_auf(1)
        self.finger_auf(0)

    def schliessen(self):
        """Ends what the input holds open."""


class GnomeEingabe(_Eingabe):
    """Clutter's virtual pointer, keyboard and touchscreen inside the shell (GNOME_HELFER)."""

    def _zeiger(self, x, y):
        self.desktop.js(f"sudokuEingabe.zeiger({x}, {y}); true")

    def _knopf(self, unten):
        self.desktop.js(f"sudokuEingabe.knopf({'true' if unten else 'false'}); true")

    def tasten(self, *namen):
        """The keys pressed and released in this order, all sent at once (XKB names; "ctrl+" before
        one holds Control around it)."""
        self.desktop.js(f"sudokuEingabe.tasten({json.dumps(list(namen))}); true")

    def _ab(self, n, x, y):
        self.desktop.js(f"sudokuEingabe.ab({n}, {x}, {y}); true")

    def _hin(self, n, x, y):
        self.desktop.js(f"sudokuEingabe.hin({n}, {x}, {y}); true")

    def _auf(self, n):
        self.desktop.js(f"sudokuEingabe.auf({n}); true")


# --- KWin -----------------------------------------------------------------------------------------------

# The window list, printed on KWin's standard error behind a mark of the query's own.
KWIN_FENSTER_JS = """const r = g => [g.x, g.y, g.width, g.height];
print("{marke} " + JSON.stringify(workspace.windowList().filter(w => !w.minimized && (w.normalWindow || w.dialog)).map(w => ({{
    kennung: w.internalId.toString(), titel: w.caption, app_id: w.resourceClass, pid: w.pid, fokus: w.active,
    rahmen: r(w.frameGeometry), innen: r(w.clientGeometry),
    eltern: w.transient && w.transientFor ? w.transientFor.internalId.toString() : null}}))));
"""
KWIN_AUSGABEN_JS = """print("{marke} " + JSON.stringify(workspace.screens.map(s => ({{
    name: s.name, punkte: [s.geometry.width, s.geometry.height], skalierung: s.devicePixelRatio}}))));
"""


class Kwin(_Sitzung):
    """KWin nested in an Xvfb, its one output breite x hoehe physical pixels at the given scale (1,
    1.5, 2), set through kwin_eingabe (the program at eingabe_programm), which then stays the
    session's input; by default 1280 x 900 points at any scale."""

    DESKTOP = "KDE"
    NAME = "KWin"

    def __init__(self, eingabe_programm, skalierung=2, breite=None, hoehe=None):
        super().__init__(breite or round(1280 * skalierung), hoehe or round(900 * skalierung), skalierung)
        self.eingabe_programm = eingabe_programm
        self.x = None
        self.verbindung = None
        self.anzeige = "wayland-kwin"
        self.gelesen = 0  # how far the log has been searched for the scripts' answers
        self.skripte = 0

    def _starten(self):
        self.x = XServer(self.breite, self.hoehe, fenstermanager=False).__enter__()
        env = self._grundumgebung()
        # Fake input and output management for any client; KWin's own default otherwise asks the
        # desktop file of the client after its permissions.
        env.update({"DISPLAY": self.x.anzeige, "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1"})
        self._compositor_starten(["kwin_wayland", "--x11-display", self.x.anzeige, "--width", str(self.breite),
                                  "--height", str(self.hoehe), "--socket", self.anzeige, "--no-lockscreen",
                                  "--no-global-shortcuts", "--no-kactivities"], env)
        self.verbindung = self._dbus()
        self._warte_auf_skripte()
        self.eingabe = KwinEingabe(self.eingabe_programm, self)
        self.eingabe.befehl(f"skalierung {self.skalierung}")
        ausgaben = self._skript(KWIN_AUSGABEN_JS)
        punkte = list(self.ausgabe_in_punkten())
        if len(ausgaben) != 1 or ausgaben[0]["punkte"] != punkte or abs(ausgaben[0]["skalierung"] - self.skalierung) > 1e-6:
            raise RuntimeError(f"KWin's output is not at scale {self.skalierung} with {punkte} points: {ausgaben}")
        # The output as it is with no window on it, once KWin has painted it at its scale.
        self.leer = self.x.warte_auf_ruhiges_bild(os.path.join(self.home, "leer.png"), lambda _: True)

    def _beenden(self):
        if self.x is not None:
            # KWin first: it would end on losing its X display, and say so in its log.
            if self.prozess is not None and self.prozess.poll() is None:
                self.prozess.terminate()
                try:
                    self.prozess.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(self.prozess.pid, signal.SIGKILL)
                    self.prozess.wait()
            self.x.__exit__(None, None, None)

    def warte_auf_fenster(self, programm, groesse=None, wartezeit=WARTEZEIT, pid=None):
        """As on any desktop, and then until KWin has put the window on its output: nested, it
        lists a window before it has painted it into its window on the Xvfb (KWin 6.7 by up to a
        few hundred milliseconds on a loaded machine), and until then a screenshot shows the output
        as it was without the window."""
        fenster = super().warte_auf_fenster(programm, groesse, wartezeit, pid)
        x0, y0, x1, y1 = fenster.rahmen_pixel
        rechteck = (max(x0, 0), max(y0, 0), min(x1, self.breite), min(y1, self.hoehe))
        vorher = self.leer.rechteck(*rechteck)
        ende = time.monotonic() + wartezeit
        while self.x.bildschirmfoto(os.path.join(self.home, "gezeigt.png")).rechteck(*rechteck) == vorher:
            if time.monotonic() > ende:
                raise RuntimeError(f"KWin listed the window {fenster} but did not paint it: {self.protokoll()}")
            time.sleep(0.01)
        return fenster

    def _warte_auf_skripte(self):
        ende = time.monotonic() + WARTEZEIT
        letzter = None
        while time.monotonic() < ende:
            self._lebt()
            try:
                self._skript(KWIN_AUSGABEN_JS, wartezeit=2)
                return
            except Exception as fehler:  # KWin not yet on the bus
                letzter = fehler
            time.sleep(0.05)
        raise RuntimeError(f"KWin did not run a script ({letzter}): {self.protokoll()}")

    def _skript(self, vorlage, wartezeit=WARTEZEIT):
        """Runs a KWin script made from vorlage (its {marke} the query's own) and returns the JSON
        it printed behind its mark."""
        self.skripte += 1
        marke = f"sudoku-abfrage-{self.skripte}"
        pfad = os.path.join(self.home, f"{marke}.js")
        with open(pfad, "w") as datei:
            datei.write(vorlage.format(marke=marke))
        (nummer,) = self._aufruf("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript", "(ss)",
                                 (pfad, marke), "(i)")
        try:
            self._aufruf("org.kde.KWin", f"/Scripting/Script{nummer}", "org.kde.kwin.Script", "run", None, None,
                         None)
            ende = time.monotonic() + wartezeit
            while True:
                with open(self.log.name, "rb") as datei:
                    datei.seek(self.gelesen)
                    neu = datei.read()
                treffer = re.search(rb"js: " + marke.encode() + rb" (.*)\n", neu)
                if treffer:
                    self.gelesen += treffer.end()
                    return json.loads(treffer.group(1))
                if time.monotonic() > ende:
                    raise RuntimeError(f"KWin's script {marke} printed nothing: {self.protokoll()}")
                time.sleep(0.01)
        finally:
            self._aufruf("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", "(s)", (marke,),
                         "(b)")
            os.remove(pfad)

    def version(self):
        return subprocess.run(["kwin_wayland", "--version"], capture_output=True, text=True,
                              timeout=WARTEZEIT).stdout.strip()

    def fenster_liste(self):
        return [Fenster(f["kennung"], f["titel"], f["app_id"], f["pid"], f["fokus"], tuple(f["rahmen"]),
                        tuple(f["innen"]), f["eltern"], self.skalierung) for f in self._skript(KWIN_FENSTER_JS)]

    def bildschirmfoto(self, pfad):
        """The output in physical pixels: KWin's window on the Xvfb, which fills it."""
        return self.x.bildschirmfoto(pfad)


class KwinEingabe(_Eingabe):
    """tests/e2e/kwin_eingabe.c, one process for the whole session."""

    def __init__(self, programm, desktop):
        super().__init__(desktop)
        self.prozess = subprocess.Popen([programm], env=desktop.umgebung(), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1,
                                        start_new_session=True, preexec_fn=_stirbt_mit_eltern)
        self.auswahl = selectors.DefaultSelector()
        self.auswahl.register(self.prozess.stdout, selectors.EVENT_READ)
        self._antwort("bereit")

    def schliessen(self):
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
            raise RuntimeError(f"kwin_eingabe did not answer (waiting for {erwartet!r})")
        zeile = self.prozess.stdout.readline().strip()
        if zeile != erwartet:
            raise RuntimeError(f"kwin_eingabe: {zeile!r} instead of {erwartet!r}: {self.prozess.stderr.read()}"
                               if self.prozess.poll() is not None else f"kwin_eingabe: {zeile}")

    def befehl(self, zeile):
        self.prozess.stdin.write(zeile + "\n")
        self.prozess.stdin.flush()
        self._antwort("ok")

    def _zeiger(self, x, y):
        self.befehl(f"zeiger {x} {y}")

    def _knopf(self, unten):
        self.befehl("druecken" if unten else "loslassen")

    def tasten(self, *namen):
        """The keys pressed and released in this order, all sent at once."""
        self.befehl("tasten " + " ".join(namen))

    def _ab(self, n, x, y):
        self.befehl(f"finger_ab {n} {x} {y}")

    def _hin(self, n, x, y):
        self.befehl(f"finger_hin {n} {x} {y}")

    def _auf(self, n):
        self.befehl(f"finger_auf {n}")
