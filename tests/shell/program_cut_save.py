#!/usr/bin/env python3
"""The program as built, killed while its save writes over a part of two
names, leaves no name reading a mixed text: m/main.fig reads parts/p.fig
(16 MiB, several trunks), which other/h.fig names too. kobu takes a
client's row on every trunk of the part and the user types Ctrl+S; once
the part's first changed bytes have turned new, the program is killed
(SIGKILL) at a random moment of its write. Started again, it finishes the
write, says so in a box (answered with Return) where the part's bytes had
been touched, and then both names hold one text, the whole old or the
whole new one, and the part reads.

The texts are first learnt from saves that run to their end, in one
program: the rows set to E1, E2, ... over the part as written here, then
to F1, F2, ..., then to E1, ... again, which must give the first text
again; the first save gives the write's span, within which the kills fall.
The kills then run in lanes side by side, each on an X display of its own
with a work folder of its own: a lane's program, started on the part,
sets the rows to the letter the part does not hold and saves, and is
killed; the program started again to finish the write is the one that
saves and is killed next. A start of the sanitized program costs far
more than its save, so lanes, not a smaller count of kills, keep the run
short.

With --moved, the folder holding the models and both names of the part
is renamed between each kill and the reopen, as a user moving the work
elsewhere would, and the reopen goes through m/other.fig, which reads
the part by its other name; the part is 40 MiB; each lane kills until
one kill has left a mixed text, each kill that came after the write
halving the span of the next, and five such kills are asked for in all.

After each reopen both names hold one whole text, the new one where the
kill left a mixed text (a box said so); no record and no copy of the
texts is left in the records folder, nor anything beside the names, and
of the files being written there only the killed program's are left.

usage (under xvfb-run): program_cut_save.py <kobu> [rounds | --moved]
"""
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from x_display import DEADLINE, Display, XK_CONTROL_L, XK_RETURN, XK_S, end_program, wait_for  # noqa: E402
from remote_client import client_request  # noqa: E402
from program_run import program_env, read  # noqa: E402

TRUNKS = 8
PART_BYTES = 16 << 20
LANES = 6
MOVED_PART_BYTES = 40 << 20
MOVED_LANES = 5
# Kills a lane of the moved series may take to leave one mixed text.
MOVED_ROUNDS = 12
# The kills fall within the time the save to its end took from its first
# bytes to its last ones, and a little after.
KILL_SPREAD = 1.25
REPAIR_CAPTION = "書き出しの復旧"
# Files a writer fills in the records folder before linking them to their
# names: "kobu-save-PLACE-PID-N".
WRITER_MARK = "kobu-save-"
XVFB_RUN = os.path.join(HERE, "..", "support", "xvfb_run.sh")


def part_text(size):
    """Trunks QpNZ, each with its box after filler lines of no known kind
    (kept as the box's leading lines). The lines are long: a read's and a
    save's cost go by the line, the write's span by the byte."""
    lines = []
    per_trunk = size // TRUNKS
    for n in range(1, TRUNKS + 1):
        lines.append(b"trunk,name=Qp%dZ\r\n" % n)
        filled = 0
        k = 0
        while filled < per_trunk:
            line = b"memo,trunk %d filler line %d " % (n, k) + b"of the part's text " * 200 + b"\r\n"
            lines.append(line)
            filled += len(line)
            k += 1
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


def first_difference(a, b):
    return next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))


def model_text(part):
    """A model that reads the part at `part` (its path from the model's
    folder)."""
    return b"trunk,name=floor\r\nrefer" + b"," * 29 + b"Part,,R;;" + part + b"\r\n"


class Work:
    """A work folder: the program's settings, socket and state (the records
    folder), and in `files` (a folder of its own by default) the part under
    two names holding `text` and a model reading each name, on the display
    of $DISPLAY."""

    def __init__(self, kobu, root, text, files=None):
        self.kobu = kobu
        self.root = root
        # Options for Qt given to every program started.
        self.qt_options = []
        os.makedirs(os.path.join(root, "run"), 0o700)
        self.env = program_env(root, XDG_STATE_HOME=os.path.join(root, "state"))
        self.moves = 0
        self.files = files or os.path.join(root, "w0")
        for folder in ("m", "parts", "other"):
            os.makedirs(os.path.join(self.files, folder))
        self.name_files()
        self.remote = os.path.join(root, "run", "kobu", "remote")
        self.records = os.path.join(root, "state", "kobu", "cut-writes")
        for model, part in ((self.model, b"..\\parts\\p.fig"), (self.other_model, b"..\\other\\h.fig")):
            with open(model, "wb") as f:
                f.write(model_text(part))
        with open(self.part, "wb") as f:
            f.write(text)
        os.link(self.part, self.other)
        self.x = Display()

    def name_files(self):
        self.model = os.path.join(self.files, "m", "main.fig")
        self.other_model = os.path.join(self.files, "m", "other.fig")
        self.part = os.path.join(self.files, "parts", "p.fig")
        self.other = os.path.join(self.files, "other", "h.fig")

    def use_files(self, files):
        """The models and the part's names in another folder."""
        self.files = files
        self.name_files()

    def move_files(self):
        """Renames the folder above the models and the part's names."""
        self.moves += 1
        moved = os.path.join(self.root, f"w{self.moves}")
        os.rename(self.files, moved)
        self.use_files(moved)

    def records_folder(self):
        return sorted(os.listdir(self.records)) if os.path.isdir(self.records) else []

    def records_left(self):
        """The records of writes cut short."""
        return [name for name in self.records_folder() if "." not in name and not name.startswith(WRITER_MARK)]

    def copies_left(self):
        """The texts kept for the records, whole."""
        return [name for name in self.records_folder() if name.endswith((".old", ".new"))]

    def writers_left(self):
        """The processes whose files being written are in the folder."""
        return {int(name.rsplit("-", 2)[1]) for name in self.records_folder() if name.startswith(WRITER_MARK)}

    def beside_part(self):
        """What lies beside either name of the part."""
        return sorted(name for part in (self.part, self.other) for name in os.listdir(os.path.dirname(part))
                      if name != os.path.basename(part))

    def answer_repair_box(self, box):
        self.x.focus(box)
        self.x.type_keys(XK_RETURN)

    def start(self, model=None, boxed=False):
        """The program on the model (main.fig by default); a repair box,
        when one is to come, answered."""
        model = model or self.model
        if os.path.exists(self.remote):
            os.unlink(self.remote)
        program = subprocess.Popen([self.kobu, *self.qt_options, model], env=self.env)
        # A start that fails ends the program: the disk it holds may have to
        # be unmounted.
        try:
            if boxed:
                box = wait_for("the repair box", lambda: next(
                    (w for w in self.x.shown() if self.x.title(w) == REPAIR_CAPTION), None), seen=self.x.described)
                self.answer_repair_box(box)
                wait_for("the repair box closed", lambda: box not in self.x.shown(), seen=self.x.described)
            wait_for("the program up", lambda: os.path.exists(self.remote))
            frame = wait_for("the model open", lambda: next(
                (w for w in self.x.shown() if os.path.basename(model) in self.x.title(w)), None),
                seen=self.x.described)
            if any(self.x.title(w) == REPAIR_CAPTION for w in self.x.shown()):
                sys.exit("a repair box came where none was due")
        except BaseException:
            program.kill()
            program.wait()
            raise
        return program, frame

    def edit_and_save(self, frame, letter):
        # Trunk 1 is the floor, 2 the reference, 3.. the part's trunks.
        for n in range(3, 3 + TRUNKS):
            if client_request(self.remote, 1, b"Atr,%d,|qedit,%s%d,,\r\n" % (n, letter, n)) != (-1, -1):
                sys.exit(f"the client's row on trunk {n} was not taken")
        self.x.focus(frame)
        self.x.type_keys(XK_CONTROL_L, XK_S)

    def saved_over(self, before):
        """Waits for a save to its end that changes the part; its text."""
        wait_for("the part changed", lambda: read(self.part) != before)
        wait_for("the save ended", lambda: not self.records_folder() and not self.beside_part())
        text = read(self.part)
        if read(self.other) != text or text.count(b"qedit") != TRUNKS:
            sys.exit("a save to its end did not write the part whole under both names")
        return text

    def cut_save(self, program, frame, e_text, f_text, spread):
        """The rows set to the letter the part does not hold and saved, the
        program killed at a random moment of the write over the part once
        its first changed bytes have turned new: the part's text before,
        the one saved and the one the kill left."""
        old = read(self.part)
        letter, new = (b"F", f_text) if old == e_text else (b"E", e_text)
        self.edit_and_save(frame, letter)
        turned_new(self.part, old, first_difference(old, new) // 4096 * 4096)
        # A wait on the clock, not a sleep: a sleeper woken late on a busy
        # host would kill after the write.
        kill_at = time.monotonic() + random.uniform(0, spread)
        while time.monotonic() < kill_at:
            pass
        program.send_signal(signal.SIGKILL)
        program.wait()
        # The save removed what earlier killed writers left.
        if self.writers_left() - {program.pid}:
            sys.exit(f"files of earlier killed writers are left: {self.records_folder()}")
        return old, new, read(self.part)

    def finished(self, what, old, new, mixed):
        """Checks the part after a reopen: both names one whole text, the
        new one where the kill left a mixed text, and nothing of the write
        left; which text ("old" or "new")."""
        part, other = read(self.part), read(self.other)
        if part != other:
            sys.exit(f"{what}: the two names differ")
        if part not in (old, new):
            sys.exit(f"{what}: the part holds neither whole text")
        if mixed and part != new:
            sys.exit(f"{what}: the write that left a mixed text was not finished")
        if self.records_left() or self.copies_left():
            sys.exit(f"{what}: left in the records folder after the reopen: {self.records_folder()}")
        if self.beside_part():
            sys.exit(f"{what}: left beside the part: {self.beside_part()}")
        return "old" if part == old else "new"


def learn_texts(work):
    """The texts of the rows set to E and to F, and the span of the kills,
    from saves that run to their end."""
    old = read(work.part)
    program, frame = work.start()
    try:
        work.edit_and_save(frame, b"E")
        first = turned_new(work.part, old, 0)
        last = turned_new(work.part, old, len(old) - 4096)
        e_text = work.saved_over(old)
        work.edit_and_save(frame, b"F")
        f_text = work.saved_over(e_text)
        work.edit_and_save(frame, b"E")
        if work.saved_over(f_text) != e_text:
            sys.exit("the rows set to E again did not give the text they gave first")
    finally:
        end_program(program)
    print(f"part: {len(old)} bytes old, {len(e_text)} and {len(f_text)} saved, "
          f"written over in {last - first:.4f} s")
    return e_text, f_text, (last - first) * KILL_SPREAD


def lane(kobu, root, rounds, spread, texts, moved):
    """Kills in a row on this display, in the moved series until one has
    left a mixed text; the outcome as a JSON line."""
    e_text, f_text = read(texts + ".E"), read(texts + ".F")
    name = os.path.basename(root)
    work = Work(kobu, root, e_text)
    seen = {"old": 0, "new": 0, "boxes": 0, "mixed": 0}
    program, frame = work.start()
    try:
        for n in range(1, rounds + 1):
            old, new, cut = work.cut_save(program, frame, e_text, f_text, spread)
            mixed = cut not in (old, new)
            boxed = bool(work.records_left())
            if mixed and not boxed:
                sys.exit(f"{name} round {n}: a mixed text with no record")
            if moved:
                work.move_files()
            # Saved through p.fig, the moved part is opened through h.fig.
            program, frame = work.start(work.other_model if moved else work.model, boxed)
            text = work.finished(f"{name} round {n}", old, new, mixed)
            seen[text] += 1
            seen["boxes"] += boxed
            seen["mixed"] += mixed
            print(f"{name} round {n}: killed with {'a mixed' if mixed else 'a whole'} text, "
                  f"reopened {text}{', box answered' if boxed else ''}", flush=True)
            if program.poll() is not None:
                sys.exit(f"{name} round {n}: the program ended")
            if moved and mixed:
                break
            if moved:
                # The write ran faster than when it was learnt: the next
                # kill comes sooner. The next save goes through p.fig again.
                spread /= 2
                end_program(program)
                program, frame = work.start()
    finally:
        if program.poll() is None:
            end_program(program)
    print("outcome " + json.dumps(seen), flush=True)


def main():
    kobu = sys.argv[1]
    moved = len(sys.argv) > 2 and sys.argv[2] == "--moved"
    rounds = MOVED_ROUNDS * MOVED_LANES if moved else int(sys.argv[2]) if len(sys.argv) > 2 else 30
    lane_count = MOVED_LANES if moved else LANES
    with tempfile.TemporaryDirectory() as root:
        e_text, f_text, spread = learn_texts(
            Work(kobu, os.path.join(root, "learnt"), part_text(MOVED_PART_BYTES if moved else PART_BYTES)))
        texts = os.path.join(root, "text")
        for letter, text in (("E", e_text), ("F", f_text)):
            with open(f"{texts}.{letter}", "wb") as f:
                f.write(text)
        lanes = []
        for k in range(lane_count):
            count = rounds // lane_count + (k < rounds % lane_count)
            if count:
                lanes.append(subprocess.Popen(
                    [XVFB_RUN, "-a", "-s", "-screen 0 1024x768x24", sys.executable, os.path.abspath(__file__),
                     "--lane", kobu, os.path.join(root, f"lane{k + 1}"), str(count), str(spread), texts,
                     "moved" if moved else "kept"],
                    stdout=subprocess.PIPE, text=True))
        total = {"old": 0, "new": 0, "boxes": 0, "mixed": 0}
        failed = 0
        for process in lanes:
            for line in process.stdout:
                if line.startswith("outcome "):
                    for key, value in json.loads(line[len("outcome "):]).items():
                        total[key] += value
                else:
                    print(line, end="", flush=True)
            failed += process.wait() != 0
        if failed:
            sys.exit(f"{failed} of {len(lanes)} lanes failed")
        kills = total["new"] + total["old"]
        print(f"{kills} kills: {total['new']} new, {total['old']} old, {total['boxes']} boxes, "
              f"{total['mixed']} left a mixed text")
        if moved and total["mixed"] < MOVED_LANES:
            sys.exit(f"only {total['mixed']} kills left a mixed text, {MOVED_LANES} were asked for")


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--lane":
        lane(sys.argv[2], sys.argv[3], int(sys.argv[4]), float(sys.argv[5]), sys.argv[6], sys.argv[7] == "moved")
    else:
        main()
