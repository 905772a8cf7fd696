#!/usr/bin/env python3
"""The program's Ctrl+S of one part, two program builds compared: a model
m/main.fig reads m/parts/p.fig (eight trunks, each after long filler
lines), which m/other/h.fig names too (a hard link), at 24 MB and at 95 MB
of part text, and the same part of one name at both sizes. kobu is started
on the model as a user starts it, with HOME and XDG_STATE_HOME in the run's
work folder, on the part's file system (where a save of a part of several
names keeps the copies of its texts); a client's rows set a row on every
trunk of the part, then the user types Ctrl+S. Taken around the save: the
program's CPU time (perf's task-clock, all threads; else user and system
time from /proc, in clock ticks) from just before the keys
to the moment the save is whole, and the wall time between them; the save
is whole when the part's bytes have changed and nothing is left beside it
nor in the records' folder.

Each run saves every case once with each program, the two alternated;
prints every figure, then for each case the medians and the fastest runs
and their ratios (after / before). Fails when a name of the part does not read the text
saved (both names the same bytes, every trunk's new row, the rest of the
text as it was), when anything is left beside the part or in the records'
folder, or when a box is shown.

usage (under xvfb-run):
  bench/linked_part_program.py [--runs N] [--cases NAME,...] BEFORE [AFTER]
BEFORE and AFTER are kobu programs (AFTER by default this tree's release
build); the cases are linked24, linked95, single24 and single95 (all by
default); the work folders go in $TMPDIR.
"""
import argparse
import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from x_display import DEADLINE, XK_CONTROL_L, XK_S  # noqa: E402
from remote_client import client_request  # noqa: E402
from program_run import program_env, program_on, read  # noqa: E402
from program_cut_save import TRUNKS, part_text  # noqa: E402
from program_bench import CpuClock  # noqa: E402

MB = 1_000_000
# name: (bytes of part text, whether the part has a second name)
CASES = {"linked24": (24 * MB, True), "linked95": (95 * MB, True), "single24": (24 * MB, False),
         "single95": (95 * MB, False)}
# How often the end of the save is looked for: the poll's own cost stays
# far below the save's, its delay below a hundredth of it.
POLL = 0.005
# The value of the row set on the part's trunk n.
ROW = b"Saved%d\t"


class Work:
    """A run's folder: the program's settings, socket and state, and
    m/main.fig reading m/parts/p.fig (and m/other/h.fig its second name)."""

    def __init__(self, root, text, linked):
        self.root = root
        os.mkdir(os.path.join(root, "run"), 0o700)
        self.env = program_env(root, XDG_STATE_HOME=os.path.join(root, "state"))
        self.records = os.path.join(root, "state", "kobu", "cut-writes")
        m = os.path.join(root, "m")
        self.model = os.path.join(m, "main.fig")
        self.part = os.path.join(m, "parts", "p.fig")
        self.other = os.path.join(m, "other", "h.fig") if linked else None
        os.makedirs(os.path.dirname(self.part))
        with open(self.model, "wb") as f:
            f.write(b"trunk,name=floor\r\nrefer" + b"," * 29 + b"Part,,R;;parts\\p.fig\r\n")
        with open(self.part, "wb") as f:
            f.write(text)
        if linked:
            os.makedirs(os.path.dirname(self.other))
            os.link(self.part, self.other)

    def left(self):
        """What stands beside the part's names and in the records' folder."""
        left = []
        for name in (self.part, self.other):
            if name is not None:
                folder = os.path.dirname(name)
                left += [os.path.join(folder, n) for n in os.listdir(folder) if n != os.path.basename(name)]
        if os.path.isdir(self.records):
            left += [os.path.join(self.records, n) for n in os.listdir(self.records)]
        return left


def saved_text_wrong(old, new, other):
    """Why the part's names do not read the text saved, or None: both the
    same bytes, every trunk (its line in the program's own form) with its
    new row, and every filler line kept, in its order."""
    if other is not None and other != new:
        return "the part's two names read different bytes"
    for n in range(1, TRUNKS + 1):
        if new.count(b"\tQp%dZ\t" % n) != 1 or new.count(ROW % n) != 1:
            return f"trunk Qp{n}Z or its new row is not there once"
    at = 0
    for line in old.split(b"\r\n"):
        if line.startswith(b"memo,"):
            at = new.find(b"\r\n" + line + b"\r\n", at)
            if at < 0:
                return "a filler line of the part's text is lost"
            at += len(line)
    return None


def save(kobu, case, text):
    """One save of the case by the program: (CPU seconds, wall seconds)."""
    linked = CASES[case][1]
    with tempfile.TemporaryDirectory() as root:
        work = Work(root, text, linked)
        with program_on(kobu, work.model, work.env) as (program, remote, x, frame):
            # Trunk 1 is the floor, 2 the reference, 3.. the part's trunks.
            for n in range(1, TRUNKS + 1):
                if client_request(remote, 1, b"Atr,%d,|qedit,Saved%d,,\r\n" % (n + 2, n)) != (-1, -1):
                    sys.exit(f"the client's row on trunk {n + 2} was not taken")
            before = os.stat(work.part)
            x.focus(frame)
            clock = CpuClock(program.pid, root)
            clock.start()
            start = time.monotonic()
            x.type_keys(XK_CONTROL_L, XK_S)
            while True:
                now = os.stat(work.part)
                changed = (now.st_size, now.st_mtime_ns) != (before.st_size, before.st_mtime_ns)
                if changed and not work.left():
                    break
                if time.monotonic() - start > DEADLINE:
                    sys.exit(f"{case}: no whole save within {DEADLINE} s; left: {work.left()}")
                time.sleep(POLL)
            wall = time.monotonic() - start
            cpu = clock.stop()
            new = read(work.part)
            why = saved_text_wrong(text, new, read(work.other) if linked else None)
            if why:
                sys.exit(f"{case}, {kobu}: {why}")
            if any(window != frame for window in x.shown()):
                sys.exit(f"{case}, {kobu}: a box was shown at the save")
            if program.poll() is not None:
                sys.exit(f"{case}, {kobu}: the program ended")
            return cpu, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cases", default=",".join(CASES))
    parser.add_argument("before")
    parser.add_argument("after", nargs="?", default=os.path.join(ROOT, "build", "release", "program", "kobu"))
    args = parser.parse_args()
    cases = args.cases.split(",")
    if any(case not in CASES for case in cases):
        sys.exit(f"cases are among {', '.join(CASES)}")
    programs = {"before": args.before, "after": args.after}
    texts = {size: part_text(size) for size, _ in (CASES[case] for case in cases)}
    figures = {(case, who): [] for case in cases for who in programs}
    for run in range(1, args.runs + 1):
        for case in cases:
            # Each program goes first in every other run.
            order = list(programs) if run % 2 else list(reversed(programs))
            for who in order:
                cpu, wall = save(programs[who], case, texts[CASES[case][0]])
                figures[(case, who)].append((cpu, wall))
                print(f"run {run}, {case}, {who}: CPU {cpu:.3f} s, wall {wall:.3f} s", flush=True)
    print(f"medians of {args.runs} runs (before: {args.before}; after: {args.after}), "
          f"load average {os.getloadavg()[0]:.1f}")
    # The fastest run too: on a virtual machine a run whose fresh pages the
    # host must first provide costs several times one whose pages it has,
    # and the medians follow how the two kinds fell to each program.
    for case in cases:
        for name, of in (("medians", statistics.median), ("fastest", min)):
            figure = {who: [of(f[i] for f in figures[(case, who)]) for i in (0, 1)] for who in programs}
            (b_cpu, b_wall), (a_cpu, a_wall) = figure["before"], figure["after"]
            print(f"{case}, {name}: CPU {b_cpu:.3f} s before, {a_cpu:.3f} s after ({a_cpu / b_cpu:.2f}x); "
                  f"wall {b_wall:.3f} s before, {a_wall:.3f} s after ({a_wall / b_wall:.2f}x)")


if __name__ == "__main__":
    main()
