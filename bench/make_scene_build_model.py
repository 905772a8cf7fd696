#!/usr/bin/env python3
"""Writes tests/data/scene/build_bench_model.fig (CP932, CR LF), the model
text of the build benchmark: one trunk of 10,000 items on a 100 x 100 grid
2000 apart, boxes, balls, cylinders and four-cornered polys in turn, in the
short key form of model lines."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "scene", "build_bench_model.fig")

SHAPES = [
    "box\tw=1000\td=800\th=600\tcolor=#C04040",
    "ball\tw=900\td=900\th=900\tcolor=#40C040",
    "cylinder\tw=400\th=1200\tcolor=#808080",
    "poly\th=500\tpoldat=0;0;800;0;800;600;0;600;\tcolor=#4040C0",
]

lines = ["trunk\tname=格子"]
for i in range(10000):
    x, y = (i % 100) * 2000, (i // 100) * 2000
    lines.append(f"{SHAPES[i % 4]}\tdx={x}\tdy={y}\tname=品{i}")

with open(OUT, "wb") as f:
    f.write("".join(l + "\r\n" for l in lines).encode("cp932"))
