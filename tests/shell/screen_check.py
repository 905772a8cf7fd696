"""Reads a raw 1024 x 768 RGB screen grab and tells what it shows.

usage: screen_check.py model|empty <grab.rgb> [--quiet]
model: the model's red covers a large part and black background is around it.
empty: something is drawn (menus, bars) and none of the model's red.
Exit status 0 when the grab shows it.
"""
import sys

import numpy as np

WIDTH, HEIGHT = 1024, 768


def load(path):
    data = np.fromfile(path, dtype=np.uint8)
    if data.size != WIDTH * HEIGHT * 3:
        return None
    return data.reshape(HEIGHT, WIDTH, 3).astype(int)


def red_share(img):
    r, g, b = img[..., 0], img[..., 1], img[..., 2]
    return float(((r > 80) & (r > 2 * g) & (r > 2 * b)).mean())


def black_share(img):
    return float((img.sum(axis=2) == 0).mean())


def main():
    mode, path = sys.argv[1], sys.argv[2]
    quiet = "--quiet" in sys.argv
    img = load(path)
    if img is None:
        return 1
    if mode == "model":
        checks = [("red share", red_share(img), lambda v: v > 0.15),
                  ("black share", black_share(img), lambda v: v > 0.05)]
    else:
        checks = [("red share", red_share(img), lambda v: v < 0.001),
                  ("drawn share", 1.0 - black_share(img), lambda v: v > 0.01)]
    ok = True
    for name, value, test in checks:
        passed = test(value)
        ok &= passed
        if not quiet:
            print(f"{mode} {name}: {value:.4f} {'ok' if passed else 'FAILED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
