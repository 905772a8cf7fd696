#!/usr/bin/env python3
"""Writes the small figure files the figure-file tests read.

v4_arc.mpp: an older-format file of version 4.0 whose MBF singles are made
here from IEEE singles; only layer 0 on, layers 0-7 locked, a window that
the version does not carry, and an arc ending at 360.00 degrees.
three_slots.mpw: a current-format file of three line slots whose last slot
holds no end marker.
no_end.mpp: as v4_arc.mpp with one line slot and no end marker.
"""
import struct


def mbf(value):
    """IEEE single -> Microsoft Binary Format single."""
    if value == 0:
        return b"\0\0\0\0"
    b0, b1, b2, b3 = struct.pack("<f", value)
    sign = b3 & 0x80
    exponent = (((b3 & 0x7F) << 1) | (b2 >> 7)) + 2
    return bytes([b0, b1, sign | (b2 & 0x7F), exponent & 0xFF])


def mpp(rows):
    header = bytearray(1024)
    floats = {0: 4.0, 1: 0.001, 47: 0.0, 48: 0.0, 49: 640.0, 59: 0.0, 70: 77.0}
    for k, v in floats.items():
        off = 4 * k if k < 50 else (236 + 4 * (k - 59) if k < 70 else 280 + 4 * (k - 70))
        header[off:off + 4] = mbf(v)
    header[200] = 0x80  # layer 0 on
    header[248] = 0xFF  # layers 0..7 locked
    header[388:391] = b"old"
    columns = b""
    for c in range(7):
        columns += b"".join(struct.pack("<H", r[c] & 0xFFFF) for r in rows)
    return bytes(header) + columns


def mpw():
    header = struct.pack("<512d", *([5.0, 0.001] + [0.0] * 510))
    rows = [[0x0201, 1, 0x0101, 10 * i, 20 * i, 30 * i, 40 * i] for i in range(3)]
    columns = b"".join(struct.pack("<i", r[c]) for c in range(7) for r in rows)
    return header + columns


if __name__ == "__main__":
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "v4_arc.mpp"), "wb") as f:
        # slot 0: arc head on layer 1, centre (100, 200), radius 50; slot 1:
        # its angles 0 and 36000 hundredths; slot 2: end marker.
        f.write(mpp([[0x0301, 1, 0x0101, 100, 200, 50, 0], [0xFE00, 0, 0, 0, 0, 0, 36000],
                     [0xFFFF, 0, 0, 0, 0, 0, 0]]))
    with open(os.path.join(here, "no_end.mpp"), "wb") as f:
        f.write(mpp([[0x0201, 1, 0x0101, 1, 2, 3, 4]]))
    with open(os.path.join(here, "three_slots.mpw"), "wb") as f:
        f.write(mpw())
