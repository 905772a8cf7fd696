#!/usr/bin/env python3
"""Writes first_picture.fig (CP932, CR LF): a trunk named in Japanese
holding a red 1000 box, a green ball and a grey cylinder on the x axis,
their middles 1500 apart (a box stands from its corner); then a refer
trunk with a blue head, a trunk under it and a red box in that trunk,
placed 4000 behind the rest."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def line(kind, defaults, cols):
    c = dict(defaults)
    c.update({int(k[1:]): v for k, v in cols.items()})
    return "\t".join([kind] + [c[i] for i in range(1, 40)])


ITEM = {**{i: "0" for i in range(1, 29)}, **{i: "" for i in range(29, 36)},
        36: "0", 37: "", 38: "", 39: "0;0"}
TRUNK = {**{i: "" for i in range(1, 40)}, **{i: "0" for i in range(1, 16)},
         18: "0", 19: "0", 20: "0", 36: "0", 39: "0;0"}


def item(kind, **cols):
    return line(kind, ITEM, cols)


def trunk(kind, **cols):
    return line(kind, TRUNK, cols)


LINES = [
    trunk("trunk", c29="倉庫"),
    item("box", c1="-2000", c13="1000", c14="1000", c15="1000", c22="255", c23="0", c24="0",
         c29="赤い箱"),
    item("ball", c1="0", c13="1000", c14="1000", c15="1000", c22="0", c23="255", c24="0",
         c29="緑の球"),
    item("cylinder", c1="1500", c13="400", c15="1000", c22="128", c23="128", c24="128",
         c29="灰色の円柱"),
    trunk("refer", c22="0", c23="0", c24="255", c28="0.5", c29="参照"),
    trunk("trunk", c2="4000", c29="参照の中"),
    item("box", c13="1000", c14="1000", c15="1000", c22="255", c23="0", c24="0",
         c29="参照の箱"),
]

with open(os.path.join(HERE, "first_picture.fig"), "wb") as f:
    f.write("".join(l + "\r\n" for l in LINES).encode("cp932"))
