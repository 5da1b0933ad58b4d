#!/usr/bin/env python3
"""Writes the sample offers' pictures (data/offers/*.png): a gradient with one bold shape."""
import math
import os
import struct
import sys
import zlib

PACKS = {  # name: (top colour, bottom colour, shape colour, shape)
    "starter": ((255, 190, 40), (200, 70, 10), (255, 255, 255), "star"),
    "city_liberated": ((60, 140, 230), (20, 40, 110), (250, 220, 80), "shield"),
    "field_medic": ((240, 240, 240), (150, 190, 200), (220, 30, 40), "cross"),
    "builder": ((120, 200, 90), (30, 90, 40), (255, 200, 40), "diamond"),
    "workshop": ((170, 110, 220), (60, 30, 100), (250, 250, 250), "circle"),
}
SIZES = {"bg": (320, 180), "store": (300, 120), "icon": (64, 64)}


def inside(shape, x, y):
    """Whether (x, y), from -1 to 1 about the shape's centre, lies in it."""
    if shape == "circle":
        return x * x + y * y <= 1
    if shape == "diamond":
        return abs(x) + abs(y) <= 1
    if shape == "cross":
        return (abs(x) <= 0.33 and abs(y) <= 1) or (abs(y) <= 0.33 and abs(x) <= 1)
    if shape == "shield":
        return abs(x) <= 0.85 and (y <= 0.1 or x * x / 0.72 + (y - 0.1) ** 2 / 0.81 <= 1) and y >= -0.9
    # star: five points
    r = math.hypot(x, y)
    a = math.atan2(x, -y) % (2 * math.pi / 5) - math.pi / 5
    edge = 0.45 / math.cos(abs(a) * 0.95) if abs(a) < math.pi / 5 else 1
    return r <= 0.45 + 0.55 * (1 - abs(a) / (math.pi / 5)) ** 1.6 or r <= edge * 0.5


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def picture(top, bottom, ink, shape, width, height):
    side = min(width, height) * 0.8
    cx, cy = width / 2, height / 2

    def pixel(x, y):
        t = y / max(height - 1, 1)
        u = ((x - cx) * 2 / side, (y - cy) * 2 / side)
        if inside(shape, *u):
            return ink
        # A dark rim under the shape reads on any ground.
        if inside(shape, u[0] / 1.12, u[1] / 1.12):
            return (30, 20, 20)
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))

    return png(width, height, pixel)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "offers")
    os.makedirs(out, exist_ok=True)
    for name, (top, bottom, ink, shape) in PACKS.items():
        for kind, (w, h) in SIZES.items():
            with open(os.path.join(out, f"{name}_{kind}.png"), "wb") as f:
                f.write(picture(top, bottom, ink, shape, w, h))


if __name__ == "__main__":
    main()
