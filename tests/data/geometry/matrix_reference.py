#!/usr/bin/python3
# Independent reference for the scene matrix tests. Reads lines from stdin:
#   P vx vy vz rx ry rz m0..m15   placement y, x, z, M as computed by the program
#   X a0..a15 b0..b15 p0..p15     product a * b as computed by the program
# Rebuilds each with numpy in the textbook column-vector form (right-handed
# rotations, translation in the last column) and compares the transpose,
# since the program keeps row-vector matrices. Prints "ok N" or the mismatch.
import sys
import numpy as np


def rot(axis, degrees):
    t = np.radians(degrees)
    c, s = np.cos(t), np.sin(t)
    m = np.eye(4)
    i, j = {"x": (1, 2), "y": (2, 0), "z": (0, 1)}[axis]
    m[i, i], m[i, j], m[j, i], m[j, j] = c, -s, s, c
    return m


def move(v):
    m = np.eye(4)
    m[:3, 3] = v
    return m


checked = 0
for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    kind, nums = f[0], np.array([float(x) for x in f[1:]])
    if kind == "P":
        v, (rx, ry, rz), got = nums[0:3], nums[3:6], nums[6:22].reshape(4, 4)
        # Column form: the first code acts first, so it stands rightmost.
        want = (move(v) @ rot("z", rz) @ rot("x", rx) @ rot("y", ry)).T
    elif kind == "X":
        a, b, got = nums[0:16].reshape(4, 4), nums[16:32].reshape(4, 4), nums[32:48].reshape(4, 4)
        want = a @ b
    else:
        print("bad line:", line.strip())
        sys.exit(2)
    if not np.allclose(got, want, rtol=1e-12, atol=1e-9):
        print("mismatch:", line.strip())
        print(want)
        sys.exit(1)
    checked += 1
print("ok", checked)
