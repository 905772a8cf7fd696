#!/usr/bin/env python3
"""Independent reader of a native .MPW figure file.

Prints one line per fact: size, slot count, selected header doubles, the
layers whose on-bit is set, the creator text and every slot's seven columns.
Exits 1 when the size does not fit the layout.
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
if len(data) < 4096 + 28 or (len(data) - 4096) % 28 != 0:
    print("bad size", len(data))
    sys.exit(1)
n = (len(data) - 4096) // 28
header = struct.unpack_from("<512d", data, 0)
print("size", len(data))
print("slots", n)
for k in (0, 1, 47, 48, 49, 59):
    print("value %d %r" % (k, header[k]))
bits = data[400:432]
on = [layer for layer in range(256) if bits[layer // 8] & (0x80 >> (layer % 8))]
print("on", " ".join(map(str, on)))
creator = data[776:856].split(b"\0", 1)[0].decode("latin-1")
print("creator", creator)
columns = [struct.unpack_from("<%di" % n, data, 4096 + 4 * n * c) for c in range(7)]
for s in range(n):
    print("slot", s, " ".join(str(columns[c][s]) for c in range(7)))
