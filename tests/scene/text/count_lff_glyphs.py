#!/usr/bin/env python3
"""Counts the glyphs of a LibreCAD font (.lff) whose comment names a JIS
X 0208 code in rows 0x21-0x73 and cells 0x21-0x7E and that have at least
one stroke (a line of two or more vertices). Prints the count."""
import re
import sys

JIS = re.compile(r"#\s*JIS\s*:\s*([0-9a-fA-F]{2})\s+([0-9a-fA-F]{2})\s*$")


def count(path):
    code = None      # the code named by the last comment
    glyph = None     # the code of the glyph being read
    with_strokes = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            m = JIS.match(line)
            if m:
                code = (int(m.group(1), 16), int(m.group(2), 16))
            elif line.startswith("# JIS"):
                code = None
            elif line.startswith("["):
                glyph, code = code, None
            elif not line.strip():
                glyph = None
            elif glyph and not line.startswith("#") and line.count(";") >= 1:
                row, cell = glyph
                if 0x21 <= row <= 0x73 and 0x21 <= cell <= 0x7E:
                    with_strokes.add(glyph)
    return len(with_strokes)


print(count(sys.argv[1]))
