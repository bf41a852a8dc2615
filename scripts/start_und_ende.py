"""Starts the real program in an X server of its own, clicks once on the board, closes the window
the way a window manager's close button does, and exits with the program's exit status.

    python3 scripts/start_und_ende.py [--wartezeit SECONDS] -- [valgrind ...] build/sudoku

Everything after "--" is the command; a tool such as valgrind may stand before the program. It
runs in a fresh folder and home: give paths inside options (--log-file=...) absolute. The
program's standard error is copied to ours. Used by scripts/lecksuche.sh; the end-to-end tests in
tests/e2e check what the window shows, this only drives a run from start to end.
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

# Where the first cell of the board lies in the window at the first size, in points: the left
# panel, the central area's margin and the board's frame, then about the middle of the cell.
ZELLE_X = 150 + 8 + 2 + 30
ZELLE_Y = 24 + 8 + 2 + 30


def xvfb_starten():
    """Xvfb on a display number it picks itself; returns the process and the display name."""
    lesen, schreiben = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(schreiben), "-screen", "0", "1600x1000x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(schreiben,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(schreiben)
    nummer = b""
    with os.fdopen(lesen, "rb") as rohr:
        while not nummer.endswith(b"\n"):
            stueck = rohr.read(1)
            if not stueck:
                xvfb.kill()
                raise RuntimeError("Xvfb did not start")
            nummer += stueck
    return xvfb, ":" + nummer.decode().strip()


def umgebung(anzeige, home):
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS")}
    env.update({
        "DISPLAY": anzeige,
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "LIBGL_ALWAYS_SOFTWARE": "1",  # Mesa's llvmpipe: OpenGL without a GPU
        "GSETTINGS_BACKEND": "memory",
        "NO_AT_BRIDGE": "1",
    })
    return env


def xdotool(env, *argumente):
    return subprocess.run(["xdotool", *argumente], env=env, capture_output=True, text=True,
                          timeout=60).stdout


def fenster_suchen(env, programm, wartezeit):
    ende = time.monotonic() + wartezeit
    while time.monotonic() < ende:
        if programm.poll() is not None:
            raise RuntimeError(f"program ended with {programm.returncode} before its window showed")
        ids = xdotool(env, "search", "--onlyvisible", "--name", "^Sudoku$").split()
        if ids:
            return int(ids[0])
        time.sleep(0.5)
    raise RuntimeError(f"no window after {wartezeit} s")


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def schliessen_bitten(anzeige, fenster):
    """A WM_DELETE_WINDOW message, as a window manager's close button sends it (xdotool's
    windowclose would destroy the window instead)."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    verbindung = x11.XOpenDisplay(anzeige.encode())
    if not verbindung:
        raise RuntimeError(f"cannot open display {anzeige}")
    try:
        ereignis = _XEvent()
        ereignis.xclient.type = 33  # ClientMessage
        ereignis.xclient.window = fenster
        ereignis.xclient.message_type = x11.XInternAtom(verbindung, b"WM_PROTOCOLS", 0)
        ereignis.xclient.format = 32
        ereignis.xclient.data[0] = x11.XInternAtom(verbindung, b"WM_DELETE_WINDOW", 0)
        if x11.XSendEvent(verbindung, fenster, 0, 0, ctypes.byref(ereignis)) == 0:
            raise RuntimeError("XSendEvent failed")
        x11.XFlush(verbindung)
    finally:
        x11.XCloseDisplay(verbindung)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wartezeit", type=float, default=300.0,
                        help="seconds for the window to appear and for the program to end")
    if "--" not in sys.argv:
        parser.error("the command follows --")
    trenner = sys.argv.index("--")
    argumente = parser.parse_args(sys.argv[1:trenner])
    # The program runs in a folder of its own, so paths are made absolute first.
    befehl = [os.path.abspath(a) if os.path.exists(a) else a for a in sys.argv[trenner + 1:]]

    ordner = tempfile.mkdtemp(prefix="sudoku-lauf-")
    xvfb, anzeige = xvfb_starten()
    programm = None
    try:
        env = umgebung(anzeige, ordner)
        with open(os.path.join(ordner, "stderr.txt"), "w+b") as fehler:
            programm = subprocess.Popen(befehl, env=env, cwd=ordner, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=fehler, start_new_session=True)
            try:
                fenster = fenster_suchen(env, programm, argumente.wartezeit)
                geometrie = dict(zeile.split("=", 1)
                                 for zeile in xdotool(env, "getwindowgeometry", "--shell", str(fenster)).split())
                # A click that enters a symbol, then time for the frames that show it.
                xdotool(env, "mousemove", str(int(geometrie["X"]) + ZELLE_X),
                        str(int(geometrie["Y"]) + ZELLE_Y), "click", "1")
                time.sleep(2)
                schliessen_bitten(anzeige, fenster)
                status = programm.wait(timeout=argumente.wartezeit)
            finally:
                fehler.seek(0)
                sys.stderr.write(fehler.read().decode(errors="replace"))
    finally:
        if programm is not None and programm.poll() is None:
            os.killpg(programm.pid, signal.SIGKILL)
            programm.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(ordner, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
