#!/usr/bin/env python3
"""Writes the light maps of the 3-D views: one sphere map per lighting mode.

The mesh drawer multiplies a shaded mesh by its light map, looked up through OpenGL's sphere
mapping. A texel (s, t) of such a map stands for the eye-space normal
n = (2s - 1, 2t - 1, sqrt(1 - x^2 - y^2)) of a mesh seen head on, so each texel holds how much
light a surface facing that way receives: the ambient level plus, for every light of the mode,
its diffuse level times max(0, n . l) and a small highlight toward the viewer's reflection.
Texels outside the unit circle repeat the rim. Row 0 of the file is t = 0: the drawer hands the
rows to OpenGL in file order, so the bottom of the sphere is the top of the picture.

Run from the repository root:  python3 tools/make-lightmaps.py
It writes app/data/pic/Default/lightmap<mode>.png and app/data/pic/lightmap.lst; the same run
always writes the same bytes.
"""
import math
import os
import struct
import zlib

SIZE = 128

# Lighting modes of VxRenderSettings::getActualLighting: (ambient, lights), each light an
# eye-space direction toward it, its diffuse level and its highlight level.
MODES = [
    # 0, the default: one light above and in front of the viewer, as the view's light 0.
    (0.25, [((0.0, 5.0, 20.0), 0.75, 0.25)]),
    # 1, key and fill: a key light up and to the left, a weaker fill from the lower right.
    (0.2, [((-1.0, 1.0, 1.5), 0.7, 0.25), ((1.0, -0.5, 1.0), 0.3, 0.0)]),
    # 2, studio: key, fill and a rim light from behind that lights the silhouettes.
    (0.15, [((-1.0, 1.2, 1.2), 0.6, 0.3), ((1.2, 0.2, 1.0), 0.3, 0.0),
            ((0.0, 0.6, -1.0), 0.5, 0.0)]),
]


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def texel(ambient, lights, s, t):
    x, y = 2.0 * s - 1.0, 2.0 * t - 1.0
    r2 = x * x + y * y
    if r2 > 1.0:
        r = math.sqrt(r2)
        x, y, r2 = x / r, y / r, 1.0
    n = (x, y, math.sqrt(max(0.0, 1.0 - r2)))
    level = ambient
    for direction, diffuse, highlight in lights:
        l = normalised(direction)
        d = n[0] * l[0] + n[1] * l[1] + n[2] * l[2]
        if d <= 0.0:
            continue
        level += diffuse * d
        # The half vector of the light and the viewer (0, 0, 1).
        h = normalised((l[0], l[1], l[2] + 1.0))
        level += highlight * max(0.0, n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) ** 32
    return max(0, min(255, int(round(level * 255.0))))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data", "pic")
    os.makedirs(os.path.join(root, "Default"), exist_ok=True)
    entries = []
    for mode, (ambient, lights) in enumerate(MODES):
        rows = []
        for i in range(SIZE):
            row = []
            for j in range(SIZE):
                v = texel(ambient, lights, (j + 0.5) / SIZE, (i + 0.5) / SIZE)
                row += [v, v, v]
            rows.append(row)
        with open(os.path.join(root, "Default", "lightmap%d.png" % mode), "wb") as out:
            out.write(png(SIZE, SIZE, rows))
        entries.append("@ lightmap%d\nlightmap%d 0 0 0 0\n" % (mode, mode))
    with open(os.path.join(root, "lightmap.lst"), "w", newline="\n") as out:
        out.write("// Light maps of the lighting modes, written by tools/make-lightmaps.py: \"@ name\",\n"
                  "// then the file (without \".png\"), the type, x, y and the scale mode.\n")
        out.write("".join(entries))


if __name__ == "__main__":
    main()
