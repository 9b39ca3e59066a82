#!/usr/bin/env python3
"""Writes the seed corpus of QdlFileFuzz: one ".qdl" document for each kind of chunk, written from
the layout in applayer/corvane/README.md alone (a second writer, so the table stays enough to
write one), and the refused seeds. Checksums through the system's libxxhash.

    make_seed_documents.py <corpus folder>
"""
import ctypes
import ctypes.util
import os
import struct
import sys

_xxhash = ctypes.CDLL(ctypes.util.find_library("xxhash") or "libxxhash.so.0")
_xxhash.XXH3_64bits.restype = ctypes.c_uint64
_xxhash.XXH3_64bits.argtypes = [ctypes.c_char_p, ctypes.c_size_t]

MAGIC = b"\x89QDL\r\n\x1a\n"
IDENTITY = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]


def header(major=1, minor=0):
    return MAGIC + struct.pack("<HHI", major, minor, 1)


def chunk(tag, payload):
    framed = tag + struct.pack("<Q", len(payload)) + payload
    return framed + struct.pack("<Q", _xxhash.XXH3_64bits(framed, len(framed)))


def f32s(*values):
    return struct.pack("<%df" % len(values), *values)


def i32s(*values):
    return struct.pack("<%di" % len(values), *values)


def f64s(*values):
    return struct.pack("<%dd" % len(values), *values)


def u32s(*values):
    return struct.pack("<%dI" % len(values), *values)


def text(s):
    data = s.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def array(fmt, values):
    """values: a flat list of fmt elements ('i' or 'f'); the count is of elements of size size."""
    return struct.pack("<Q", len(values)) + struct.pack("<%d%s" % (len(values), fmt), *values)


def vec_array(vectors):
    flat = [c for v in vectors for c in v]
    return struct.pack("<Q", len(vectors)) + struct.pack("<%df" % len(flat), *flat)


def f64_array(values):
    return struct.pack("<Q", len(values)) + f64s(*values)


def u32_array(values):
    return struct.pack("<Q", len(values)) + u32s(*values)


def dvec_array(vectors):
    return struct.pack("<Q", len(vectors)) + f64s(*[c for v in vectors for c in v])


def flag(b):
    return b"\x01" if b else b"\x00"


def materials(count_textured=1):
    plain = f32s(0.2, 0.2, 0.2, 1, 0.8, 0.1, 0.1, 1, 1, 1, 1, 1, 0, 0, 0, 1) + f32s(20.0) + b"\x00"
    textured = f32s(0.1, 0.1, 0.1, 1, 0.5, 0.5, 0.5, 1, 0, 0, 0, 1, 0, 0, 0, 1) + f32s(0.0) + b"\x01"
    textured += text("wood.png") + flag(True) + flag(False) + i32s(3, 1) + f32s(*IDENTITY) + i32s(0)
    body = plain + (textured if count_textured else b"")
    return chunk(b"MATS", struct.pack("<I", 1 + count_textured) + body)


def link(parent, name, visible=True, node_id=1, moved=False):
    m = list(IDENTITY)
    if moved:
        m[12], m[13], m[14] = 1.5, -2.0, 0.25
    return i32s(parent) + f32s(*m) + flag(visible) + i32s(node_id) + text(name)


def face_set(parent, quads=False, domains=True):
    points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (2, 0, 0), (2, 1, 0)]
    corners = [0, 1, 2, 3, 1, 4, 5, 2]
    body = vec_array(points)
    if quads:
        body += array("i", [0]) + array("i", [0])
    else:
        body += array("i", [0, 1, 2]) + array("i", [0, 4, 8])
    body += array("i", corners) + flag(quads)
    body += vec_array([(0, 0, 1), (0, 0.6, 0.8)]) + array("i", [0, 1] * 4)
    uvs = [(p[0] / 2.0, p[1]) for p in points]
    body += i32s(2) + flag(True) + flag(False) + array("i", corners) + vec_array(uvs) + array("f", [])
    if domains:
        body += struct.pack("<I", 2) + i32s(0) + flag(True) + i32s(1) + flag(False) + array("i", [0, 1])
    else:
        body += struct.pack("<I", 1) + i32s(-1) + flag(True) + array("i", [0, 0])
    return chunk(b"FSET", link(parent, "mesh", moved=True) + body)


def polyline_set(parent):
    points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 0, 2), (1, 0, 2), (1, 1, 2), (0, 1, 2)]
    body = vec_array(points) + array("i", [0, 3, 7]) + struct.pack("<Q", 2) + flag(False) + flag(True)
    return chunk(b"PSET", link(parent, "lines", node_id=0) + body)


def nurbs_curve(parent, empty=False):
    if empty:
        body = i32s(2) + array("f", []) + array("i", []) + array("f", []) + f32s(0, 1) + vec_array([])
    else:
        body = i32s(2) + array("f", [0, 1]) + array("i", [3, 3]) + array("f", [1, 0.70710677, 1]) + f32s(0, 1)
        body += vec_array([(1, 0, 0), (1, 1, 0), (0, 1, 0)])
    body += flag(False) + i32s(1, 8) + f32s(0.001, 0.5)
    return chunk(b"NCRV", link(parent, "arc", node_id=3) + body)


def kit_curve(degree, knots, mults, weights, points, start, end):
    return u32s(degree) + f64_array(knots) + u32_array(mults) + f64_array(weights) + dvec_array(points) + f64s(start, end)


def kit_line(a, b):
    return kit_curve(1, [0.0, 1.0], [2, 2], [], [a, b], 0.0, 1.0)


def brep(first_edge=0):
    """The b-rep chunk of one rational bilinear face over the unit square, bounded by its four
    sides as a face made from a surface's natural boundary has them."""
    corners = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (1.0, 1.0, 0.0), (0.0, 1.0, 0.0)]
    uv = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (1.0, 1.0, 0.0), (0.0, 1.0, 0.0)]
    sides = [(0, 1), (1, 2), (3, 2), (0, 3)]  # v-min, u-max, v-max, u-min, each with its rising parameter
    body = flag(False) + i32s(6, 4) + f64s(1e-6)
    body += u32s(4) + b"".join(f64s(*p) + f64s(1e-6) + u32s(k, 0) for k, p in enumerate(corners))
    body += u32s(4)
    for k, (a, b) in enumerate(sides):
        body += u32s(a, b) + f64s(0.0, 1.0) + f64s(1e-6) + flag(False) + u32s(0, 7 * k) + flag(True)
        body += kit_line(corners[a], corners[b])
    grid = [(0.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 0.0, 0.0), (1.0, 1.0, 0.0)]  # v fastest
    surface = u32s(1, 1) + f64_array([0.0, 1.0]) + u32_array([2, 2]) + f64_array([0.0, 1.0]) + u32_array([2, 2])
    surface += f64_array([1.0, 0.5, 0.5, 1.0]) + dvec_array(grid)
    face = surface + f64s(0.0, 1.0, 0.0, 1.0) + f64s(1e-6) + flag(False) + u32s(3, 0) + u32s(1) + u32s(4)
    for k, (a, b) in enumerate(sides):
        face += u32s(first_edge if k == 0 else k) + bytes([1 if k < 2 else 2])
        face += flag(True) + kit_line(uv[a], uv[b]) + flag(False)
    body += u32s(1) + face
    return chunk(b"brep", body)


def group(parent, name="curves", visible=False):
    return chunk(b"GRUP", link(parent, name, visible=visible, node_id=2))


def cameras(count):
    one = f32s(0, 0, 0) + f32s(3, 4, 5) + f32s(-0.42, -0.56, -0.71) + f32s(0, 1, 0) + f32s(0, 1, 0)
    one += f32s(-0.5, 0.5, -0.4, 0.4, 0.1, 120.0) + f32s(10.0) + i32s(0, 6)
    return chunk(b"CAMS", struct.pack("<I", count) + one * count)


def floor(x=10, y=12, z=8, width=2):
    return chunk(b"FLOR", i32s(x, y, z, width))


END = chunk(b"END ", b"")


def document(nodes, minor=0, extra=b"", material_count=1, camera_count=3):
    return header(1, minor) + materials(material_count) + extra + b"".join(nodes) + cameras(camera_count) + floor() + END


def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "scene.qdl": document([face_set(-1), group(-1), polyline_set(1), nurbs_curve(-1)]),
        "empty.qdl": header() + chunk(b"MATS", struct.pack("<I", 0)) + cameras(0) + floor(20, 20, 20, 1) + END,
        "all-quads.qdl": document([face_set(-1, quads=True, domains=False)], material_count=0),
        "empty-curve.qdl": document([nurbs_curve(-1, empty=True)], camera_count=1),
        "optional-chunk.qdl": document([group(-1, "g", True)], extra=chunk(b"note", b"later reader's data")),
        "brep.qdl": document([face_set(-1), brep()], minor=1),
        "later-minor.qdl": header(1, 2) + materials(1) + chunk(b"GRUP", link(-1, "g") + b"\x07\x00") + cameras(1)
        + floor() + END,
        "refused-truncated.qdl": document([face_set(-1)])[:-3],
        "refused-newer-major.qdl": header(2, 0) + chunk(b"MATS", struct.pack("<I", 0)),
        "refused-own-parent.qdl": document([chunk(b"GRUP", link(0, "self"))]),
        "refused-huge-count.qdl": document([chunk(b"FSET", link(-1, "m") + struct.pack("<Q", 1 << 40) + bytes(160))]),
        "refused-brep-edge-index.qdl": document([face_set(-1), brep(first_edge=4)], minor=1),
        "refused-brep-after-group.qdl": document([group(-1, "g", True), brep()], minor=1),
        "refused-not-a-document.qdl": b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR",
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus"))
