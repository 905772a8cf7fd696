#!/usr/bin/env python3
"""Makes the toolbar button pictures: 16 x 15 PNG files named by command id,
a short label in a 3 x 5 pixel font on the colour of the button's group."""
import struct
import zlib
from pathlib import Path

FONT = {
    'A': ['010', '101', '111', '101', '101'], 'B': ['110', '101', '110', '101', '110'],
    'C': ['011', '100', '100', '100', '011'], 'D': ['110', '101', '101', '101', '110'],
    'E': ['111', '100', '110', '100', '111'], 'F': ['111', '100', '110', '100', '100'],
    'H': ['101', '101', '111', '101', '101'], 'I': ['111', '010', '010', '010', '111'],
    'K': ['101', '110', '100', '110', '101'], 'L': ['100', '100', '100', '100', '111'],
    'M': ['101', '111', '111', '101', '101'], 'N': ['110', '101', '101', '101', '101'],
    'O': ['010', '101', '101', '101', '010'], 'P': ['110', '101', '110', '100', '100'],
    'R': ['110', '101', '110', '101', '101'], 'S': ['011', '100', '010', '001', '110'],
    'T': ['111', '010', '010', '010', '010'], 'U': ['101', '101', '101', '101', '111'],
    'V': ['101', '101', '101', '101', '010'], 'W': ['101', '101', '111', '111', '101'],
    'X': ['101', '101', '010', '101', '101'], 'Y': ['101', '101', '010', '010', '010'],
    'Z': ['111', '001', '010', '100', '111'], '?': ['110', '001', '010', '000', '010'],
    '1': ['010', '110', '010', '010', '111'], '2': ['110', '001', '010', '100', '111'],
    '3': ['110', '001', '010', '001', '110'], '4': ['101', '101', '111', '001', '001'],
    '5': ['111', '100', '110', '001', '110'],
}

FILE, VIEW, COLOUR, SWITCH, WINDOWS, MOVE, TOOL, RECORD = (
    (250, 250, 250), (200, 225, 255), (255, 215, 200), (220, 245, 210), (235, 220, 250), (255, 240, 190),
    (255, 225, 160), (255, 190, 190))

BUTTONS = {
    57600: ('NEW', FILE), 57601: ('OPN', FILE), 57603: ('SAV', FILE), 57635: ('CUT', FILE),
    57634: ('CPY', FILE), 57637: ('PST', FILE), 57607: ('PRT', FILE), 57664: ('?', FILE),
    32815: ('ARD', VIEW), 32811: ('WLK', VIEW), 32812: ('HED', VIEW), 32813: ('CTR', VIEW),
    32886: ('SKY', VIEW), 32833: ('MAX', VIEW), 32872: ('RDR', VIEW), 32933: ('XYZ', SWITCH),
    32860: ('EYE', VIEW), 32855: ('CLR', VIEW), 32936: ('M5', COLOUR), 32862: ('M1', COLOUR),
    32861: ('WIR', SWITCH), 33009: ('ACT', SWITCH), 32876: ('M2', COLOUR), 32934: ('M4', COLOUR),
    32926: ('M3', COLOUR), 32919: ('REF', SWITCH), 32911: ('OFF', SWITCH), 32843: ('STP', SWITCH),
    32846: ('FLY', SWITCH), 32826: ('ALN', WINDOWS), 32850: ('ONE', WINDOWS), 32879: ('FIX', WINDOWS),
    32937: ('UPD', WINDOWS), 33003: ('INT', WINDOWS), 32996: ('HIT', WINDOWS),
    32912: ('MRF', MOVE), 32913: ('MTR', MOVE), 32914: ('MIT', MOVE), 32935: ('MIM', MOVE),
    32915: ('XY', TOOL), 32814: ('X', TOOL), 32917: ('Y', TOOL), 32858: ('Z', TOOL),
    32817: ('RX', TOOL), 32818: ('RY', TOOL), 32819: ('RZ', TOOL), 32932: ('BAS', TOOL),
    32866: ('REC', RECORD), 32870: ('STL', RECORD), 32888: ('SHT', RECORD), 32867: ('PAU', RECORD),
    32868: ('END', RECORD), 32869: ('FMT', RECORD),
}

WIDTH, HEIGHT = 16, 15


def picture(label, paper):
    pixels = [[paper] * WIDTH for _ in range(HEIGHT)]
    for x in range(WIDTH):
        pixels[0][x] = pixels[HEIGHT - 1][x] = (90, 90, 90)
    for y in range(HEIGHT):
        pixels[y][0] = pixels[y][WIDTH - 1] = (90, 90, 90)
    text_width = 4 * len(label) - 1
    left, top = (WIDTH - text_width) // 2, (HEIGHT - 5) // 2
    for n, char in enumerate(label):
        for row, bits in enumerate(FONT[char]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    pixels[top + row][left + 4 * n + col] = (20, 20, 20)
    return pixels


def png(pixels):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b''.join(b'\0' + bytes(c for p in row for c in p) for row in pixels)
    header = struct.pack('>IIBBBBB', WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')


if __name__ == '__main__':
    here = Path(__file__).parent
    for command, (label, paper) in BUTTONS.items():
        (here / f'{command}.png').write_bytes(png(picture(label, paper)))
