#!/usr/bin/env python3
"""Writes the DXF fixtures of the figure-engine tests and the expected
writer output. Run from this folder: python3 make_fixtures.py"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def dxf(pairs, eol="\n"):
    out = bytearray()
    for code, value in pairs:
        out += (b"%3d" % code) + eol.encode()
        out += (value if isinstance(value, bytes) else str(value).encode()) + eol.encode()
    return bytes(out)


def section(name, body):
    return [(0, "SECTION"), (2, name)] + body + [(0, "ENDSEC")]


def entities(body):
    return section("ENTITIES", body)


def line(x1, y1, x2, y2, layer="L1", extra=()):
    return [(0, "LINE"), (8, layer)] + list(extra) + [(10, x1), (20, y1), (11, x2), (21, y2)]


def block(name, body, base=(0, 0)):
    return [(0, "BLOCK"), (8, "0"), (2, name), (70, 0), (10, base[0]), (20, base[1])] + body + [(0, "ENDBLK")]


def insert(name, x, y, sx=1, sy=1, rot=0, layer="REF"):
    return [(0, "INSERT"), (8, layer), (2, name), (10, x), (20, y), (41, sx), (42, sy), (50, rot)]


def limits(lo, hi):
    return section("HEADER", [(9, "$ACADVER"), (1, "AC1009"), (9, "$LIMMIN"), (10, lo[0]), (20, lo[1]),
                              (9, "$LIMMAX"), (10, hi[0]), (20, hi[1])])


def lwpolyline(points, closed=0, layer="P"):
    body = [(0, "LWPOLYLINE"), (8, layer), (90, len(points)), (70, closed)]
    for p in points:
        body += [(10, p[0]), (20, p[1])] + ([(42, p[2])] if len(p) > 2 else [])
    return body


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def fixtures():
    end = [(0, "EOF")]
    write("entities_only.dxf", dxf(entities(line(1, 2, 3, 2)) + end))
    write("limits_a4.dxf", dxf(limits((0, 0), (420, 297)) + entities(line(0, 0, 420, 297)) + end, "\r\n"))
    write("limits_wide.dxf", dxf(limits((0, 0), (5000000, 10)) + entities([]) + end))
    write("limits_reversed.dxf", dxf(limits((420, 297), (0, 0)) + entities([]) + end))

    # Bulges, closed and short light-weight polylines, old-style polylines.
    poly = []
    poly += lwpolyline([(0, 0, 1), (2, 0)])
    poly += lwpolyline([(0, 0, -1), (2, 0)])
    poly += line(50, 50, 60, 50, "Q")
    poly += lwpolyline([(0, 0), (10, 0), (10, 10, 0.5), (0, 10, 1)], closed=1)
    poly += line(50, 50, 60, 50, "Q")
    poly += lwpolyline([(5, 5)])
    poly += line(70, 70, 80, 70, "Q")
    poly += [(0, "POLYLINE"), (8, "P"), (66, 1), (70, 0),
             (0, "VERTEX"), (8, "P"), (10, 0), (20, 0), (70, 0),
             (0, "VERTEX"), (8, "P"), (10, 5), (20, 5), (70, 16),
             (0, "VERTEX"), (8, "P"), (10, 10), (20, 0), (70, 0),
             (0, "VERTEX"), (8, "P"), (10, 20), (20, 0),
             (0, "SEQEND")]
    poly += lwpolyline([(3, 3, 1), (3, 3, 1), (4, 3)])
    write("polylines.dxf", dxf(entities(poly) + end))

    faces = [(0, "3DFACE"), (8, "F"), (10, 0), (20, 0), (11, 10), (21, 0), (12, 0), (22, 0), (13, 0), (23, 0),
             (0, "3DFACE"), (8, "F"), (70, 1), (10, 0), (20, 0), (11, 10), (21, 0), (12, 10), (22, 10),
             (13, 10), (23, 10)]
    write("faces.dxf", dxf(entities(faces) + end))

    # Texts: single-byte, justified, mixed CP932, vertical style, MTEXT.
    mixed = b"AB" + "亜唖".encode("cp932")
    kanji = "漢字".encode("cp932")
    tables = section("TABLES", [(0, "TABLE"), (2, "STYLE"), (70, 2),
                                (0, "STYLE"), (2, "HORZ"), (70, 0), (3, "txt"),
                                (0, "STYLE"), (2, "Vert"), (70, 4), (3, "txt"),
                                (0, "ENDTAB")])
    texts = []
    texts += [(0, "TEXT"), (8, "T"), (10, 1), (20, 2), (40, 2.5), (1, "ABC")]
    texts += [(0, "TEXT"), (8, "T"), (10, 1), (20, 2), (11, 4), (21, 5), (40, 2.5), (72, 2), (73, 0), (1, "ABC")]
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (1, mixed)]
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (11, 0), (21, 0), (40, 1), (72, 2), (1, mixed)]
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (1, kanji)]
    texts += [(0, "MTEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (71, 5), (1, b"{\\fMS;" + kanji + b"}")]
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (50, 90), (1, mixed)]
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (7, "VERT"), (1, "AB")]
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (1, "")]
    texts += line(0, 0, 1, 0, "T")
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (1, "XY\tZ")]
    texts += [(0, "MTEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (1, "plain")]
    texts += [(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (1, b"AB\x88")]
    write("texts.dxf", dxf(tables + entities(texts) + end))

    # Block references.
    blocks = []
    blocks += block("L10", line(0, 0, 10, 0, "0"))
    blocks += block("L10B", line(0, 0, 10, 0, "0"), base=(10, 0))
    blocks += block("circ", [(0, "CIRCLE"), (8, "0"), (10, 0), (20, 0), (40, 5)])
    blocks += block("A", line(0, 0, 1, 0, "0") + insert("B", 5, 0, layer="0"))
    blocks += block("B", line(0, 0, 1, 0, "0"))
    blocks += block("ARCB", [(0, "ARC"), (8, "0"), (10, 0), (20, 0), (40, 1), (50, 10), (51, 80)])
    refs = []
    refs += insert("L10", 100, 50, 2, 2, 90)
    refs += insert("L10B", 100, 50, 2, 2, 90)
    refs += insert("CIRC", 0, 0, 2, 3)
    refs += insert("CIRC", 0, 0, -2, 3)
    refs += insert("A", 100, 0)
    refs += insert("ARCB", 0, 0, -1, 1, 30)
    refs += insert("MISSING", 0, 0)
    refs += insert("L10", 0, 0)
    refs += insert("L10", 0, 0)
    write("blocks.dxf", dxf(section("BLOCKS", blocks) + entities(refs) + end))

    dim_block = block("*D1", line(0, 0, 10, 0, "0") + [(0, "TEXT"), (8, "0"), (10, 5), (20, 1), (40, 1),
                                                        (1, "10")])
    dim = [(0, "DIMENSION"), (8, "DIMS"), (2, "*D1"), (10, 10), (20, 0), (11, 5), (21, 1), (70, 0)]
    write("dimension.dxf", dxf(section("BLOCKS", dim_block) + entities(dim) + end))

    nest = []
    for k in range(1, 11):
        body = line(k, 0, k, 1, "0")
        if k < 10:
            body += insert("N%d" % (k + 1), 0, 0, layer="0")
        nest += block("N%d" % k, body)
    write("nest10.dxf", dxf(section("BLOCKS", nest) + entities(insert("N1", 0, 0)) + end))

    # Hostile files.
    self_body = line(0, 0, 1, 0, "0") + sum((insert("SELF", i, 0, layer="0") for i in range(8)), [])
    write("hostile_self_insert.dxf",
          dxf(section("BLOCKS", block("SELF", self_body)) + entities(insert("SELF", 0, 0)) + end))
    good = dxf(limits((0, 0), (100, 100)) + entities(line(0, 0, 10, 10) + lwpolyline([(0, 0, 1), (1, 1)])) + end)
    write("hostile_truncated.dxf", good[: len(good) * 2 // 3])
    wild = [(0, "LINE"), (8, "W"), (62, 99999), (6, "NOPE"), (10, "1e400"), (20, "nan"), (11, "-inf"), (21, 2),
            (99999999, "x"), (330, "1F"), (1001, "APP"),
            (0, "CIRCLE"), (8, "W"), (62, -7), (10, 0), (20, 0), (40, "1e308"),
            (0, "ARC"), (8, "W"), (10, 0), (20, 0), (40, 1), (50, "1e300"), (51, "-1e300"),
            (0, "TEXT"), (8, "W"), (10, 0), (20, 0), (40, "1e30"), (41, "-1e30"), (72, "1e30"), (73, -5),
            (50, "1e300"), (1, "A" * 3000),
            (0, "3DFACE"), (8, "W"), (70, "1e20"), (10, 0), (20, 0), (11, 1), (21, 0), (12, 1), (22, 1),
            (13, 0), (23, 1),
            (0, "INSERT"), (8, "W"), (2, ""), (41, "1e300"), (50, "1e300")]
    write("hostile_wild.dxf", dxf(limits((0, 0), ("1e300", "-1e300")) + entities(wild) + end))
    write("not_dxf.dxf", b"This is a plain text file.\nIt has lines but no groups.\n")
    write("binary.dxf", bytes(range(256)) * 8)
    long_value = b"A" * 1022 + "亜".encode("cp932") + b"B" * 2000
    write("long_line.dxf", dxf(entities([(0, "TEXT"), (8, "T"), (10, 0), (20, 0), (40, 1), (1, long_value)]
                                         + line(0, 0, 1, 0, "T")) + end))


def golden(lines):
    return "".join(l + "\r\n" for l in lines).encode()


def header(x1, y1, x2, y2):
    return ["  0", "SECTION", "  2", "HEADER", "  9", "$AUNITS", " 70", "     0", "  9", "$AUPREC", " 70",
            "     3", "  9", "$CLAYER", "  8", "0", "  9", "$EXTMAX", " 10", x2, " 20", y1, " 30", "0.000000",
            "  9", "$EXTMIN", " 10", x1, " 20", y2, " 30", "0.000000", "  9", "$LIMMAX", " 10", x2, " 20", y1,
            "  9", "$LIMMIN", " 10", x1, " 20", y2, "  9", "$LUNITS", " 70", "     2", "  9", "$LUPREC", " 70",
            "     3", "  9", "$UCSNAME", "  2", "", "  9", "$UCSORG", " 10", "0.000000", " 20", "0.000000",
            " 30", "0.000000", "  9", "$UCSXDIR", " 10", "1.000000", " 20", "0.000000", " 30", "0.000000",
            "  9", "$UCSYDIR", " 10", "0.000000", " 20", "1.000000", " 30", "0.000000", "  9", "$LTSCALE",
            " 40", "100.000000", "  0", "ENDSEC"]


def tables(layers):
    out = ["  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "     5"]
    ltypes = [("CONTINUOUS", "SOLID(Solid line)", []), ("HIDDEN", "HIDDEN( _ _ _ )", [4, -1]),
              ("DOT", "DOT(....)", [1, -1]), ("DASHDOT", "DASHDOT(___ . ___)", [20, -1, 1, -1]),
              ("DIVIDE", "DIVIDE(__ . . __)", [10, -1, 1, -1, 1, -1])]
    for name, desc, elems in ltypes:
        out += ["  0", "LTYPE", "  2", name, " 70", "     0", "  3", desc, " 72", "    65", " 73",
                "%6d" % len(elems), " 40", "%f" % sum(abs(e) for e in elems)]
        for e in elems:
            out += [" 49", "%f" % e]
    out += ["  0", "ENDTAB", "  0", "TABLE", "  2", "LAYER", " 70", "%6d" % len(layers)]
    for layer in layers:
        out += ["  0", "LAYER", "  2", "%d" % layer, " 70", "     0", " 62", "     7", "  6", "CONTINUOUS"]
    out += ["  0", "ENDTAB", "  0", "TABLE", "  2", "STYLE", " 70", "     2"]
    for name, flags, font in (("STANDARD", "     0", ""), ("ZUVE3RORU", "     0", "EXTFONT"),
                              ("RUVI3DOVE", "     4", "EXTFONT")):
        out += ["  0", "STYLE", "  2", name, " 70", flags, " 40", "0.0", " 41", "1.0", " 50", "0.0", " 71",
                "     0", " 42", "0.0", "  3", "TXT", "  4", font]
    return out + ["  0", "ENDTAB", "  0", "ENDSEC"]


def goldens():
    line_entity = ["  0", "LINE", "  8", "3", "  6", "HIDDEN", " 62", "     1", " 10", "0.000000", " 20",
                   "0.000000", " 30", "0.000000", " 11", "1.000000", " 21", "0.000000", " 31", "0.000000"]
    entities = ["  0", "SECTION", "  2", "ENTITIES"]
    tail = ["  0", "ENDSEC", "  0", "EOF"]
    write("line.golden",
          golden(header("0.000000", "0.000000", "1.000000", "0.000000") + tables([3]) + entities + line_entity
                 + tail))
    big = "33554.431000"
    write("empty.golden", golden(header("-" + big, big, big, "-" + big) + tables([]) + entities + tail))


if __name__ == "__main__":
    fixtures()
    goldens()
