#!/usr/bin/env python3
"""Draws the program picture, a light-blue 9x9 board with dark-red lines, as an 8-bit RGB PNG.

The picture is drawn on a 4x finer grid and averaged down, so every size keeps the same
design: python3 assets/programmbild.py 32 assets/programmbild.png
"""
import struct
import sys
import zlib

HINTERGRUND = (173, 216, 230)
LINIE = (139, 0, 0)
SYMBOL = (0, 0, 139)


def bild(groesse):
    fein = groesse * 4
    rand = fein / 16.0
    feld = (fein - 2 * rand) / 9.0

    def farbe(x, y):
        u = (x - rand) / feld
        v = (y - rand) / feld
        if u < 0 or v < 0 or u >= 9 or v >= 9:
            return HINTERGRUND
        dicke = max(1.0, fein / 64.0)
        for w in (u, v):
            naechste = round(w)
            abstand = abs(w - naechste) * feld
            if naechste % 3 == 0 and abstand <= dicke * 1.5:
                return LINIE
            if abstand <= dicke * 0.5:
                return LINIE
        # a few entered symbols, drawn as dark-blue dots
        zelle = (int(v), int(u))
        if zelle in ((0, 0), (1, 4), (2, 8), (4, 2), (4, 6), (6, 1), (7, 5), (8, 8)):
            mu, mv = u - int(u) - 0.5, v - int(v) - 0.5
            if mu * mu + mv * mv < 0.09:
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


if __name__ == "__main__":
    groesse = int(sys.argv[1])
    with open(sys.argv[2], "wb") as datei:
        datei.write(png(groesse, bild(groesse)))
