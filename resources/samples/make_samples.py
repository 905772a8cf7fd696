#!/usr/bin/env python3
"""Writes the sample models as model text: Shift-JIS (ASCII here), CR LF,
tab-separated fields in their positions (position 1-3, size 13-15, colour
22-24; a trunk's name in field 29). Trunks carry the placement."""
from pathlib import Path


def trunk(name, pos=(0, 0, 0)):
    return '\t'.join(['trunk'] + [str(v) for v in pos] + ['0'] * 12 + ['', ''] + ['0'] * 3 + [''] * 8 + [name])


def item(kind, pos, size, rgb):
    fields = [kind] + [str(v) for v in pos] + ['0'] * 9 + [str(v) for v in size] + ['0'] * 6
    return '\t'.join(fields + [str(v) for v in rgb] + ['0'] * 6)


SAMPLES = {
    'block.fig': [
        trunk('block'),
        item('box', (0, 0, 0), (3000, 3000, 3000), (220, 0, 0)),
    ],
    'room.fig': [
        trunk('floor'),
        item('box', (-3000, -2000, -100), (6000, 4000, 100), (110, 110, 110)),
        trunk('table', (-1800, -900, 0)),
        item('box', (0, 0, 0), (1200, 800, 700), (150, 90, 40)),
        trunk('cabinet', (1800, 900, 0)),
        item('box', (0, 0, 0), (800, 500, 1800), (200, 30, 30)),
        trunk('lamp', (0, 0, 1500)),
        item('ball', (0, 0, 0), (600, 600, 600), (40, 80, 220)),
    ],
}

if __name__ == '__main__':
    here = Path(__file__).resolve().parent
    for name, lines in SAMPLES.items():
        (here / name).write_bytes(('\r\n'.join(lines) + '\r\n').encode('cp932'))
