#!/usr/bin/env python3
"""Writes the small TrueType fonts of the font-file fuzz corpus.

Each font has a space, a rectangle ('l'), a glyph of two curved contours ('o', the inner one made of
control points only), a glyph whose contour starts on a control point ('A') and a rectangle with a
contour of one lone point ('i'). One variant has
no OS/2 table, so that the metrics fall back on the horizontal header.

    python3 fonts/fuzz/make_seed_fonts.py fonts/fuzz/corpus
"""
import struct
import sys
from pathlib import Path

UNITS_PER_EM = 1000


def simple_glyph(contours):
    """contours: lists of (x, y, on_curve)."""
    points = [p for c in contours for p in c]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes(1 if p[2] else 0 for p in points)
    x = y = 0
    for p in points:
        data += struct.pack(">h", p[0] - x)
        x = p[0]
    for p in points:
        data += struct.pack(">h", p[1] - y)
        y = p[1]
    if len(data) % 2:
        data += b"\0"
    return data


GLYPHS = [
    (b"", 500),  # .notdef
    (b"", 250),  # space
    (simple_glyph([[(100, 0, 1), (100, 700, 1), (200, 700, 1), (200, 0, 1)]]), 300),
    (simple_glyph([
        [(300, 0, 1), (50, 0, 0), (50, 250, 1), (50, 500, 0), (300, 500, 1), (550, 500, 0),
         (550, 250, 1), (550, 0, 0)],
        [(300, 100, 0), (150, 250, 0), (300, 400, 0), (450, 250, 0)],
    ]), 600),
    (simple_glyph([[(300, 700, 0), (600, 0, 1), (500, 0, 1), (300, 500, 0), (100, 0, 1), (0, 0, 1)]]),
     600),
    (simple_glyph([[(100, 0, 1), (100, 500, 1), (200, 500, 1), (200, 0, 1)], [(150, 650, 1)]]), 300),
]
CMAP = {0x20: 1, ord("l"): 2, ord("o"): 3, ord("A"): 4, ord("i"): 5}


def cmap_table():
    codes = sorted(CMAP)
    segments = [(c, c, (CMAP[c] - c) & 0xFFFF) for c in codes] + [(0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    search = 2 ** (n.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 2 * search, search.bit_length() - 1,
                      2 * n - 2 * search)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">H", s[2]) for s in segments)
    sub += b"\0\0" * n
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def font(with_os2):
    glyf = b""
    loca = []
    for data, _ in GLYPHS:
        loca.append(len(glyf) // 2)
        glyf += data
    loca.append(len(glyf) // 2)
    count = len(GLYPHS)
    tables = {
        b"cmap": cmap_table(),
        b"glyf": glyf,
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0x000B,
                             UNITS_PER_EM, 0, 0, 0, 0, 600, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">Ihhh" + "H" + "hhh" + "hhh" + "hhhh" + "hH", 0x10000, 800, -200, 0,
                             600, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, count),
        # Left side bearings equal each glyph's xMin, as font tools write them.
        b"hmtx": b"".join(struct.pack(">Hh", advance, struct.unpack(">h", data[2:4])[0] if data else 0)
                          for data, advance in GLYPHS),
        b"loca": b"".join(struct.pack(">H", o) for o in loca),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x10000, count, 16, 2, 0, 0, 2, 0, 0, 0, 0, 0,
                             0, 0, 0),
        b"name": struct.pack(">HHH", 0, 0, 6),
        b"post": struct.pack(">IIhhIIIII", 0x30000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    if with_os2:
        tables[b"OS/2"] = (struct.pack(">HhHHH", 1, 450, 400, 5, 0) + b"\0" * 16 +
                           struct.pack(">hhh", 50, 250, 0) + b"\0" * 10 + b"\0" * 16 + b"QDRL" +
                           struct.pack(">HHHhhhHHII", 0x40, 0x20, 0x6F, 800, -200, 0, 900, 250,
                                       1, 0))
    tags = sorted(tables)
    n = len(tags)
    search = 2 ** (n.bit_length() - 1)
    out = struct.pack(">IHHHH", 0x10000, n, 16 * search, search.bit_length() - 1, 16 * n - 16 * search)
    offset = 12 + 16 * n
    body = b""
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag, 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "tiny.ttf").write_bytes(font(True))
    (folder / "tiny-without-os2.ttf").write_bytes(font(False))


if __name__ == "__main__":
    main()
