#!/usr/bin/env python3
"""The program as built, run under a file-size limit below its model's
size, stays running when a save passes the limit: Ctrl+S shows
「書き出し失敗」, the model keeps its bytes and nothing is left beside it,
and the edit stays; once the limit is lifted the next Ctrl+S saves.

usage (under xvfb-run): program_size_limit.py <kobu>
"""
import os
import resource
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import Display, XK_CONTROL_L, XK_RETURN, XK_S, end_program, wait_for  # noqa: E402
from remote_client import client_request  # noqa: E402
from program_run import program_env, read  # noqa: E402

LIMIT = 64 * 1024


def main():
    kobu = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = program_env(work, XDG_STATE_HOME=os.path.join(work, "state"))
        os.makedirs(os.path.join(work, "m"))
        model = os.path.join(work, "m", "main.fig")
        text = b"trunk,name=floor\r\n" + b"".join(
            b"memo,filler line %d of a model larger than the limit\r\n" % n for n in range(4000)) + \
            b"box,name=b,,,,,,,,0,,,,300,300,300\r\n"
        if len(text) <= 2 * LIMIT:
            sys.exit("the model is not larger than the limit")
        with open(model, "wb") as f:
            f.write(text)

        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, resource.RLIM_INFINITY))

        program = subprocess.Popen([kobu, model], env=env, preexec_fn=limited)
        try:
            remote = os.path.join(work, "run", "kobu", "remote")
            wait_for("the program up", lambda: os.path.exists(remote) or program.poll() is not None)
            x = Display()
            frame = wait_for("the model open", lambda: next(
                (w for w in x.shown() if "main.fig" in x.title(w)), None), seen=x.described)
            if client_request(remote, 1, b"Atr,1,|qedit,E1,,\r\n") != (-1, -1):
                sys.exit("the client's row was not taken")
            x.focus(frame)
            x.type_keys(XK_CONTROL_L, XK_S)
            box = wait_for("a box at Ctrl+S", lambda: program.poll() is not None or next(
                (w for w in x.shown() if w != frame), None), seen=x.described)
            if program.poll() is not None:
                sys.exit(f"the save past the limit ended the program ({program.returncode})")
            title = x.title(box)
            print(f"box at Ctrl+S: {title!r}")
            if title != "書き出し失敗":
                sys.exit(f"the box at Ctrl+S is {title!r}")
            x.focus(box)
            x.type_keys(XK_RETURN)
            wait_for("the box closed", lambda: box not in x.shown())
            if read(model) != text:
                sys.exit("the model lost its text")
            if os.listdir(os.path.dirname(model)) != ["main.fig"]:
                sys.exit(f"left beside the model: {os.listdir(os.path.dirname(model))}")
            print("under the limit: the program runs, the model as it was")

            subprocess.run(["prlimit", f"--pid={program.pid}", "--fsize=unlimited"], check=True)
            x.focus(frame)
            x.type_keys(XK_CONTROL_L, XK_S)
            wait_for("the model saved", lambda: b"qedit" in read(model), seen=x.described)
            print("the limit lifted: the edit saved")
        finally:
            end_program(program)


main()
