#!/usr/bin/env python3
"""Draws the pictures of the language and information windows.

Writes the about-box logo (pictures/logo.png) and the flag pictures of data/LANGUAGE
(48 by 48, 24-bit BMP). The flags keep a plain border in the window colour: the options window
draws them transparent, keyed on the bottom-left pixel. Run from anywhere; standard library only.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LANGUAGE = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "data", "LANGUAGE"))

WINDOW = (248, 247, 237)
FRAME = (128, 128, 128)


def write_bmp(path, width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_png(path, width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def flag(field):
    """A 40 by 28 flag with a grey frame, centred on the window colour."""
    left, top, w, h = 4, 10, 40, 28

    def pixel(x, y):
        if not (left <= x < left + w and top <= y < top + h):
            return WINDOW
        if x in (left, left + w - 1) or y in (top, top + h - 1):
            return FRAME
        return field((x - left - 1) / (w - 2), (y - top - 1) / (h - 2))

    return pixel


def italiano(u, v):
    return (0, 140, 69) if u < 1 / 3 else (255, 255, 255) if u < 2 / 3 else (205, 33, 42)


def deutsch(u, v):
    return (0, 0, 0) if v < 1 / 3 else (221, 0, 0) if v < 2 / 3 else (255, 206, 0)


def default(u, v):
    # A plain globe on blue: a language with no flag of its own.
    dx, dy = (u - 0.5) * 38 / 26, v - 0.5
    r = math.hypot(dx, dy)
    on_ring = 0.36 <= r <= 0.44
    inside = r < 0.36
    meridian = inside and (abs(dx) < 0.035 or abs(abs(dx) - 0.18 * math.sqrt(max(0.0, 1 - (dy / 0.36) ** 2))) < 0.035)
    parallel = inside and abs(dy) < 0.04
    return (255, 255, 255) if on_ring or meridian or parallel else (52, 101, 164)


def logo(size=81, samples=4):
    """Six triangles of a hexagon in the program's orange and greys: a small tessellation."""
    colours = [(255, 128, 0), (128, 128, 128), (255, 170, 80), (90, 90, 90), (255, 128, 0), (170, 170, 170)]
    cx = cy = size / 2
    radius = size / 2 - 3

    def pixel(x, y):
        acc = [0, 0, 0, 0]
        for sy in range(samples):
            for sx in range(samples):
                px = x + (sx + 0.5) / samples - cx
                py = y + (sy + 0.5) / samples - cy
                angle = math.atan2(py, px) % (2 * math.pi)
                sector = int(angle / (math.pi / 3)) % 6
                # Distance to the hexagon's edge along the sector's apothem.
                mid = (sector + 0.5) * math.pi / 3
                apothem = radius * math.cos(math.pi / 6)
                along = px * math.cos(mid) + py * math.sin(mid)
                if along <= apothem:
                    # A thin seam between the tiles.
                    seam = min(abs(px * math.sin(a) - py * math.cos(a)) for a in (sector * math.pi / 3, (sector + 1) * math.pi / 3))
                    colour = (248, 247, 237) if seam < 1.2 and along > 2 else colours[sector]
                    for i in range(3):
                        acc[i] += colour[i]
                    acc[3] += 255
        n = samples * samples
        a = acc[3] // n
        if a == 0:
            return (0, 0, 0, 0)
        return tuple(int(acc[i] * 255 / acc[3]) for i in range(3)) + (a,)

    return pixel


if __name__ == "__main__":
    os.makedirs(LANGUAGE, exist_ok=True)
    for name, field in (("Italiano", italiano), ("Deutsch", deutsch), ("DefaultFlag", default)):
        write_bmp(os.path.join(LANGUAGE, name + ".bmp"), 48, 48, flag(field))
    write_png(os.path.join(HERE, "logo.png"), 81, 81, logo())
