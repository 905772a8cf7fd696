#!/usr/bin/env python3
"""The program as built keeps a model's references to a mapped share and a
mapped drive through two saves: a model six folders down in a home folder
refers to \\\\srv\\share\\p.fig, \\\\srv\\share\\models\\r.fig and S:\\q.fig,
and the settings' [drives] section maps the share and the drive as the
README shows. The first frame holds the model's box and the three parts;
the model is opened and saved with Ctrl+S, nothing edited, twice. After
each save the first frame holds the same items, the refer lines name the
share and the drive as they did, and the second save writes the bytes of
the first. The same model opened from the share's folder takes the share
as its place: the references to the share are written relative to it.

usage (under xvfb-run): program_share_paths.py <kobu> home|share
(the model in a home folder, or in the mapped share's folder)
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import DEADLINE, Display, XK_CONTROL_L, XK_S, end_program, wait_for  # noqa: E402
from program_run import program_env  # noqa: E402

OLD = 1_000_000_000  # a file time no write of this run gives
BOX = b"box,0,0,0,,,,,,0,,,,100,100,100\r\n"
REFERENCES = {"p": b"\\\\srv\\share\\p.fig", "r": b"\\\\srv\\share\\models\\r.fig", "q": b"S:\\q.fig"}
# Where the model lies below the work folder, and what its saves write.
CASES = {"home": (("home", "me", "w", "x", "y", "z"), list(REFERENCES.values())),
         "share": (("mnt", "share", "models"), [b"..\\p.fig", b"r.fig", b"S:\\q.fig"])}


def refer(name, path):
    return b"refer" + b"," * 29 + name.encode() + b",,R;;" + path + b"\r\n"


def first_frame_items(kobu, env, model):
    """The items of the first frame the program shows of the model."""
    run = subprocess.run([kobu, model], env=dict(env, KOBU_BENCH_FIRST_FRAME="1"), capture_output=True,
                         timeout=DEADLINE)
    reports = [line.split() for line in run.stdout.decode().splitlines() if line.startswith("first-frame ")]
    if run.returncode != 0 or len(reports) != 1:
        sys.exit(f"the first frame's report: status {run.returncode}, {run.stdout!r} {run.stderr[-2000:]!r}")
    return int(reports[0][3])


def save_with_ctrl_s(kobu, env, model):
    """Opens the model, types Ctrl+S with nothing edited; the bytes saved."""
    os.utime(model, (OLD, OLD))
    program = subprocess.Popen([kobu, model], env=env)
    try:
        x = Display()
        window = wait_for("a window shown", x.largest_shown)
        wait_for("main.fig open", lambda: "main" in x.title(window))
        x.focus(window)
        x.type_keys(XK_CONTROL_L, XK_S)
        wait_for("the file saved", lambda: os.stat(model).st_mtime != OLD)
    finally:
        status = end_program(program)
    if status != 0:
        sys.exit(f"the program ended with {status}")
    with open(model, "rb") as f:
        return f.read()


def refer_paths(saved):
    return [line.split(b"R;;")[1].split(b"|")[0].strip(b'"') for line in saved.split(b"\r\n")
            if line.startswith(b"refer")]


def main(kobu, case):
    place, written = CASES[case]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = program_env(work)
        share, drive = os.path.join(work, "mnt", "share"), os.path.join(work, "mnt", "s")
        os.makedirs(os.path.join(share, "models"))
        os.makedirs(drive)
        os.makedirs(os.path.join(work, "cfg", "kobu"))
        with open(os.path.join(work, "cfg", "kobu", "kobu.ini"), "wb") as f:
            f.write(b"[drives]\r\n\\\\srv\\share=" + share.encode() + b"\r\nS=" + drive.encode() + b"\r\n")
        for part in (os.path.join(share, "p.fig"), os.path.join(share, "models", "r.fig"), os.path.join(drive, "q.fig")):
            with open(part, "wb") as f:
                f.write(b"trunk,name=part\r\n" + BOX)
        folder = os.path.join(work, *place)
        os.makedirs(folder, exist_ok=True)
        model = os.path.join(folder, "main.fig")
        with open(model, "wb") as f:
            f.write(b"trunk,name=base\r\n" + BOX + b"".join(refer(n, p) for n, p in REFERENCES.items()))

        items = first_frame_items(kobu, env, model)
        if items != 4:
            sys.exit(f"the first frame holds {items} items before a save, not the box and three parts")
        saves = []
        for turn in (1, 2):
            saves.append(save_with_ctrl_s(kobu, env, model))
            items = first_frame_items(kobu, env, model)
            if items != 4:
                sys.exit(f"the first frame holds {items} items after save {turn}:\n{saves[-1].decode(errors='replace')}")
            if refer_paths(saves[-1]) != written:
                sys.exit(f"the refer lines of save {turn} name {refer_paths(saves[-1])}")
        if saves[0] != saves[1]:
            sys.exit("the second save wrote other bytes than the first")
        print(f"first frame: 4 items before and after two saves; refer lines {refer_paths(saves[1])}")


main(sys.argv[1], sys.argv[2])
