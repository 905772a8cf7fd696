#!/usr/bin/env python3
"""The program as built keeps typed and pasted attribute values whole:
started on an X display with a cabinet and its attribute window open, kobu
takes a click on the cabinet and, in the attribute window, a row "price"
typed as 12,500, a row "note" whose value of 3,000 letters another program
(clipboard_peer) offers and Ctrl+V pastes, a row "pad" typed as "  pad  ",
and Ctrl+S; started again on the saved model, it saves it again with
Ctrl+S. Both saves hold the three rows, each value as entered, and the
same bytes.

usage (under xvfb-run): program_attribute_text.py <kobu> <clipboard_peer>
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import Display, XK_CONTROL_L, XK_S, XK_V, end_peer, end_program, read_line, wait_for  # noqa: E402
from program_run import program_env  # noqa: E402

OLD = 1_000_000_000  # a file time no write of this run gives
CABINET = b"trunk,name=cabinet\r\nbox,-400,-250,-900,,,,,,0,,,,800,500,1800,,,,,,1,200,30,30\r\n"
XK_DOWN = 0xFF54
XK_RIGHT = 0xFF53
XK_RETURN = 0xFF0D
NOTE = b"N" * 3000
# The main frame on the left, the attribute window beside it.
SETTINGS = (b"[mainframe-window]\nmado_show=1\nwin_rect=0,0,600,700\n"
            b"[attribute-window]\nmado_show=1\nwin_rect=620,0,1000,700\n")


def type_text(x, text):
    for c in text:
        x.type_keys(ord(c))


def picture(x, window):
    left, top, width, height = x.geometry(window)
    return x.grab(left, top, width, height).rows


def saved_once(kobu, work, model, edit):
    """kobu started on the model: once the cabinet is drawn, edit(x, frame,
    attribute window), Ctrl+S; the model as saved."""
    env = program_env(work)
    os.utime(model, (OLD, OLD))
    program = subprocess.Popen([kobu, model], env=env)
    try:
        wait_for("the program up", lambda: os.path.exists(os.path.join(work, "run", "kobu", "remote")))
        x = Display()
        windows = wait_for("two windows shown", lambda: (lambda w: w if len(w) >= 2 else None)(x.shown()))
        frame, attributes = windows[0], windows[1]
        left, top, width, height = x.geometry(frame)
        # The view's background is black; the cabinet stands in its middle.
        wait_for("the cabinet drawn",
                 lambda: x.grab(left + width // 2, top + height // 2, 1, 1).pixel(0, 0) != (0, 0, 0))
        edit(x, frame, attributes)
        # kobu takes keys in the order they come to its windows; Ctrl+S
        # follows the edit once the frame has the keyboard.
        x.focus(frame)
        wait_for("the frame focused", lambda: x.focused() == frame)
        x.type_keys(XK_CONTROL_L, XK_S)
        wait_for("the model saved", lambda: os.stat(model).st_mtime != OLD)
        with open(model, "rb") as f:
            saved = f.read()
    finally:
        status = end_program(program)
    if status != 0:
        sys.exit(f"the program ended with {status}")
    return saved


def type_price(x, frame, attributes):
    """The cabinet picked by a double click in the middle of the view; in
    the attribute window, once it shows the cabinet's rows, its first row
    clicked, and past the last row a new one: its name, then its value."""
    left, top, width, height = x.geometry(frame)
    empty = picture(x, attributes)
    x.move_pointer(left + width // 2, top + height // 2)
    for _ in range(2):
        x.left_button(True)
        x.left_button(False)
    wait_for("the cabinet's rows shown", lambda: picture(x, attributes) != empty)
    left, top, width, height = x.geometry(attributes)
    x.move_pointer(left + 60, top + 100)
    x.left_button(True)
    x.left_button(False)
    # The click gives the window the keyboard when kobu has taken it.
    wait_for("the attribute window focused", lambda: x.focused() == attributes)
    for _ in range(12):
        x.type_keys(XK_DOWN)
    enter_row(x, "price", lambda: type_text(x, "12,500"))


def enter_row(x, name, enter_value):
    """In the new row at the cursor: its name, then its value."""
    type_text(x, name)
    x.type_keys(XK_RETURN)
    x.type_keys(XK_RIGHT)
    enter_value()
    x.type_keys(XK_RETURN)


def type_rows(peer, work):
    """price as above; below it a row note, its value pasted from the
    clipboard another program owns, and a row pad typed with blanks at both
    ends."""
    def edit(x, frame, attributes):
        type_price(x, frame, attributes)
        text = os.path.join(work, "note.txt")
        with open(text, "wb") as f:
            f.write(NOTE)
        # The offering program serves while its input is open, on the X
        # display whatever platform the suite sets for the programs it runs.
        offer = subprocess.Popen([peer, "put", "text/plain", text], env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE)

        def paste():
            x.type_keys(XK_CONTROL_L, XK_V)
            if read_line(offer) != b"fetched\n":
                sys.exit("the note was not fetched")
        try:
            if read_line(offer) != b"ready\n":
                sys.exit("the note was not offered")
            x.type_keys(XK_DOWN)
            enter_row(x, "note", paste)
        finally:
            end_peer(offer)
        x.type_keys(XK_DOWN)
        enter_row(x, "pad", lambda: type_text(x, "  pad  "))
    return edit


def attribute_lines(saved):
    return [line for line in saved.split(b"\r\n") if line.startswith(b"atr")]


def expect_rows(rows, which):
    """The one attribute line holds each row as entered."""
    wanted = [b"\tprice\t\"12,500\"\t", b"\tnote\t" + NOTE + b"\t", b'\tpad\t"  pad  "\t']
    if len(rows) != 1 or any(row not in rows[0] for row in wanted):
        shown = [row[:200] + b"..." + row[-200:] if len(row) > 400 else row for row in rows]
        sys.exit(f"the attribute rows of the {which} save: {shown}")


def main():
    kobu, peer = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        os.makedirs(os.path.join(work, "cfg", "kobu"))
        with open(os.path.join(work, "cfg", "kobu", "kobu.ini"), "wb") as f:
            f.write(SETTINGS)
        model = os.path.join(work, "room.fig")
        with open(model, "wb") as f:
            f.write(CABINET)
        first = saved_once(kobu, work, model, type_rows(peer, work))
        rows = attribute_lines(first)
        expect_rows(rows, "first")
        second = saved_once(kobu, work, model, lambda *_: None)
        expect_rows(attribute_lines(second), "second")
        if attribute_lines(second) != rows:
            sys.exit("the attribute rows of the second save differ from the first")


main()
