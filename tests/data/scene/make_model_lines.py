#!/usr/bin/env python3
"""Writes the model-line fixture: model_lines.in.txt holds lines as a model
file may hold them, model_lines.out.txt the line the writers give for each
(CP932, CR LF). Lines already in written form appear the same in both."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def item(kind, **cols):
    """An item line in written form: 39 TAB-separated columns."""
    c = {i: "0" for i in range(1, 29)}
    c.update({i: "" for i in range(29, 36)})
    c.update({36: "0", 37: "", 38: "", 39: "0;0"})
    for k, v in cols.items():
        c[int(k[1:])] = v
    return "\t".join([kind] + [c[i] for i in range(1, 40)])


def trunk(kind, **cols):
    """A trunk or refer line in written form."""
    c = {i: "" for i in range(1, 40)}
    c.update({i: "0" for i in range(1, 16)})
    c.update({18: "0", 19: "0", 20: "0", 36: "0", 39: "0;0"})
    for k, v in cols.items():
        c[int(k[1:])] = v
    return "\t".join([kind] + [c[i] for i in range(1, 40)])


# (line as read, line as written or None when the same)
CASES = [
    (item("box", c29="箱"), None),
    (item("ball", c1="10", c2="-20.5", c3="0.001", c4="90", c6="-45", c7="1", c12="12",
          c13="100", c14="200", c15="300", c16="5;1;0;0;2", c17="d30;5;d12;7", c18="8",
          c19="2;30", c20="3;40", c21="6.3", c22="255", c23="128", c25="0.3", c26="0.7",
          c27="0.1", c28="0.25", c29="ドア", c30="壁",
          c31="A;2000;ソ表\\image.png;100;50;;;;0;0;45;0;0;0;|",
          c32="B;1;;;;;;;;;;;;", c33="0;0;100;0;100;100", c34="a;dz;0;100;|",
          c35="m1|h;[web=http://example.com/]", c36="5;2.5", c37="コメント", c38="2;3",
          c39="1;-1"), None),
    (item("cylinder", c13="50", c15="1000",
          c31="C;1000.2001-.3000-3500;[text=表示];10;0;;0;;0;0;0;0;0;1;|"
              "R;5000;fig\\plan.dxf;1;0;;;;0;0;0;0;0;0;|"), None),
    (item("d3poly", c32="A;0;1;;;;;;;;;;;", c33="1;2;3"), None),
    (item("kaiten", c29='"a,b"', c30='"x\ty"', c37='"１,２"'), None),
    (item("pose", c28="3", c27="1.5", c29="腕", c30="row:a"), None),
    (trunk("trunk", c1="100", c19="12", c22="255", c23="0", c24="0", c28="0.5", c29="家",
           c31='#layer;"1F|A"|#type;"木造"|#party;"ポンプ"|#sysf;3|#group;"g"|',
           c36="16", c37="メモ", c39="2;0"), None),
    (trunk("refer", c19="3", c20="1", c29="ReferF",
           c31='R;;"parts\\sub.fig"|#frmode;"E"|', c32="A;0;1;1;;;;;;;;;;"), None),
    # Forms a reader accepts that the writers put differently.
    ("box\tdx=5\tname=キー\tcolor=#FF8000",
     item("box", c1="5", c21="1", c22="255", c23="128", c29="キー")),
    ("hpoly,1,2,3", item("hpoly", c1="1", c2="2", c3="3")),
    (item("zpoly", c21="1.95"), item("zpoly", c21="1.9")),
    (trunk("trunk", c20="1", c32="A;1;;;0;0;0;0;0;0;0;0;0;0", c31="#id;5|#sw;1|#layer;L|"),
     trunk("trunk", c19="5", c20="1", c32="A;0;1;1;;;;;;;;;;", c31='#layer;"L"|')),
    (item("sui", c31="A;2;ポスター.png;;;;;;;;;;;|"),
     item("sui", c31='A;5000;ポスター.png;0;0;;;;0;0;0;0;0;0;|')),
    (item("poly", c16="5;0;0;0;0", c19="2;0", c36="5;0"),
     item("poly", c16="5", c19="2", c36="5")),
    (item("box", c31="R;0;notes.txt;;;;;;;;;;;|A;1;a.bmp;;;;;;;;;;;|", c37="after"),
     item("box", c31="A;2000;a.bmp;0;0;;;;0;0;0;0;0;0;|R;0;notes.txt;;;;;;;;;;;|", c37="after")),
]


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        for line in lines:
            f.write(line.encode("cp932") + b"\r\n")


if __name__ == "__main__":
    write("model_lines.in.txt", [a for a, _ in CASES])
    write("model_lines.out.txt", [a if b is None else b for a, b in CASES])
