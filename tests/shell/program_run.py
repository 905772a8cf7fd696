"""What the scripts that drive the program as built share: the program's
environment inside a work folder of the run's own, a file's bytes, the box
the program shows beside its frame, and a model that reads a part, opened
and edited in both through the program's client socket."""
import contextlib
import os
import subprocess
import sys

from x_display import Display, wait_for
from remote_client import client_request

BOX = b"box,-150,-150,-150,,,,,,0,,,,300,300,300\r\n"
# m/main.fig, which reads parts/p.fig.
MAIN = b"trunk,name=floor\r\n" + BOX + b"refer" + b"," * 29 + b"Part,,R;;..\\parts\\p.fig\r\n"
PART = b"trunk,name=QpartAZ\r\n" + BOX


def program_env(work, **more):
    """kobu's environment with its settings, socket and temporary files in
    `work` (and any more variables given)."""
    return dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "cfg"),
                XDG_RUNTIME_DIR=os.path.join(work, "run"), HOME=work, TMPDIR=work, **more)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def box_over(x, frame):
    """The box shown beside the frame, if any."""
    for window in x.shown():
        if window != frame:
            return window
    return None


def answer_box(x, frame, when, title, key):
    """Waits for the box shown `when`, requires its title and answers it with
    `key`; returns once it is gone."""
    box = wait_for(f"a box {when}", lambda: box_over(x, frame))
    shown = x.title(box)
    print(f"box {when}: {shown!r}")
    if shown != title:
        sys.exit(f"the box {when} is {shown!r}")
    x.focus(box)
    x.type_keys(key)
    wait_for("the box closed", lambda: box_over(x, frame) is None)


def model_and_part(work):
    """m/main.fig and parts/p.fig written in `work`: their paths."""
    model = os.path.join(work, "m", "main.fig")
    part = os.path.join(work, "parts", "p.fig")
    for path, text in ((model, MAIN), (part, PART)):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text)
    return model, part


@contextlib.contextmanager
def program_on(kobu, model, env, stderr=None):
    """The program started on the model (its console to `stderr` when
    given): the process, its client socket, the display and the program's
    frame, once the model is open. The program is killed at the end if it
    still runs."""
    program = subprocess.Popen([kobu, model], env=env, stderr=stderr)
    try:
        remote = os.path.join(env["XDG_RUNTIME_DIR"], "kobu", "remote")
        wait_for("the program up", lambda: os.path.exists(remote))
        x = Display()
        frame = wait_for("a window shown", x.largest_shown)
        name = os.path.basename(model)
        wait_for("the model open", lambda: name in x.title(frame))
        yield program, remote, x, frame
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


@contextlib.contextmanager
def edited_model(kobu, env, model, stderr=None):
    """The program started on the model, which a client's rows then edit,
    and its part: the process, the display and the program's frame."""
    with program_on(kobu, model, env, stderr) as (program, remote, x, frame):
        for n in range(1, 5):
            if client_request(remote, 1, b"Atr,%d,|qedit,E%d,,\r\n" % (n, n)) != (-1, -1):
                sys.exit(f"the client's row {n} was not taken")
        yield program, x, frame
