#!/usr/bin/env python3
"""The program as built copies to the desktop's clipboard: started on an X
display with a model, kobu takes Ctrl+C in its main window, and another
program (clipboard_peer) reads the picture as PNG at the size of the view.

usage (under xvfb-run): program_clipboard.py <kobu> <clipboard_peer> <model.fig>
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import Display, XK_C, XK_CONTROL_L, wait_for  # noqa: E402


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def main():
    kobu, peer, model = sys.argv[1:4]

    def offered_types():
        return subprocess.run([peer, "types"], capture_output=True, timeout=30).stdout.decode().split()

    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "cfg"),
                   XDG_RUNTIME_DIR=os.path.join(work, "run"), HOME=work, TMPDIR=work)
        os.environ.update(env)
        if offered_types():
            sys.exit("the clipboard is owned before the program starts")
        program = subprocess.Popen([kobu, model], env=env)
        try:
            # The remote-control socket opens once the model is shown and
            # the program takes events.
            wait_for("the program up", lambda: os.path.exists(os.path.join(work, "run", "kobu", "remote")), 60)
            x = Display()
            window = wait_for("a window shown", x.largest_shown, 30)
            x.focus(window)
            x.type_keys(XK_CONTROL_L, XK_C)
            wait_for("the picture offered to other programs", lambda: "image/png" in offered_types(), 20)
            png = subprocess.run([peer, "get", "image/png"], capture_output=True, timeout=30).stdout
            size = png_size(png)
            if size is None or size[0] < 100 or size[1] < 100:
                sys.exit(f"the picture read is no view-sized PNG: {size}")
        finally:
            program.terminate()
            try:
                status = program.wait(30)
            except subprocess.TimeoutExpired:
                program.kill()
                sys.exit("the program did not end when asked")
        if status != 0:
            sys.exit(f"the program ended with {status}")


main()
