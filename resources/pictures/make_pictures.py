#!/usr/bin/env python3
"""Draws the program's command pictures (the "JCOM_..." names a model can
put on faces and on-screen buttons) as 32 x 32 24-bit BMP files beside this
script: a raised grey button with a short label. Run it again after
changing a label; it needs only the standard library."""

import pathlib
import struct

SIZE = 32
LABELS = {
    "JCOM_DISP_MAX": "MAX", "JCOM_DISP_REDRAW": "RD", "JCOM_DISP_TRANCEPARENT": "TR", "JCOM_DISP_WIRE": "WI",
    "JCOM_MLX": "MLX", "JCOM_MLXY": "MLXY", "JCOM_MLY": "MLY", "JCOM_MLZ": "MLZ",
    "JCOM_MTX": "MTX", "JCOM_MTXY": "MTXY", "JCOM_MTY": "MTY", "JCOM_MTZ": "MTZ",
    "JCOM_PLAY_STOP": "PS", "JCOM_RLX": "RLX", "JCOM_RLY": "RLY", "JCOM_RLZ": "RLZ",
    "JCOM_RTX": "RTX", "JCOM_RTY": "RTY", "JCOM_RTZ": "RTZ", "JCOM_VIEW_AROUND": "AR",
    "JCOM_VIEW_CENTER": "CE", "JCOM_VIEW_HEAD": "HD", "JCOM_VIEW_TSUBAME": "TS", "JCOM_VIEW_WALK": "WK",
}
FONT = {  # 3 x 5 letters, rows top to bottom
    "A": ["###", "#.#", "###", "#.#", "#.#"], "C": ["###", "#..", "#..", "#..", "###"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."], "E": ["###", "#..", "##.", "#..", "###"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"], "I": ["###", ".#.", ".#.", ".#.", "###"],
    "K": ["#.#", "##.", "#..", "##.", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "P": ["###", "#.#", "###", "#..", "#.."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"], "S": ["###", "#..", "###", "..#", "###"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."], "W": ["#.#", "#.#", "###", "###", "#.#"],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"], "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
    "Z": ["###", "..#", ".#.", "#..", "###"],
}
FACE, LIGHT, SHADE, INK = (192, 192, 192), (255, 255, 255), (128, 128, 128), (0, 0, 128)


def picture(label):
    pixels = [[FACE] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        pixels[0][i] = pixels[i][0] = LIGHT
        pixels[SIZE - 1][i] = pixels[i][SIZE - 1] = SHADE
    scale = 2 if len(label) <= 3 else 1
    width = len(label) * 4 * scale - scale
    left, top = (SIZE - width) // 2, (SIZE - 5 * scale) // 2
    for n, letter in enumerate(label):
        for y, row in enumerate(FONT[letter]):
            for x, c in enumerate(row):
                if c != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        pixels[top + y * scale + dy][left + (n * 4 + x) * scale + dx] = INK
    return pixels


def bmp(pixels):
    stride = (SIZE * 3 + 3) // 4 * 4
    rows = b""
    for row in reversed(pixels):  # bottom-up
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54) + info + rows


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    for name, label in LABELS.items():
        (here / f"{name}.bmp").write_bytes(bmp(picture(label)))
