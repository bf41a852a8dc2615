#!/usr/bin/env python3
"""Draws the program picture, a light-blue 9x9 board with dark-red lines and a few dark-blue
symbol dots, as an 8-bit RGB PNG of any size or as an SVG of the same design.

The PNG is drawn on a 4x finer grid and averaged down, so every size keeps the same design:
    python3 assets/programmbild.py 32 assets/programmbild.png
    python3 assets/programmbild.py svg programmbild.svg
"""
import struct
import sys
import zlib

HINTERGRUND = (173, 216, 230)
LINIE = (139, 0, 0)
SYMBOL = (0, 0, 139)

# The design on a square of 64 units; every rendering scales it.
EINHEITEN = 64.0
RAND = 4.0  # margin around the board
LINIE_DUENN = 1.0  # line between cells
LINIE_DICK = 3.0  # line between boxes and around the board (only its inner half shows there)
PUNKT_RADIUS = 0.3  # symbol dot, in cell widths
PUNKTE = ((0, 0), (1, 4), (2, 8), (4, 2), (4, 6), (6, 1), (7, 5), (8, 8))  # (row, column)


def bild(groesse):
    fein = groesse * 4
    mass = fein / EINHEITEN
    rand = RAND * mass
    feld = (fein - 2 * rand) / 9.0
    dicke = max(1.0, LINIE_DUENN * mass)  # at least one fine pixel, so tiny sizes keep their lines

    def farbe(x, y):
        u = (x - rand) / feld
        v = (y - rand) / feld
        if u < 0 or v < 0 or u >= 9 or v >= 9:
            return HINTERGRUND
        for w in (u, v):
            naechste = round(w)
            abstand = abs(w - naechste) * feld
            if naechste % 3 == 0 and abstand <= dicke * LINIE_DICK / (2 * LINIE_DUENN):
                return LINIE
            if abstand <= dicke * 0.5:
                return LINIE
        if (int(v), int(u)) in PUNKTE:
            mu, mv = u - int(u) - 0.5, v - int(v) - 0.5
            if mu * mu + mv * mv < PUNKT_RADIUS**2:
                return SYMBOL
        return HINTERGRUND

    zeilen = []
    for y in range(groesse):
        zeile = bytearray([0])  # filter type: none
        for x in range(groesse):
            summe = [0, 0, 0]
            for dy in range(4):
                for dx in range(4):
                    f = farbe(x * 4 + dx + 0.5, y * 4 + dy + 0.5)
                    for k in range(3):
                        summe[k] += f[k]
            zeile.extend(round(s / 16) for s in summe)
        zeilen.append(bytes(zeile))
    return b"".join(zeilen)


def png(groesse, pixel):
    def block(art, daten):
        inhalt = art + daten
        return struct.pack(">I", len(daten)) + inhalt + struct.pack(">I", zlib.crc32(inhalt) & 0xFFFFFFFF)

    kopf = struct.pack(">IIBBBBB", groesse, groesse, 8, 2, 0, 0, 0)  # 8-bit RGB, not interlaced
    return b"\x89PNG\r\n\x1a\n" + block(b"IHDR", kopf) + block(b"IDAT", zlib.compress(pixel, 9)) + block(b"IEND", b"")


def svg():
    def hex_farbe(f):
        return "#%02x%02x%02x" % f

    def zahl(z):
        return ("%.4f" % z).rstrip("0").rstrip(".")

    feld = (EINHEITEN - 2 * RAND) / 9.0
    innen = EINHEITEN - 2 * RAND
    teile = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
        % ((zahl(EINHEITEN),) * 4),
        '<rect width="%s" height="%s" fill="%s"/>' % (zahl(EINHEITEN), zahl(EINHEITEN), hex_farbe(HINTERGRUND)),
    ]
    for zeile, spalte in PUNKTE:
        teile.append(
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
            % (
                zahl(RAND + (spalte + 0.5) * feld),
                zahl(RAND + (zeile + 0.5) * feld),
                zahl(PUNKT_RADIUS * feld),
                hex_farbe(SYMBOL),
            )
        )
    for k in range(10):
        breite = LINIE_DICK if k % 3 == 0 else LINIE_DUENN
        von = max(RAND, RAND + k * feld - breite / 2)
        bis = min(EINHEITEN - RAND, RAND + k * feld + breite / 2)
        for x, y, b, h in ((von, RAND, bis - von, innen), (RAND, von, innen, bis - von)):
            teile.append(
                '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>'
                % (zahl(x), zahl(y), zahl(b), zahl(h), hex_farbe(LINIE))
            )
    teile.append("</svg>")
    return ("\n".join(teile) + "\n").encode("ascii")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: programmbild.py <size in pixels>|svg <output file>")
    inhalt = svg() if sys.argv[1] == "svg" else png(int(sys.argv[1]), bild(int(sys.argv[1])))
    with open(sys.argv[2], "wb") as datei:
        datei.write(inhalt)
