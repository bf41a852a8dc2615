"""A private X server for the end-to-end tests, and the few things the tests do with it.

XServer starts Xvfb on a free display (Xvfb picks the number itself, -displayfd), with a window
manager (openbox) on it when asked or when SUDOKU_E2E_FENSTERMANAGER=1. Programm starts the real
program on it, Bild reads a screenshot taken with ImageMagick's import, XVerbindung does what
xdotool cannot (closing like a window manager, asking where the keyboard focus is, covering a
window). Below them: the board's colours and sizes and the small screenshot readers the tests
share. Everything is bounded in time and everything started here is stopped again, also when a
test fails.

Every program started here sees only its own X server: no WAYLAND_DISPLAY, and an empty runtime
folder of its own as XDG_RUNTIME_DIR. GLFW 3.4 (Debian 13) tries the Wayland socket "wayland-0" in
XDG_RUNTIME_DIR even when WAYLAND_DISPLAY is unset, and GTK does the same; on a Wayland desktop
the program would otherwise open its window there instead of on Xvfb.

Run as a script, it runs one command under a fresh X server, or with no display at all:
    python3 x_umgebung.py -- ./plattform_x_tests
    python3 x_umgebung.py --ohne-anzeige -- ./plattform_x_tests --gtest_filter=GtkOhneAnzeige.*
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

WARTEZEIT = 20.0  # seconds for anything to appear, close or settle under a software renderer


def mit_fenstermanager():
    """Whether the tests run under a window manager unless a test says otherwise: the same tests
    run once without and once with one (tests/e2e/CMakeLists.txt)."""
    return os.environ.get("SUDOKU_E2E_FENSTERMANAGER") == "1"


def _stirbt_mit_eltern():
    """In a child before exec: the kernel ends it when the test process ends, however that ends."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def aufraeumen_bei_sigterm():
    """A test runner's timeout ends us with SIGTERM: leave through the context managers instead."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))


def laufzeit_ordner():
    """A fresh, empty runtime folder (mode 0700, as XDG_RUNTIME_DIR must be); the caller removes it."""
    return tempfile.mkdtemp(prefix="sudoku-e2e-laufzeit-")


def umgebung_ohne_anzeige(laufzeit=None):
    """The environment of this process without any display, session bus or desktop settings.
    XDG_RUNTIME_DIR is laufzeit, a private empty folder (laufzeit_ordner()); without one it is
    left out, which keeps Wayland clients off any socket as well."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                        "XDG_SESSION_TYPE", "GDK_BACKEND")}
    if laufzeit is not None:
        env["XDG_RUNTIME_DIR"] = laufzeit
    env.update({
        "LIBGL_ALWAYS_SOFTWARE": "1",     # Mesa llvmpipe: OpenGL without a GPU
        "GSETTINGS_BACKEND": "memory",     # GTK reads and writes no desktop settings
        "NO_AT_BRIDGE": "1",               # no accessibility bus
        "GTK_USE_PORTAL": "0",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    })
    return env


class Bildschirm:
    """What a display server of the tests shares: waiting for a screenshot that shows something.
    A subclass takes the screenshot (bildschirmfoto)."""

    def warte_auf_bild(self, pfad, bedingung, wartezeit=WARTEZEIT):
        """Takes screenshots until bedingung(bild) holds; returns the last one either way."""
        ende = time.monotonic() + wartezeit
        while True:
            bild = self.bildschirmfoto(pfad)
            if bedingung(bild) or time.monotonic() > ende:
                return bild
            time.sleep(0.1)

    def warte_auf_ruhiges_bild(self, pfad, bedingung, wartezeit=WARTEZEIT):
        """Takes screenshots until bedingung(bild) holds on two in a row that are the same: a
        window just moved or resized shows what it showed before, in part, until the program has
        drawn it anew, and the program may take more than one frame for it."""
        letztes = [None]

        def ruhig(bild):
            gleich = bild.daten == letztes[0]
            letztes[0] = bild.daten
            return gleich and bedingung(bild)

        return self.warte_auf_bild(pfad, ruhig, wartezeit)


class XServer(Bildschirm):
    """Xvfb on a display of its own, with a HOME of its own for the programs started on it."""

    def __init__(self, breite=1600, hoehe=1000, dpi=None, zusatz=(), fenstermanager=None):
        self.breite = breite
        self.hoehe = hoehe
        self.dpi = dpi
        self.zusatz = list(zusatz)  # further Xvfb options, e.g. ["-extension", "GLX"]
        # openbox on the display; None: as SUDOKU_E2E_FENSTERMANAGER says
        self.fenstermanager = mit_fenstermanager() if fenstermanager is None else fenstermanager
        self.prozess = None
        self.anzeige = None
        self.home = None
        self.laufzeit = None
        self.wm = None
        self.wm_home = None

    def __enter__(self):
        self.laufzeit = laufzeit_ordner()
        lesen, schreiben = os.pipe()
        self.prozess = subprocess.Popen(
            ["Xvfb", "-displayfd", str(schreiben), "-screen", "0", f"{self.breite}x{self.hoehe}x24",
             "-nolisten", "tcp", "-br", "-noreset", *self.zusatz],
            pass_fds=(schreiben,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_stirbt_mit_eltern)
        os.close(schreiben)
        nummer = b""
        ende = time.monotonic() + WARTEZEIT
        try:
            while not nummer.endswith(b"\n"):
                if time.monotonic() > ende or self.prozess.poll() is not None:
                    raise RuntimeError("Xvfb did not start")
                stueck = os.read(lesen, 16)
                if not stueck:
                    raise RuntimeError("Xvfb did not report its display")
                nummer += stueck
        except BaseException:
            self.__exit__(None, None, None)
            raise
        finally:
            os.close(lesen)
        self.anzeige = ":" + nummer.decode().strip()
        self.home = tempfile.mkdtemp(prefix="sudoku-e2e-home-")
        if self.dpi is not None:
            subprocess.run(["xrdb", "-nocpp", "-merge"], input=f"Xft.dpi: {self.dpi}\n", text=True,
                           env=self.umgebung(), check=True, timeout=WARTEZEIT)
        if self.fenstermanager:
            try:
                self._fenstermanager_starten()
            except BaseException:
                self.__exit__(None, None, None)
                raise
        return self

    def _fenstermanager_starten(self):
        """openbox with its default settings and a home of its own (it keeps a log and a cache
        there), ready once it has announced itself on the root window."""
        self.wm_home = tempfile.mkdtemp(prefix="sudoku-e2e-wm-")
        env = self.umgebung()
        env.update({"HOME": self.wm_home, "XDG_CONFIG_HOME": os.path.join(self.wm_home, ".config"),
                    "XDG_CACHE_HOME": os.path.join(self.wm_home, ".cache"),
                    "XDG_DATA_HOME": os.path.join(self.wm_home, ".local", "share")})
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, start_new_session=True,
                                   preexec_fn=_stirbt_mit_eltern)
        ende = time.monotonic() + WARTEZEIT
        while time.monotonic() < ende:
            if self.wm.poll() is not None:
                raise RuntimeError(f"openbox ended with {self.wm.returncode}")
            if "window id #" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"):
                break
            time.sleep(0.05)
        else:
            raise RuntimeError("openbox did not start")
        # openbox announces itself before it has finished setting itself up, and a window mapped
        # in between (on a loaded machine, for seconds) is never shown: ready once it has shown a
        # window of its own, asked again every half second.
        with XVerbindung(self.anzeige) as verbindung:
            probe = verbindung.probefenster()
            try:
                gefragt = time.monotonic()
                while "IsViewable" not in subprocess.run(["xwininfo", "-id", str(probe)], env=self.umgebung(),
                                                         capture_output=True, text=True,
                                                         timeout=WARTEZEIT).stdout:
                    if time.monotonic() > ende or self.wm.poll() is not None:
                        raise RuntimeError("openbox did not show a window")
                    if time.monotonic() - gefragt > 0.5:
                        verbindung.zeigen(probe)
                        gefragt = time.monotonic()
                    time.sleep(0.05)
            finally:
                verbindung.aufdecken(probe)

    def xprop_root(self, eigenschaft):
        return subprocess.run(["xprop", "-root", eigenschaft], env=self.umgebung(), capture_output=True,
                              text=True, timeout=WARTEZEIT).stdout

    def __exit__(self, *_):
        if self.wm is not None and self.wm.poll() is None:
            self.wm.terminate()
            try:
                self.wm.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.wm.kill()
                self.wm.wait()
        if self.wm_home is not None:
            shutil.rmtree(self.wm_home, ignore_errors=True)
        if self.prozess is not None and self.prozess.poll() is None:
            self.prozess.terminate()
            try:
                self.prozess.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.prozess.kill()
                self.prozess.wait()
        if self.home is not None:
            shutil.rmtree(self.home, ignore_errors=True)
        if self.laufzeit is not None:
            shutil.rmtree(self.laufzeit, ignore_errors=True)

    def umgebung(self):
        env = umgebung_ohne_anzeige(self.laufzeit)
        env["DISPLAY"] = self.anzeige
        if self.home is not None:
            env["HOME"] = self.home
            env["XDG_CONFIG_HOME"] = os.path.join(self.home, ".config")
            env["XDG_DATA_HOME"] = os.path.join(self.home, ".local", "share")
            env["XDG_CACHE_HOME"] = os.path.join(self.home, ".cache")
        return env

    def xdotool(self, *argumente):
        ergebnis = subprocess.run(["xdotool", *argumente], env=self.umgebung(), capture_output=True,
                                  text=True, timeout=WARTEZEIT)
        if ergebnis.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(argumente)}: {ergebnis.stderr.strip()}")
        return ergebnis.stdout

    def fenster_geometrie(self, fenster):
        """(x, y, width, height) of a window's own area on the screen. (xdotool's getwindowgeometry
        counts a window manager's frame offset twice.)"""
        ausgabe = subprocess.run(["xwininfo", "-id", str(fenster)], env=self.umgebung(), capture_output=True,
                                 text=True, timeout=WARTEZEIT, check=True).stdout
        werte = {}
        for zeile in ausgabe.splitlines():
            schluessel, _, wert = zeile.strip().partition(":")
            werte[schluessel] = wert.strip()
        return (int(werte["Absolute upper-left X"]), int(werte["Absolute upper-left Y"]), int(werte["Width"]),
                int(werte["Height"]))

    def klicken(self, x, y):
        """Moves the pointer to (x, y) and clicks: press and release sent back to back."""
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def zeiger_nach(self, x, y):
        self.xdotool("mousemove", str(x), str(y))

    def bildschirmfoto(self, pfad):
        """The whole screen, written to pfad (PNG, to be looked at) and returned as a Bild."""
        subprocess.run(["import", "-window", "root", pfad], env=self.umgebung(), check=True,
                       timeout=WARTEZEIT)
        return Bild.aus_datei(pfad)


class Programm:
    """A program started on an X server, with its output in files and its exit status."""

    def __init__(self, befehl, env, ordner):
        self.befehl = befehl
        self.env = env
        self.ordner = ordner
        self.prozess = None
        self.fenster = None

    def __enter__(self):
        self.ausgabe = open(os.path.join(self.ordner, "stdout.txt"), "w+b")
        self.fehler = open(os.path.join(self.ordner, "stderr.txt"), "w+b")
        self.prozess = subprocess.Popen(self.befehl, env=self.env, stdout=self.ausgabe, stderr=self.fehler,
                                        stdin=subprocess.DEVNULL, cwd=self.ordner, start_new_session=True,
                                        preexec_fn=_stirbt_mit_eltern)
        return self

    def __exit__(self, *_):
        if self.prozess.poll() is None:
            os.killpg(self.prozess.pid, signal.SIGKILL)
            self.prozess.wait()
        self.ausgabe.close()
        self.fehler.close()

    def warte_auf_fenster(self, x, name="^Sudoku$", wartezeit=WARTEZEIT):
        """The id of the program's top-level window, once it is mapped."""
        ende = time.monotonic() + wartezeit
        while time.monotonic() < ende:
            if self.prozess.poll() is not None:
                raise RuntimeError(f"program ended with {self.prozess.returncode}: {self.stderr()}")
            ergebnis = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                      env=x.umgebung(), capture_output=True, text=True, timeout=WARTEZEIT)
            ids = ergebnis.stdout.split()
            if ids:
                self.fenster = int(ids[0])
                return self.fenster
            time.sleep(0.05)
        try:
            alle = subprocess.run(["xdotool", "search", "--name", name], env=x.umgebung(), capture_output=True,
                                  text=True, timeout=WARTEZEIT).stdout.split()
            fenster = f"windows named {name!r}, mapped or not: {' '.join(alle) or 'none'}"
        except subprocess.TimeoutExpired:
            fenster = "xdotool did not answer"
        raise RuntimeError(f"window did not appear in {wartezeit} s; {fenster}; {self.zustand(x)}")

    def zustand(self, x):
        """What tells a program that is slow from one that waits for something, for a test that
        waited in vain: what each of its threads does and the CPU it had, whether the window
        manager runs, how loaded the machine is, and what the program printed."""
        teile = []
        takt = os.sysconf("SC_CLK_TCK")
        faeden = []
        try:
            for tid in sorted(os.listdir(f"/proc/{self.prozess.pid}/task"), key=int):
                with open(f"/proc/{self.prozess.pid}/task/{tid}/stat") as datei:
                    kopf, _, rest = datei.read().rpartition(")")
                felder = rest.split()
                # state, then (from field 14 of stat on) user and system time in clock ticks
                zeit = (int(felder[11]) + int(felder[12])) / takt
                try:
                    with open(f"/proc/{self.prozess.pid}/task/{tid}/wchan") as datei:
                        wartet = datei.read().strip() or "-"
                except OSError:
                    wartet = "?"
                faeden.append(f"{kopf.partition('(')[2]} {felder[0]} {zeit:.2f} s cpu, in {wartet}")
        except (OSError, ValueError, IndexError):
            faeden.append("gone")
        teile.append("threads: " + ", ".join(faeden))
        if x.wm is not None:
            teile.append("openbox " + ("runs" if x.wm.poll() is None else f"ended with {x.wm.returncode}"))
        for art in ("cpu", "io", "memory"):
            try:
                with open(f"/proc/pressure/{art}") as datei:
                    teile.append(f"{art} pressure {datei.readline().strip()}")
            except OSError:
                pass
        teile.append("stderr: " + (self.stderr()[-2000:] or "nothing"))
        return "; ".join(teile)

    def warte_ende(self, wartezeit=WARTEZEIT):
        return self.prozess.wait(timeout=wartezeit)

    def schliessen(self, x, fenster):
        """Closes the window as its close button would (WM_DELETE_WINDOW) and waits for the end."""
        with XVerbindung(x.anzeige) as verbindung:
            verbindung.fenster_schliessen(fenster)
        return self.warte_ende()

    def stdout(self):
        self.ausgabe.flush()
        self.ausgabe.seek(0)
        return self.ausgabe.read().decode(errors="replace")

    def stderr(self):
        self.fehler.flush()
        self.fehler.seek(0)
        return self.fehler.read().decode(errors="replace")


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_FehlerBehandlung = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_fehler_uebergehen = _FehlerBehandlung(lambda verbindung, ereignis: 0)
class _FensterAttribute(ctypes.Structure):
    """XSetWindowAttributes."""
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


class XVerbindung:
    """A bare Xlib connection through ctypes, for the two things xdotool cannot do."""

    def __init__(self, anzeige):
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_int)]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        # Asking after a window that has just gone is an X error; Xlib's default handler would
        # end the whole test process for it. The answers say what is needed (XQueryTree fails).
        x11.XSetErrorHandler.argtypes = [_FehlerBehandlung]
        x11.XSetErrorHandler(_fehler_uebergehen)
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateWindow.restype = ctypes.c_ulong
        x11.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                                      ctypes.c_ulong, ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11 = x11
        self.verbindung = x11.XOpenDisplay(anzeige.encode())
        if not self.verbindung:
            raise RuntimeError(f"cannot open display {anzeige}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.x11.XCloseDisplay(self.verbindung)

    def fenster_schliessen(self, fenster):
        """Asks a window to close the way a window manager's close button does: a WM_DELETE_WINDOW
        message of the WM_PROTOCOLS protocol. (xdotool's windowclose destroys the window instead.)"""
        ereignis = _XEvent()
        ereignis.xclient.type = 33  # ClientMessage
        ereignis.xclient.window = fenster
        ereignis.xclient.message_type = self.x11.XInternAtom(self.verbindung, b"WM_PROTOCOLS", 0)
        ereignis.xclient.format = 32
        ereignis.xclient.data[0] = self.x11.XInternAtom(self.verbindung, b"WM_DELETE_WINDOW", 0)
        ereignis.xclient.data[1] = 0  # CurrentTime
        if self.x11.XSendEvent(self.verbindung, fenster, 0, 0, ctypes.byref(ereignis)) == 0:
            raise RuntimeError("XSendEvent failed")
        self.x11.XFlush(self.verbindung)

    def fokus(self):
        """The window that has the keyboard focus: 0 for none, 1 for PointerRoot."""
        fenster = ctypes.c_ulong(0)
        zurueck = ctypes.c_int(0)
        self.x11.XGetInputFocus(self.verbindung, ctypes.byref(fenster), ctypes.byref(zurueck))
        return fenster.value

    def eltern(self, fenster):
        """The parent of a window, or None for the root window (or a window that is gone)."""
        wurzel, eltern = ctypes.c_ulong(0), ctypes.c_ulong(0)
        kinder, anzahl = ctypes.c_void_p(None), ctypes.c_uint(0)
        if self.x11.XQueryTree(self.verbindung, fenster, ctypes.byref(wurzel), ctypes.byref(eltern),
                               ctypes.byref(kinder), ctypes.byref(anzahl)) == 0:
            return None
        if kinder.value:
            self.x11.XFree(kinder)
        return None if fenster == wurzel.value else eltern.value

    def hat_fokus(self, fenster):
        """Whether the keyboard focus is on fenster or on a window inside it: where keys sent now
        will go."""
        self.x11.XSync(self.verbindung, 0)
        jetzt = self.fokus()
        if jetzt in (0, 1):
            return False
        while jetzt is not None:
            if jetzt == fenster:
                return True
            jetzt = self.eltern(jetzt)
        return False
    def decken(self, x, y, breite, hoehe, farbe=(0, 255, 0)):
        """Maps a plain window of one colour over the rectangle, above everything; the window
        manager leaves it alone (override-redirect). Returns its id for aufdecken."""
        attribute = _FensterAttribute()
        attribute.background_pixel = (farbe[0] << 16) | (farbe[1] << 8) | farbe[2]  # 24-bit TrueColor
        attribute.override_redirect = 1
        fenster = self.x11.XCreateWindow(self.verbindung, self.x11.XDefaultRootWindow(self.verbindung), x, y,
                                         breite, hoehe, 0, 0, 1, None,  # CopyFromParent depth, InputOutput
                                         (1 << 1) | (1 << 9), ctypes.byref(attribute))  # CWBackPixel, CWOverrideRedirect
        self.x11.XMapRaised(self.verbindung, fenster)
        self.x11.XSync(self.verbindung, 0)
        return fenster

    def probefenster(self):
        """Maps a small plain window that the window manager manages; returns its id (aufdecken
        destroys it)."""
        fenster = self.x11.XCreateSimpleWindow(self.verbindung, self.x11.XDefaultRootWindow(self.verbindung), 0, 0,
                                               10, 10, 0, 0, 0)
        self.zeigen(fenster)
        return fenster

    def zeigen(self, fenster):
        """Asks for the window to be mapped (again)."""
        self.x11.XMapWindow(self.verbindung, fenster)
        self.x11.XSync(self.verbindung, 0)

    def aufdecken(self, fenster):
        self.x11.XDestroyWindow(self.verbindung, fenster)
        self.x11.XSync(self.verbindung, 0)

    def schneller_klick(self, x, y):
        """Moves the pointer to (x, y), then presses and releases the left button in one request
        batch, so that the program reads press and release in the same round of events."""
        xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeMotionEvent(self.verbindung, -1, x, y, 0)
        self.x11.XSync(self.verbindung, 0)
        time.sleep(0.3)  # the move alone, so that hover has settled before the click
        xtst.XTestFakeButtonEvent(self.verbindung, 1, 1, 0)
        xtst.XTestFakeButtonEvent(self.verbindung, 1, 0, 0)
        self.x11.XSync(self.verbindung, 0)

    def taste_allein(self, name):
        """Presses and releases one key by its keycode, with no modifier. xdotool chooses the
        keycode and the modifiers a keysym needs itself, and with Debian testing's keymap data it
        sends F10 as Alt+F10 (F10 is on levels that need Alt as well as on the first)."""
        xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        code = self.x11.XKeysymToKeycode(self.verbindung, self.x11.XStringToKeysym(name.encode()))
        if code == 0:
            raise RuntimeError(f"no keycode for {name}")
        xtst.XTestFakeKeyEvent(self.verbindung, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.verbindung, code, 0, 0)
        self.x11.XSync(self.verbindung, 0)


class Bild:
    """An RGB screenshot, read through ImageMagick as binary PPM."""

    def __init__(self, breite, hoehe, daten):
        self.breite = breite
        self.hoehe = hoehe
        self.daten = daten

    @staticmethod
    def aus_datei(pfad):
        ppm = subprocess.run(["convert", pfad, "-depth", "8", "ppm:-"], check=True, capture_output=True,
                             timeout=WARTEZEIT).stdout
        # Header: "P6", width, height, maximum, each after whitespace, then one whitespace byte.
        felder = []
        pos = 0
        while len(felder) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos)
                continue
            anfang = pos
            while not ppm[pos:pos + 1].isspace():
                pos += 1
            felder.append(ppm[anfang:pos])
        if felder[0] != b"P6" or felder[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        breite, hoehe = int(felder[1]), int(felder[2])
        return Bild(breite, hoehe, ppm[pos + 1:pos + 1 + 3 * breite * hoehe])

    def farbe(self, x, y):
        i = 3 * (y * self.breite + x)
        return tuple(self.daten[i:i + 3])

    def rechteck(self, x0, y0, x1, y1):
        """The pixels of [x0, x1) x [y0, y1) as bytes, row by row: for comparing areas."""
        return b"".join(self.daten[3 * (y * self.breite + x0):3 * (y * self.breite + x1)]
                        for y in range(y0, y1))

    def umriss(self, farbe):
        """The bounding box (x0, y0, x1, y1), ends exclusive, of all pixels of exactly this colour."""
        muster = bytes(farbe)
        x0 = y0 = None
        x1 = y1 = 0
        zeilenlaenge = 3 * self.breite
        for y in range(self.hoehe):
            zeile = self.daten[y * zeilenlaenge:(y + 1) * zeilenlaenge]
            links = _finde_pixel(zeile, muster, vorwaerts=True)
            if links is None:
                continue
            rechts = _finde_pixel(zeile, muster, vorwaerts=False)
            y0 = y if y0 is None else y0
            y1 = y + 1
            x0 = links if x0 is None else min(x0, links)
            x1 = max(x1, rechts + 1)
        return None if y0 is None else (x0, y0, x1, y1)

    def zaehle(self, x0, y0, x1, y1, passt):
        """How many pixels of the rectangle satisfy passt((r, g, b))."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if passt(self.farbe(x, y)))

    def umriss_von(self, x0, y0, x1, y1, passt):
        """Bounding box of the pixels in the rectangle that satisfy passt, or None."""
        treffer = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if passt(self.farbe(x, y))]
        if not treffer:
            return None
        xs = [p[0] for p in treffer]
        ys = [p[1] for p in treffer]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1


# What the tests look for on the screen: the board's colours, and the "3x3" board at zoom 1 in
# points (nine cells of 60, three by three squares of 20 in an empty cell, a 2-point frame).
HELLBLAU = (0xAD, 0xD8, 0xE6)   # cell and square fill
DUNKELROT = (0x8B, 0x00, 0x00)  # frame, cell outlines, box lines
ZELLE = 60
QUADRAT = 20
RAHMEN = 2


def dunkel(farbe):
    """Ink of dark text or a symbol (black, dark blue, or their anti-aliased edges); not the dark
    red lines of the board."""
    r, g, b = farbe
    return r + g + b < 3 * 110 and not (r > g + 60 and r > b + 60)


def gefuellt(bild, rechteck):
    """A cell at the normal scale shows one large symbol: ink in its middle, none in its corner
    squares."""
    x0, y0, x1, y1 = rechteck
    ecken = [(x0, y0), (x1 - QUADRAT, y0), (x0, y1 - QUADRAT), (x1 - QUADRAT, y1 - QUADRAT)]
    ohne_ecken = all(bild.zaehle(ex + 1, ey + 1, ex + QUADRAT - 1, ey + QUADRAT - 1, dunkel) == 0
                     for ex, ey in ecken)
    mitte = bild.zaehle(x0 + QUADRAT, y0 + QUADRAT, x1 - QUADRAT, y1 - QUADRAT, dunkel) > 0
    return ohne_ecken and mitte


def knopffarbe(farbe):
    """ImGui's button fill, light or dark theme: clearly bluer than it is red or green. The board's
    light blue is not (its green is close to its blue)."""
    r, g, b = farbe
    return b > r + 40 and b > g + 20


def laeufe(werte):
    """Runs of consecutive True in a list of booleans, as (start, end) with end exclusive."""
    ergebnis = []
    anfang = None
    for i, wert in enumerate(list(werte) + [False]):
        if wert and anfang is None:
            anfang = i
        elif not wert and anfang is not None:
            ergebnis.append((anfang, i))
            anfang = None
    return ergebnis


def menue_woerter(bild, x0, x1, y):
    """The words of a menu bar: dark text in the rows y and y + 2 between the columns x0 and x1,
    letters less than 8 pixels apart joined into words; as (start, end) columns, end exclusive."""
    woerter = []
    for a, e in laeufe(dunkel(bild.farbe(x, y)) or dunkel(bild.farbe(x, y + 2)) for x in range(x0, x1)):
        if woerter and x0 + a - woerter[-1][1] < 8:
            woerter[-1] = (woerter[-1][0], x0 + e)
        else:
            woerter.append((x0 + a, x0 + e))
    return woerter


def abweichung(bild, vorher, bereich, ausser=()):
    """The box (x0, y0, x1, y1), ends exclusive, around the pixels of the rectangle bereich that
    differ between two screenshots, leaving out the rectangles in ausser; None where none differ."""
    x0, y0, x1, y1 = bereich
    box = None
    for y in range(y0, y1):
        # The row cut into the pieces no rectangle of ausser covers.
        stuecke = [(x0, x1)]
        for ax0, ay0, ax1, ay1 in ausser:
            if ay0 <= y < ay1:
                stuecke = [s for a, e in stuecke for s in ((a, min(e, ax0)), (max(a, ax1), e)) if s[0] < s[1]]
        for a, e in stuecke:
            jetzt, alt = bild.rechteck(a, y, e, y + 1), vorher.rechteck(a, y, e, y + 1)
            if jetzt == alt:
                continue
            anders = [a + i for i in range(e - a) if jetzt[3 * i:3 * i + 3] != alt[3 * i:3 * i + 3]]
            box = (anders[0], y, anders[-1] + 1, y + 1) if box is None else (
                min(box[0], anders[0]), box[1], max(box[2], anders[-1] + 1), y + 1)
    return box


def ordner_fuer(test, bilder):
    """A fresh folder for the screenshots of one unittest test: bilder/Class.test_name. The run
    before keeps its screenshots in bilder/Class.test_name.voriger-lauf: when a test passes on its
    second run, the first run's pictures show what went wrong."""
    ordner = os.path.join(bilder, test.id().split(".", 1)[1])
    vorher = ordner + ".voriger-lauf"
    shutil.rmtree(vorher, ignore_errors=True)
    if os.path.isdir(ordner):
        os.rename(ordner, vorher)
    os.makedirs(ordner)
    return ordner


def _finde_pixel(zeile, muster, vorwaerts):
    """Index of the first (or last) pixel in a row of RGB bytes that equals muster."""
    pos = zeile.find(muster) if vorwaerts else zeile.rfind(muster)
    while pos != -1:
        if pos % 3 == 0:
            return pos // 3
        pos = zeile.find(muster, pos + 1) if vorwaerts else zeile.rfind(muster, 0, pos + 2)
    return None


def tests_starten(modul):
    """The main of an end-to-end test file: --programm (the program to test) and --bilder (the
    folder for screenshots) set the module's PROGRAMM and BILDER; the other arguments go to
    unittest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--programm", required=True)
    parser.add_argument("--bilder", required=True)
    argumente, rest = parser.parse_known_args()
    modul.PROGRAMM = os.path.abspath(argumente.programm)
    modul.BILDER = os.path.abspath(argumente.bilder)
    aufraeumen_bei_sigterm()
    unittest.main(module=modul, argv=[sys.argv[0], *rest], verbosity=2)


def main():
    """Runs the command after "--" under a fresh X server, or with --ohne-anzeige in an
    environment without any display; exits with its status."""
    if "--" not in sys.argv or sys.argv[1:sys.argv.index("--")] not in ([], ["--ohne-anzeige"]):
        sys.exit("usage: x_umgebung.py [--ohne-anzeige] -- command [arguments]")
    befehl = sys.argv[sys.argv.index("--") + 1:]
    aufraeumen_bei_sigterm()
    if "--ohne-anzeige" in sys.argv[1:sys.argv.index("--")]:
        laufzeit = laufzeit_ordner()
        try:
            status = subprocess.run(befehl, env=umgebung_ohne_anzeige(laufzeit),
                                    preexec_fn=_stirbt_mit_eltern).returncode
        finally:
            shutil.rmtree(laufzeit, ignore_errors=True)
        sys.exit(status)
    with XServer() as x:
        sys.exit(subprocess.run(befehl, env=x.umgebung(), preexec_fn=_stirbt_mit_eltern).returncode)


if __name__ == "__main__":
    main()
