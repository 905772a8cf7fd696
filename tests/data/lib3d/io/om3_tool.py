#!/usr/bin/env python3
"""OM3 mesh files read and made independently of the library.

  om3_tool.py walk FILE   prints "kind length" per chunk, header included
  om3_tool.py make DIR    writes the reader's fixtures into DIR
"""
import struct
import sys


def walk(path):
    data = open(path, "rb").read()
    at = 0
    while at < len(data):
        if len(data) - at < 8:
            print("short %d" % (len(data) - at))
            return 1
        kind, length = struct.unpack_from("<ii", data, at)
        if at == 0:
            if data[:4] != b"OM3\0":
                print("not om3")
                return 1
            print("header %d %d" % (length, struct.unpack_from("<i", data, 8)[0]))
        else:
            print("%d %d" % (kind, length))
        if length < 8 or at + length > len(data):
            print("bad length")
            return 1
        at += length
    return 0


def chunk(kind, body, length=None):
    return struct.pack("<ii", kind, 8 + len(body) if length is None else length) + body


def header(version=1001):
    return b"OM3\0" + struct.pack("<ii", 12, version)


IDENTITY = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


def translation(x, y, z):
    return (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1)


def primitive(draw_mode, matrix=IDENTITY, two_d=0, layer=0, tex=IDENTITY, polygon_mode=0):
    return chunk(6, struct.pack("<i16dii16di", draw_mode, *matrix, two_d, layer, *tex, polygon_mode))


def polygons(ptype, texture=0, mode=0):
    colours = (0.5, 0.25, 0.125, 1.0) * 3
    return chunk(4, struct.pack("<i12ffifii", ptype, *colours, 10.0, mode, 2.0, texture, 0))


def vertex(x, y, z):
    return chunk(2, struct.pack("<3d3d4f2d", x, y, z, 0, 0, 1, 1, 1, 1, 1, 0, 0))


def index(a, b, c):
    return chunk(3, struct.pack("<iii", a, b, c))


def light(number, position):
    return chunk(8, struct.pack("<ii12f3d3dif", number, 0, *([0.5] * 12), *position, 0, 0, -1, 1, 0.25))


def bmp24(width, height, pixel_bytes=None):
    row = (width * 3 + 3) & ~3
    size = row * height
    pixels = bytes([0x40]) * (size if pixel_bytes is None else pixel_bytes)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + size, 0, 0, 54) + info + pixels


def triangle():
    return vertex(0, 0, 0) + vertex(1, 0, 0) + vertex(0, 1, 0)


def make(folder):
    texture = chunk(5, bmp24(2, 2))
    visible = primitive(2, translation(10, 0, 0)) + polygons(6, texture=1) + triangle() + index(0, 1, 2)
    hidden = primitive(3) + polygons(3, texture=2) + triangle()
    files = {
        "two_shapes.om3": header() + texture + texture + visible + hidden + light(0, (5, 5, 5)) + light(1, (7, 8, 9)),
        "version_1002.om3": header(1002) + visible,
        "primitive_148.om3": header() + chunk(6, struct.pack("<i16dii", 2, *translation(1, 2, 3), 1, 7)),
        "light_out_of_range.om3": header() + light(8, (1, 1, 1)),
    }
    corrupt = {
        "truncated_vertex": (header() + visible)[:-20 - 40],
        "index_past_vertices": header() + polygons(6) + triangle() + index(0, 1, 3),
        "negative_index": header() + polygons(6) + triangle() + index(-1, 0, 1),
        "index_before_vertices": header() + polygons(6) + index(0, 0, 0) + triangle(),
        "huge_length": header() + chunk(2, b"\0" * 80, 0x7FFFFFFF),
        "zero_length": header() + chunk(99, b"", 0) + visible,
        "negative_length": header() + chunk(2, b"\0" * 80, -8),
        "short_vertex": header() + polygons(3) + chunk(2, b"\0" * 40),
        "short_light": header() + chunk(8, struct.pack("<ii", 1, 1)),
        "short_camera": header() + chunk(7, b"\0" * 16),
        "texture_without_pixels": header() + chunk(5, bmp24(100, 100, pixel_bytes=16)),
        "texture_cut_headers": header() + chunk(5, bmp24(2, 2)[:30]),
        "dangling_head": header() + visible + b"\x02\0\0\0",
    }
    for name, data in files.items():
        open("%s/%s" % (folder, name), "wb").write(data)
    for name, data in corrupt.items():
        open("%s/corrupt_%s.om3" % (folder, name), "wb").write(data)
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "walk":
        sys.exit(walk(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        sys.exit(make(sys.argv[2]))
    sys.exit(__doc__)
