"""What the scripts that drive the program as built share: the program's
environment inside a work folder of the run's own, a file's bytes, and the
box the program shows beside its frame."""
import os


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
