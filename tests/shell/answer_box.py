#!/usr/bin/env python3
"""Waits until a box is shown on the X display beside the program's main
window, then answers it with Return, as a user answers a box.

usage: answer_box.py <seconds at most>
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import Display, XK_RETURN, wait_for  # noqa: E402

x = Display()
# The box is the smaller window.
box = wait_for("a box shown", lambda: len(x.shown()) >= 2 and x.shown()[-1], float(sys.argv[1]))
x.focus(box)
x.type_keys(XK_RETURN)
