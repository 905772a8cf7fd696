#!/usr/bin/env python3
"""The program as built on the desktop's clipboard: started on an X display
with a copy of a model, kobu takes Ctrl+C in its main window, and another
program (clipboard_peer) reads the picture as PNG at the size of the view;
then that program offers the exchange text of the 2D CAD program, whose
numbers are all finite but whose polygon's normals overflow, and kobu takes
Ctrl+V and Ctrl+S: the model saved holds the pasted part and no infinity
or NaN.

usage (under xvfb-run): program_clipboard.py <kobu> <clipboard_peer> <model.fig>
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import DEADLINE, Display, XK_C, XK_CONTROL_L, XK_S, XK_V, end_peer, end_program, read_line, wait_for  # noqa: E402
from program_run import program_env  # noqa: E402

# Every number finite; points 1e308 apart give a normal that is not.
EXCHANGE_TEXT = b"!trunk\r\n!poly,4,0,1e308,1,0,0,1,1,0,0,1,0\r\n"


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def paste_and_save(x, window, peer, work, model):
    """Another program offers the exchange text; Ctrl+V, Ctrl+S; the model
    as saved."""
    text = os.path.join(work, "exchange.txt")
    with open(text, "wb") as f:
        f.write(EXCHANGE_TEXT)
    offer = subprocess.Popen([peer, "put", "text/plain", text], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        if read_line(offer) != b"ready\n":
            sys.exit("the exchange text was not offered")
        x.focus(window)
        x.type_keys(XK_CONTROL_L, XK_V)
        # kobu reads the clipboard inside its paste: keys typed once the
        # text is fetched come to it after the paste.
        if read_line(offer) != b"fetched\n":
            sys.exit("the exchange text was not fetched")
        x.type_keys(XK_CONTROL_L, XK_S)

        def saved():
            with open(model, "rb") as f:
                data = f.read()
            return data if b"3Dsub" in data else None
        return wait_for("the pasted part saved", saved)
    finally:
        end_peer(offer)


def main():
    kobu, peer, sample = sys.argv[1:4]

    def offered_types():
        return subprocess.run([peer, "types"], capture_output=True, timeout=DEADLINE).stdout.decode().split()

    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = program_env(work)
        os.environ.update(env)
        # The program saves over the model it opened.
        model = os.path.join(work, os.path.basename(sample))
        shutil.copy(sample, model)
        if offered_types():
            sys.exit("the clipboard is owned before the program starts")
        program = subprocess.Popen([kobu, model], env=env)
        try:
            # The remote-control socket opens once the model is shown and
            # the program takes events.
            wait_for("the program up", lambda: os.path.exists(os.path.join(work, "run", "kobu", "remote")))
            x = Display()
            window = wait_for("a window shown", x.largest_shown)
            x.focus(window)
            x.type_keys(XK_CONTROL_L, XK_C)
            wait_for("the picture offered to other programs", lambda: "image/png" in offered_types())
            png = subprocess.run([peer, "get", "image/png"], capture_output=True, timeout=DEADLINE).stdout
            size = png_size(png)
            if size is None or size[0] < 100 or size[1] < 100:
                sys.exit(f"the picture read is no view-sized PNG: {size}")
            data = paste_and_save(x, window, peer, work, model)
            # The sample's text holds no such letters: only a number would.
            found = re.search(rb"nan|inf", data, re.IGNORECASE)
            if found:
                line = data[data.rfind(b"\n", 0, found.start()) + 1:data.find(b"\n", found.start())]
                sys.exit(f"a number that is not finite was saved: {line!r}")
        finally:
            status = end_program(program)
        if status != 0:
            sys.exit(f"the program ended with {status}")


main()
