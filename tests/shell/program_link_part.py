#!/usr/bin/env python3
"""The program as built writes no part through a link put in its place:
started on an X display with m/main.fig, which reads parts/p.fig (trunk
QpartAZ), kobu takes a client's rows editing the model and the part; then
another program puts a link to another existing file, other/t.fig (trunk
QtargetZ), in the part's place, and the user types Ctrl+S. A box
「上書きの確認」 asks before the link is replaced, and the program's console
line of it names the link and other/t.fig (the display gives a box's title,
not its text). Its Yes leaves other/t.fig's bytes and time as they were and
writes the part at parts/p.fig as a plain file in place of the link.

usage (under xvfb-run): program_link_part.py <kobu>
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import XK_CONTROL_L, XK_S, wait_for  # noqa: E402
from program_run import BOX, answer_box, edited_model, model_and_part, program_env, read  # noqa: E402

XK_Y = 0x79  # the Yes button's key
TARGET = b"trunk,name=QtargetZ\r\n" + BOX
OLD = 1_000_000_000  # a file time no write of this run gives


def main():
    kobu = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = program_env(work)
        model, part = model_and_part(work)
        target = os.path.join(work, "other", "t.fig")
        os.makedirs(os.path.dirname(target))
        with open(target, "wb") as f:
            f.write(TARGET)
        os.utime(target, (OLD, OLD))
        console = os.path.join(work, "console")
        with open(console, "wb") as err, edited_model(kobu, env, model, stderr=err) as (program, x, frame):
            # Another program puts a link to other/t.fig in the part's place.
            os.remove(part)
            os.symlink("../other/t.fig", part)

            x.focus(frame)
            x.type_keys(XK_CONTROL_L, XK_S)
            answer_box(x, frame, "at Ctrl+S", "上書きの確認", XK_Y)
            said = [line for line in read(console).decode(errors="replace").splitlines() if "is a link to" in line]
            print(f"console: {said}")
            if len(said) != 1 or "p.fig" not in said[0] or not said[0].split(" is a link to ")[1].startswith(
                    os.path.realpath(target) + " "):
                sys.exit("the console does not name the link and other/t.fig once")
            wait_for("the part written", lambda: not os.path.islink(part) and b"qedit" in read(part))
            if b"QpartAZ" not in read(part) or not os.path.isfile(part):
                sys.exit(f"parts/p.fig after Yes: {read(part)!r}")
            if read(target) != TARGET or os.stat(target).st_mtime != OLD:
                sys.exit(f"other/t.fig after Yes: {read(target)!r}, time {os.stat(target).st_mtime}")
            wait_for("the model's file saved", lambda: b"qedit" in read(model))
            print("parts/p.fig a plain file with the part's text; other/t.fig as it was")
            if program.poll() is not None:
                sys.exit("the program ended")


main()
