#!/usr/bin/env python3
"""The program as built keeps a typed attribute value whole: started on an X
display with a cabinet and its attribute window open, kobu takes a click on
the cabinet, a row "price" typed as 12,500 in the attribute window, and
Ctrl+S; started again on the saved model, it saves it again with Ctrl+S.
Both saves hold the one row, price 12,500, and the same bytes.

usage (under xvfb-run): program_attribute_text.py <kobu>
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import Display, XK_CONTROL_L, XK_S, end_program, wait_for  # noqa: E402

OLD = 1_000_000_000  # a file time no write of this run gives
CABINET = b"trunk,name=cabinet\r\nbox,-400,-250,-900,,,,,,0,,,,800,500,1800,,,,,,1,200,30,30\r\n"
XK_DOWN = 0xFF54
XK_RIGHT = 0xFF53
XK_RETURN = 0xFF0D
# The main frame on the left, the attribute window beside it.
SETTINGS = (b"[mainframe-window]\nmado_show=1\nwin_rect=0,0,600,700\n"
            b"[attribute-window]\nmado_show=1\nwin_rect=620,0,1000,700\n")


def type_text(x, text):
    for c in text:
        x.type_keys(ord(c))
        time.sleep(0.05)


def saved_once(kobu, work, model, edit):
    """kobu started on the model: edit(x, frame, attribute window), Ctrl+S;
    the model as saved."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "cfg"),
               XDG_RUNTIME_DIR=os.path.join(work, "run"), HOME=work, TMPDIR=work)
    os.utime(model, (OLD, OLD))
    program = subprocess.Popen([kobu, model], env=env)
    try:
        wait_for("the program up", lambda: os.path.exists(os.path.join(work, "run", "kobu", "remote")), 60)
        x = Display()
        windows = wait_for("two windows shown", lambda: (lambda w: w if len(w) >= 2 else None)(x.shown()), 30)
        frame, attributes = windows[0], windows[1]
        time.sleep(1)
        edit(x, frame, attributes)
        x.focus(frame)
        time.sleep(0.3)
        x.type_keys(XK_CONTROL_L, XK_S)
        wait_for("the model saved", lambda: os.stat(model).st_mtime != OLD, 30)
        with open(model, "rb") as f:
            saved = f.read()
    finally:
        status = end_program(program)
    if status != 0:
        sys.exit(f"the program ended with {status}")
    return saved


def type_price(x, frame, attributes):
    """The cabinet picked by a double click in the middle of the view; in
    the attribute window, its first row clicked, and past the last row a
    new one: its name, then its value."""
    left, top, width, height = x.geometry(frame)
    x.move_pointer(left + width // 2, top + height // 2)
    time.sleep(0.3)
    for _ in range(2):
        x.left_button(True)
        x.left_button(False)
        time.sleep(0.05)
    time.sleep(1)
    left, top, width, height = x.geometry(attributes)
    x.move_pointer(left + 60, top + 100)
    time.sleep(0.3)
    x.left_button(True)
    x.left_button(False)
    time.sleep(0.5)
    for _ in range(12):
        x.type_keys(XK_DOWN)
        time.sleep(0.05)
    type_text(x, "price")
    x.type_keys(XK_RETURN)
    time.sleep(0.5)
    x.type_keys(XK_RIGHT)
    time.sleep(0.3)
    type_text(x, "12,500")
    x.type_keys(XK_RETURN)
    time.sleep(0.5)


def attribute_lines(saved):
    return [line for line in saved.split(b"\r\n") if line.startswith(b"atr")]


def main():
    kobu = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        os.makedirs(os.path.join(work, "cfg", "kobu"))
        with open(os.path.join(work, "cfg", "kobu", "kobu.ini"), "wb") as f:
            f.write(SETTINGS)
        model = os.path.join(work, "room.fig")
        with open(model, "wb") as f:
            f.write(CABINET)
        first = saved_once(kobu, work, model, type_price)
        rows = attribute_lines(first)
        if len(rows) != 1 or b"\tprice\t" not in rows[0] or b"12,500" not in rows[0]:
            sys.exit(f"the attribute rows of the first save: {rows}")
        second = saved_once(kobu, work, model, lambda *_: None)
        if attribute_lines(second) != rows:
            sys.exit(f"the attribute rows of the second save: {attribute_lines(second)}, first {rows}")


main()
