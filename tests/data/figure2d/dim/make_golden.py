#!/usr/bin/env python3
"""Writes one_record.dim: the dimension file expected for the one-record
figure of the dimension tests (a dimension line (0,0)-(100000,0) on layer 3
with link 7, its text "100.00" and two extension lines, plot scale 0.001,
origin (0,0))."""
import os

LINE = [("layer", 3), ("group", 2), ("color", 1), ("ltype", 1), ("width", 1),
        ("dimflag", 32), ("arrowstyle1", 0), ("arrowdir1", 1), ("arrowstyle2", 0),
        ("arrowdir2", 1), ("textpos", 51), ("textoffset", 0.0), ("rotate", 0.0),
        ("oblique", 0.0), ("dimid", 1)]
SUNPOU = [("xdim1", 0.0), ("ydim1", 0.0), ("xdim2", 100.0), ("ydim2", 0.0),
          ("ext1", 0.0), ("ext2", 0.0)]
HOJO1 = [("xext", 0.0), ("yext", -50.0), ("offset", 0.0), ("ext", 0.0)]
HOJO2 = [("xext", 100.0), ("yext", -50.0), ("offset", 0.0), ("ext", 0.0)]
ARROW = [("arrow1x", 100.0), ("arrow1y", 100.0), ("arrow2x", 100.0), ("arrow2y", 100.0)]
TEXT = [("layer", 3), ("group", 5), ("color", 2), ("ltype", 1), ("width", 1),
        ("genten", 1), ("kaiten", 0.0), ("katamuki", 0.0), ("takasa", 3.0),
        ("haba", 2.0), ("kankaku", 0.5), ("nodec", 2), ("unit", 0), ("round", 0),
        ("marume_type", 0), ("delzero", 0), ("dgdisp", 0), ("x", 50.0), ("y", 1.0),
        ("value", 100.0), ("text", "100.00"), ("font", "Gothic"), ("italic", 0),
        ("bold", 0), ("strikeout", 0)]


def value(v):
    if isinstance(v, str):
        return '"%s"' % v
    if isinstance(v, float):
        return "%f" % v
    return "%d" % v


def record():
    lines = ["DIM{"]
    for name, keys in (("LINE_ATTRIBUTE", LINE), ("SUNPOU", SUNPOU), ("HOJO1", HOJO1),
                       ("HOJO2", HOJO2), ("ARROW", ARROW), ("TEXT_ATTRIBUTE", TEXT)):
        lines.append("\t%s{" % name)
        lines += ["\t\t%s=%s" % (k, value(v)) for k, v in keys]
        lines.append("\t}")
    lines.append("}")
    assert len(lines) == 72
    return "".join(l + "\r\n" for l in lines).encode("ascii")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "one_record.dim"), "wb") as f:
        f.write(record())
