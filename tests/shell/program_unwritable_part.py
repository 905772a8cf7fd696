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
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import Display, XK_CONTROL_L, XK_RETURN, XK_S, wait_for  # noqa: E402
from remote_client import client_request  # noqa: E402
from program_run import box_over, program_env, read  # noqa: E402

BOX = b"box,-150,-150,-150,,,,,,0,,,,300,300,300\r\n"
MAIN = b"trunk,name=floor\r\n" + BOX + b"refer" + b"," * 29 + b"Part,,R;;..\\parts\\p.fig\r\n"
PART = b"trunk,name=QpartAZ\r\n" + BOX


def save_refused(kobu, work, change, check):
    """One run: the model read, edited, the part changed by `change`, Ctrl+S
    answered by the box's Enter; `check` then tells what is wrong, if
    anything."""
    for folder in ("m", "parts", "victim"):
        os.makedirs(os.path.join(work, folder), exist_ok=True)
    model = os.path.join(work, "m", "main.fig")
    part = os.path.join(work, "parts", "p.fig")
    with open(model, "wb") as f:
        f.write(MAIN)
    with open(part, "wb") as f:
        f.write(PART)
    env = program_env(work)
    program = subprocess.Popen([kobu, model], env=env)
    try:
        remote = os.path.join(work, "run", "kobu", "remote")
        wait_for("the program up", lambda: os.path.exists(remote))
        x = Display()
        frame = wait_for("a window shown", x.largest_shown)
        wait_for("the model open", lambda: "main.fig" in x.title(frame))
        for n in range(1, 5):
            if client_request(remote, 1, b"Atr,%d,|qedit,E%d,,\r\n" % (n, n)) != (-1, -1):
                sys.exit(f"the client's row {n} was not taken")
        change(part)

        x.focus(frame)
        x.type_keys(XK_CONTROL_L, XK_S)
        box = wait_for("a box at Ctrl+S", lambda: box_over(x, frame))
        title = x.title(box)
        print(f"box at Ctrl+S: {title!r}")
        if title != "書き出し失敗":
            sys.exit(f"the box at Ctrl+S is {title!r}")
        x.focus(box)
        x.type_keys(XK_RETURN)
        wait_for("the box closed", lambda: box_over(x, frame) is None)
        wait_for("the model's file saved", lambda: b"qedit" in read(model))
        wrong = check(part)
        if wrong:
            sys.exit(wrong)
        if program.poll() is not None:
            sys.exit("the program ended")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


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
