#!/usr/bin/env python3
"""Draws the program's own mouse cursors as 32 x 32 PNG files beside this
script: an arrow (hot spot at its tip, 0,0) with a badge naming the action.
Run it again after changing a shape; it needs only the standard library."""

import pathlib
import struct
import zlib

SIZE = 32
CLEAR, BLACK, WHITE = (0, 0, 0, 0), (0, 0, 0, 255), (255, 255, 255, 255)

ARROW = [  # rows of the arrow: '#' outline, '.' fill
    "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#",
    "#........#", "#.....#####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##",
]

BADGES = {  # 7 x 7 marks drawn in the lower right corner
    "action_one": ["...#...", "..##...", "...#...", "...#...", "...#...", "...#...", "..###.."],
    "action_two": [".####..", "#....#.", ".....#.", "....#..", "..##...", ".#.....", "######."],
    "action_alt": ["...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."],
    "action_link": [".##.##.", "#..#..#", "#..#..#", ".#...#.", "..#.#..", "...#...", "......."],
    "drag_fig": ["..#####", ".#...##", "#####.#", "#...#.#", "#...##.", "#####..", "......."],
}


def picture(badge):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for y, row in enumerate(ARROW):
        for x, c in enumerate(row):
            if c == "#":
                pixels[y][x] = BLACK
            elif c == ".":
                pixels[y][x] = WHITE
    top, left = SIZE - 12, SIZE - 12
    for y in range(top - 1, top + 8):  # white plate under the mark
        for x in range(left - 1, left + 8):
            pixels[y][x] = WHITE
    for y, row in enumerate(badge):
        for x, c in enumerate(row):
            if c == "#":
                pixels[top + y][left + x] = BLACK
    return pixels


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    for name, badge in BADGES.items():
        (here / f"{name}.png").write_bytes(png(picture(badge)))
