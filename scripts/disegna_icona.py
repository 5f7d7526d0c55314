#!/usr/bin/env python3
"""Draws the program's icon (data/icone/brixo7-dedodurud.png): a ledger page with a T-account on a blue tile."""
import struct
import sys
import zlib

LATO = 128
CAMPIONI = 4  # supersampling per side, for smooth edges


def dentro_arrotondato(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colore(x, y):
    """Colour (r, g, b, a) at a point of a 128-unit square."""
    if not dentro_arrotondato(x, y, 4, 4, 124, 124, 22):
        return (0, 0, 0, 0)
    pagina = dentro_arrotondato(x, y, 26, 18, 102, 110, 6)
    if not pagina:
        # a blue tile, lighter at the top
        t = y / 128
        return (int(40 + 30 * (1 - t)), int(90 + 40 * (1 - t)), int(170 + 40 * (1 - t)), 255)
    # the T-account: a heading bar and the line between debit and credit
    if 34 <= x <= 94 and 32 <= y <= 38:
        return (30, 60, 120, 255)
    if 62 <= x <= 66 and 38 <= y <= 100:
        return (30, 60, 120, 255)
    # entry lines on either side
    for riga in (50, 62, 74, 86):
        if riga <= y <= riga + 3 and (36 <= x <= 56 or 72 <= x <= 92):
            return (150, 170, 200, 255)
    return (250, 250, 252, 255)


def pixel(px, py):
    somma = [0, 0, 0, 0]
    for i in range(CAMPIONI):
        for j in range(CAMPIONI):
            c = colore(px + (i + 0.5) / CAMPIONI, py + (j + 0.5) / CAMPIONI)
            for k in range(3):
                somma[k] += c[k] * c[3]
            somma[3] += c[3]
    n = CAMPIONI * CAMPIONI
    a = somma[3] / n
    if a == 0:
        return bytes((0, 0, 0, 0))
    return bytes((round(somma[0] / somma[3]), round(somma[1] / somma[3]), round(somma[2] / somma[3]), round(a)))


def png(lato):
    righe = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(lato)) for y in range(lato))

    def pezzo(tipo, dati):
        return struct.pack(">I", len(dati)) + tipo + dati + struct.pack(">I", zlib.crc32(tipo + dati) & 0xFFFFFFFF)

    testa = struct.pack(">IIBBBBB", lato, lato, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + pezzo(b"IHDR", testa) + pezzo(b"IDAT", zlib.compress(righe, 9)) + pezzo(b"IEND", b"")


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "data/icone/brixo7-dedodurud.png", "wb") as f:
        f.write(png(LATO))
