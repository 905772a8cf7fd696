#!/usr/bin/env python3
"""The program as built, killed while its save writes over a part of two
names, leaves no name reading a mixed text: m/main.fig reads parts/p.fig
(over 40 MB, several trunks), which other/h.fig names too. kobu takes a
client's row on every trunk of the part and the user types Ctrl+S; once
the part's first bytes have turned new, the program is killed (SIGKILL) at
a random moment of its write. Started again, it finishes the write, says
so in a box (answered with Return) where the part's bytes had been
touched, and then both names hold one text, the whole old or the whole
new one, and the part reads. The new text is first learnt from a save
that runs to its end.

usage (under xvfb-run): program_cut_save.py <kobu> [rounds]
"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import DEADLINE, Display, XK_CONTROL_L, XK_RETURN, XK_S, end_program, wait_for  # noqa: E402
from remote_client import client_request  # noqa: E402
from program_run import program_env, read  # noqa: E402

TRUNKS = 8
PART_BYTES = 41 << 20
# The kills fall within the time the save to its end took from its first
# bytes to its last ones, and a little after.
KILL_SPREAD = 1.25
REPAIR_CAPTION = "書き出しの復旧"


def part_text():
    """Trunks QpNZ, each with its box after filler lines of no known kind
    (kept as the box's leading lines)."""
    lines = []
    size = 0
    per_trunk = PART_BYTES // TRUNKS
    for n in range(1, TRUNKS + 1):
        lines.append(b"trunk,name=Qp%dZ\r\n" % n)
        filled = 0
        k = 0
        while filled < per_trunk:
            line = b"memo,trunk %d filler line %d of the part's text\r\n" % (n, k)
            lines.append(line)
            filled += len(line)
            k += 1
        size += filled
        lines.append(b"box,name=b,,,,,,,,0,,,,300,300,300\r\n")
    return b"".join(lines)


def head(path, size=4096, at=0):
    with open(path, "rb") as f:
        f.seek(at)
        return f.read(size)


def turned_new(path, old, at):
    """Polls until the file's bytes at the offset are no longer the old
    text's; the time it took."""
    start = time.monotonic()
    while head(path, at=at) == old[at:at + 4096]:
        if time.monotonic() - start > DEADLINE:
            sys.exit(f"the part's bytes at {at} never turned new")
    return time.monotonic()


def put_in_place(path, text):
    """The text over the file's own bytes: both names keep naming it."""
    with open(path, "r+b") as f:
        f.write(text)
        f.truncate()


class Work:
    def __init__(self, kobu, root):
        self.kobu = kobu
        self.root = root
        os.mkdir(os.path.join(root, "run"), 0o700)
        self.env = program_env(root, XDG_STATE_HOME=os.path.join(root, "state"))
        for folder in ("m", "parts", "other"):
            os.makedirs(os.path.join(root, folder))
        self.model = os.path.join(root, "m", "main.fig")
        self.part = os.path.join(root, "parts", "p.fig")
        self.other = os.path.join(root, "other", "h.fig")
        self.remote = os.path.join(root, "run", "kobu", "remote")
        self.records = os.path.join(root, "state", "kobu", "cut-writes")
        with open(self.model, "wb") as f:
            f.write(b"trunk,name=floor\r\nrefer" + b"," * 29 + b"Part,,R;;..\\parts\\p.fig\r\n")
        self.old = part_text()
        with open(self.part, "wb") as f:
            f.write(self.old)
        os.link(self.part, self.other)
        self.x = Display()

    def records_left(self):
        return os.listdir(self.records) if os.path.isdir(self.records) else []

    def beside_part(self):
        return sorted(name for name in os.listdir(os.path.dirname(self.part)) if name != "p.fig")

    def start(self, boxed=False):
        """The program on the model; a repair box, when one is to come,
        answered with Return."""
        if os.path.exists(self.remote):
            os.unlink(self.remote)
        program = subprocess.Popen([self.kobu, self.model], env=self.env)
        if boxed:
            box = wait_for("the repair box", lambda: next(
                (w for w in self.x.shown() if self.x.title(w) == REPAIR_CAPTION), None), seen=self.x.described)
            self.x.focus(box)
            self.x.type_keys(XK_RETURN)
            wait_for("the repair box closed", lambda: box not in self.x.shown(), seen=self.x.described)
        wait_for("the program up", lambda: os.path.exists(self.remote))
        frame = wait_for("the model open", lambda: next(
            (w for w in self.x.shown() if "main.fig" in self.x.title(w)), None), seen=self.x.described)
        if any(self.x.title(w) == REPAIR_CAPTION for w in self.x.shown()):
            sys.exit("a repair box came where none was due")
        return program, frame

    def edit_and_save(self, frame):
        # Trunk 1 is the floor, 2 the reference, 3.. the part's trunks.
        for n in range(3, 3 + TRUNKS):
            if client_request(self.remote, 1, b"Atr,%d,|qedit,E%d,,\r\n" % (n, n)) != (-1, -1):
                sys.exit(f"the client's row on trunk {n} was not taken")
        self.x.focus(frame)
        self.x.type_keys(XK_CONTROL_L, XK_S)


def main():
    kobu = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    with tempfile.TemporaryDirectory() as root:
        work = Work(kobu, root)

        # A save that runs to its end gives the new text.
        program, frame = work.start()
        try:
            work.edit_and_save(frame)
            first = turned_new(work.part, work.old, 0)
            last = turned_new(work.part, work.old, len(work.old) - 4096)
            wait_for("the save ended", lambda: not work.records_left() and not work.beside_part())
            new = read(work.part)
        finally:
            end_program(program)
        if read(work.other) != new or new.count(b"qedit") != TRUNKS:
            sys.exit("the save to its end did not write the part whole under both names")
        spread = (last - first) * KILL_SPREAD
        print(f"part: {len(work.old)} bytes old, {len(new)} new, written over in {last - first:.3f} s")

        seen = {"old": 0, "new": 0}
        boxes = 0
        for n in range(1, rounds + 1):
            put_in_place(work.part, work.old)
            program, frame = work.start()
            try:
                work.edit_and_save(frame)
                turned_new(work.part, work.old, 0)
                time.sleep(random.uniform(0, spread))
                program.send_signal(signal.SIGKILL)
                program.wait()
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
            cut = read(work.part)
            mixed = cut not in (work.old, new)
            boxed = bool(work.records_left())
            program, frame = work.start(boxed)
            try:
                part, other = read(work.part), read(work.other)
                if part != other:
                    sys.exit(f"round {n}: the two names differ")
                if part not in (work.old, new):
                    sys.exit(f"round {n}: the part holds neither whole text")
                text = "old" if part == work.old else "new"
                seen[text] += 1
                boxes += boxed
                print(f"round {n}: killed with {'a mixed' if mixed else 'a whole'} text, "
                      f"reopened {text}{', box answered' if boxed else ''}")
                if work.records_left():
                    sys.exit(f"round {n}: a record left after the reopen")
                if program.poll() is not None:
                    sys.exit(f"round {n}: the program ended")
            finally:
                end_program(program)
        print(f"{rounds} kills: {seen['new']} new, {seen['old']} old, {boxes} boxes")


main()
