#!/usr/bin/env python3
"""Writes the tiny stroke fonts the figure engine's tests load.

ank/     two ".ank" files and one ".bin" file (three single-byte fonts)
kanji/   one ".fnt" file and one ".idx" + ".dat" pair
damaged/ a ".bin" shorter than its tables, an ".idx" of the wrong length,
         an ".idx" without ".dat", and an ".ank" whose offsets and stroke
         counts point past its end
Glyph cells are 194 units; a glyph is a stroke count and x1 y1 x2 y2 bytes.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def glyph(*strokes):
    return bytes([len(strokes)]) + b"".join(bytes(s) for s in strokes)


def ank_font(glyphs):
    """256 little-endian u16 offsets, then the glyphs."""
    table = [0] * 256
    body = b""
    for code, g in sorted(glyphs.items()):
        table[code] = 512 + len(body)
        body += g
    return struct.pack("<256H", *table) + body


def bin_font(glyphs):
    """Offsets of 0x20..0x7F at 2, of 0xA0..0xDF at 194, counted from file
    offset 2; the glyphs from 322 (the first one has the entry 320)."""
    body = bytearray()
    pos = 322
    placed = {}
    for code, g in sorted(glyphs.items()):
        placed[code] = pos
        body += g
        pos += len(g)
    out = bytearray(322)
    for code, at in placed.items():
        entry = 2 * (code - 0x1F) if code <= 0x7F else 2 * (code - 0x3F)
        struct.pack_into("<H", out, entry, at - 2)
    return bytes(out) + bytes(body)


def kanji_font(first_col, last_col, first_row, last_row, glyphs):
    cols = last_col - first_col + 1
    entries = [0] * (cols * (last_row - first_row + 1))
    area = b""
    for jis, g in sorted(glyphs.items()):
        row, col = jis >> 8, jis & 0xFF
        entries[(row - first_row) * cols + (col - first_col)] = len(area) + 1
        area += g
    table = struct.pack("<%dI" % len(entries), *entries)
    header = struct.pack("<I4B", len(table), first_col, last_col, first_row, last_row) + bytes(22)
    return header + table, area


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


DIAGONAL = glyph((0, 0, 194, 194))
BAR = glyph((0, 97, 194, 97))
POST = glyph((97, 0, 97, 194))

write("ank", "diag.ank", ank_font({ord("A"): DIAGONAL, ord("."): glyph((0, 0, 20, 0)), ord("-"): BAR}))
write("ank", "post.ank", ank_font({ord("A"): POST}))
write("ank", "old.bin", bin_font({ord("A"): BAR, 0xB1: POST}))

fnt_header_table, fnt_area = kanji_font(0x21, 0x7E, 0x21, 0x30, {
    0x3021: DIAGONAL,        # the first kanji
    0x215F: glyph((0, 0, 194, 194), (0, 194, 194, 0)),  # the times sign
    0x2123: glyph((0, 0, 20, 0)),  # the ideographic full stop
})
write("kanji", "small.fnt", fnt_header_table + fnt_area)

idx_table, idx_area = kanji_font(33, 126, 33, 126, {0x2421: POST})
write("kanji", "full.idx", idx_table[30:])
write("kanji", "full.dat", idx_area)

write("damaged", "short.bin", bytes(100))
write("damaged", "wrong.idx", bytes(1000))
write("damaged", "lonely.idx", bytes(94 * 94 * 4))
bad = bytearray(ank_font({ord("A"): DIAGONAL}))
struct.pack_into("<H", bad, 2 * ord("B"), 60000)  # offset past the end
bad[512] = 200  # stroke count past the end
write("damaged", "bad.ank", bytes(bad))
