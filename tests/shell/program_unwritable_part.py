#!/usr/bin/env python3
"""The program as built writes no part through a link to nothing and over no
file it may not write: started on an X display with m/main.fig, which reads
parts/p.fig (trunk QpartAZ), kobu takes a client's rows editing the model
and the part; then, in one run, another program puts a link to a file that
does not exist yet (../victim/new.txt) in the part's place, in another the
part's mode becomes 0444. The user types Ctrl+S: a box 「書き出し失敗」 names
the part; after its Enter nothing was created where the link points (the
link stays), or the part keeps its bytes and mode; the model's file is
saved, and the program runs on.

usage (under xvfb-run): program_unwritable_part.py <kobu>
"""
import os
import stat
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import XK_CONTROL_L, XK_RETURN, XK_S, wait_for  # noqa: E402
from program_run import PART, answer_box, edited_model, model_and_part, program_env, read  # noqa: E402


def save_refused(kobu, work, change, check):
    """One run: the model read, edited, the part changed by `change`, Ctrl+S
    answered by the box's Enter; `check` then tells what is wrong, if
    anything."""
    os.makedirs(os.path.join(work, "victim"))
    model, part = model_and_part(work)
    with edited_model(kobu, program_env(work), model) as (program, x, frame):
        change(part)
        x.focus(frame)
        x.type_keys(XK_CONTROL_L, XK_S)
        answer_box(x, frame, "at Ctrl+S", "書き出し失敗", XK_RETURN)
        wait_for("the model's file saved", lambda: b"qedit" in read(model))
        wrong = check(part)
        if wrong:
            sys.exit(wrong)
        if program.poll() is not None:
            sys.exit("the program ended")


def main():
    kobu = sys.argv[1]
    victim = None

    def dangling(part):
        os.remove(part)
        os.symlink("../victim/new.txt", part)

    def nothing_created(part):
        if os.path.lexists(victim) or not os.path.islink(part):
            return f"after Ctrl+S: victim/new.txt {os.path.lexists(victim)}, link kept {os.path.islink(part)}"
        print("nothing created where the link points; the link kept")
        return None

    def read_only(part):
        os.chmod(part, 0o444)

    def bytes_kept(part):
        mode = stat.S_IMODE(os.stat(part).st_mode)
        if read(part) != PART or mode != 0o444:
            return f"parts/p.fig after Ctrl+S: {read(part)!r}, mode {mode:o}"
        print("parts/p.fig kept its bytes and mode 0444")
        return None

    for change, check in ((dangling, nothing_created), (read_only, bytes_kept)):
        with tempfile.TemporaryDirectory() as work:
            os.mkdir(os.path.join(work, "run"), 0o700)
            victim = os.path.join(work, "victim", "new.txt")
            save_refused(kobu, work, change, check)


main()
