#!/usr/bin/env python3
"""Draws the game's icon at every size the desktop asks for: assets/appicon/cryptwake-N.png.

A stone tomb arch on a dark rounded square, its doorway lit green, an amber crosshair in it.
Every shape is a signed distance, so each size is drawn sharp and anti-aliased on its own
pixel grid rather than scaled down from a big one. The same files give the window icon and the
hicolor theme icons. Deterministic; standard library only. Run from the repository root:
    python3 tools/icons/gen_icons.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "appicon")
SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


# ---- signed distances in icon units (0..1, y down); negative inside ----

def box(x, y, x0, y0, x1, y1):
    dx = max(x0 - x, 0.0, x - x1)
    dy = max(y0 - y, 0.0, y - y1)
    inside = min(max(x0 - x, x - x1, y0 - y, y - y1), 0.0)
    return math.hypot(dx, dy) + inside


def rounded_box(x, y, x0, y0, x1, y1, r):
    return box(x, y, x0 + r, y0 + r, x1 - r, y1 - r) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def arch(x, y, x0, x1, top, bottom):
    """A round-topped opening: a half circle over a rectangle."""
    r = (x1 - x0) / 2
    cx = (x0 + x1) / 2
    return min(box(x, y, x0, top + r, x1, bottom), circle(x, y, cx, top + r, r))


def ring(x, y, cx, cy, r, width):
    return abs(math.hypot(x - cx, y - cy) - r) - width / 2


# ---- colours ----

def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


SKY_TOP = hex_rgb("#33264a")
SKY_LOW = hex_rgb("#0d0a14")
STONE_TOP = hex_rgb("#b3b0a8")
STONE_LOW = hex_rgb("#6c6a70")
STONE_EDGE = hex_rgb("#3a3740")
DOOR_DARK = hex_rgb("#0b1410")
DOOR_GLOW = hex_rgb("#3fe08a")
AMBER = hex_rgb("#ffb234")
GROUND = hex_rgb("#2a2630")


def coverage(distance, pixel):
    """How much of a pixel a shape covers, from its distance at the pixel's centre."""
    return min(max(0.5 - distance / pixel, 0.0), 1.0)


def over(dst, colour, alpha):
    """Paints `colour` with `alpha` over the premultiplied pixel `dst` (r, g, b, a)."""
    r, g, b, a = dst
    k = 1 - alpha
    return (colour[0] * alpha + r * k, colour[1] * alpha + g * k, colour[2] * alpha + b * k, alpha + a * k)


def shade(x, y, pixel):
    px = (0.0, 0.0, 0.0, 0.0)
    # Dark rounded square, lighter at the top.
    back = rounded_box(x, y, 0.03, 0.03, 0.97, 0.97, 0.19)
    px = over(px, mix(SKY_TOP, SKY_LOW, (y - 0.05) / 0.9), coverage(back, pixel))
    inside = coverage(back, pixel)
    # Ground strip the tomb stands on.
    px = over(px, GROUND, coverage(max(box(x, y, 0.03, 0.84, 0.97, 0.97), back), pixel))
    # Stone arch with a darker rim, lit from above.
    outer = arch(x, y, 0.20, 0.80, 0.12, 0.88)
    px = over(px, STONE_EDGE, coverage(outer, pixel) * inside)
    stone = outer + max(0.025, pixel)
    px = over(px, mix(STONE_TOP, STONE_LOW, (y - 0.15) / 0.7), coverage(stone, pixel) * inside)
    # The doorway: dark, with a green light from deep inside.
    door = arch(x, y, 0.34, 0.66, 0.33, 0.88)
    glow = max(0.0, 1 - math.hypot(x - 0.5, (y - 0.66) * 1.3) / 0.26)
    px = over(px, mix(DOOR_DARK, DOOR_GLOW, glow * glow * 0.85), coverage(door, pixel) * inside)
    # Amber crosshair over the doorway; thicker lines on small icons so it stays visible.
    width = max(0.035, 1.6 * pixel)
    cross = ring(x, y, 0.5, 0.62, 0.12, width)
    for tick in (box(x, y, 0.5 - width / 2, 0.41, 0.5 + width / 2, 0.52),
                 box(x, y, 0.5 - width / 2, 0.72, 0.5 + width / 2, 0.83),
                 box(x, y, 0.29, 0.62 - width / 2, 0.40, 0.62 + width / 2),
                 box(x, y, 0.60, 0.62 - width / 2, 0.71, 0.62 + width / 2)):
        cross = min(cross, tick)
    px = over(px, AMBER, coverage(cross, pixel) * inside)
    return px


def render(size):
    pixel = 1.0 / size
    rows = []
    for j in range(size):
        row = bytearray([0])  # PNG filter type: none
        for i in range(size):
            r, g, b, a = shade((i + 0.5) * pixel, (j + 0.5) * pixel, pixel)
            if a > 0:
                r, g, b = r / a, g / a, b / a  # PNG stores straight alpha
            row += bytes(int(round(min(max(c, 0.0), 1.0) * 255)) for c in (r, g, b, a))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        path = os.path.join(OUT, "cryptwake-%d.png" % size)
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
