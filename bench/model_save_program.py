#!/usr/bin/env python3
"""The program's Ctrl+S of a model whose parts all changed, at two sizes: a
model of N references, each to a part of its own in one folder
(parts/p0042.fig), kobu started on it as a user starts it, a client's rows
setting a row on every trunk, then Ctrl+S. The program's CPU time (perf's
task-clock where perf may watch, else /proc's ticks) is taken from just before the keys to the moment every
file holds its row. Three runs of 500 parts and of 2,000, alternated; prints
every figure, the medians and their ratio, and fails when a file lacks its
row, a box is shown, or the save of 2,000 costs more than 6 times the CPU of
the save of 500.

usage (under xvfb-run): bench/model_save_program.py [kobu]
(default: the release build's program)
"""
import os
import statistics
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from x_display import XK_CONTROL_L, XK_S, wait_for  # noqa: E402
from remote_client import client_request  # noqa: E402
from program_run import program_env, program_on, read  # noqa: E402
from program_bench import CpuClock  # noqa: E402

BOX = b"box,-150,-150,-150,,,,,,0,,,,300,300,300\r\n"
SIZES = (500, 2000)
RUNS = 3
LIMIT = 6


def save_cpu(kobu, parts, run):
    """One run: the CPU seconds of Ctrl+S's save of every part."""
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        os.makedirs(os.path.join(work, "m", "parts"))
        main = b"trunk,name=floor\r\n" + BOX
        for i in range(parts):
            with open(os.path.join(work, "m", "parts", "p%04d.fig" % i), "wb") as f:
                f.write(b"trunk,name=q%d\r\n" % i + BOX)
            main += b"refer" + b"," * 29 + b"r%d,,R;;parts\\p%04d.fig\r\n" % (i, i)
        model = os.path.join(work, "m", "main.fig")
        with open(model, "wb") as f:
            f.write(main)
        env = program_env(work)
        with program_on(kobu, model, env) as (program, remote, x, frame):
            # Trunk 1 the floor, reference i trunk 2 + 2i, its part's trunk the next.
            rows = b"".join(b"Atr,%d,|qedit,R%d_%d,,\r\n" % (n, run, n) for n in range(1, 2 * parts + 2))
            if client_request(remote, 1, rows) != (-1, -1):
                sys.exit("the client's rows were not taken")
            x.focus(frame)
            clock = CpuClock(program.pid, work)
            clock.start()
            x.type_keys(XK_CONTROL_L, XK_S)
            wait_for("the model's file saved", lambda: b"R%d_1\t" % run in read(model), seconds=600)
            cpu = clock.stop()
            for i in range(parts):
                if b"R%d_%d\t" % (run, 3 + 2 * i) not in read(os.path.join(work, "m", "parts", "p%04d.fig" % i)):
                    sys.exit(f"parts/p{i:04d}.fig lacks its row after the save of {parts}")
            if any(window != frame for window in x.shown()):
                sys.exit(f"a box was shown at the save of {parts}")
            return cpu


def main():
    kobu = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "program", "kobu")
    cpu = {size: [] for size in SIZES}
    for run in range(1, RUNS + 1):
        for size in SIZES:
            cpu[size].append(save_cpu(kobu, size, run))
            print(f"run {run}: the save of {size} parts took {cpu[size][-1]:.2f} s of CPU", flush=True)
    few, many = (statistics.median(cpu[size]) for size in SIZES)
    ratio = many / few
    print(f"medians: {few:.2f} s for {SIZES[0]}, {many:.2f} s for {SIZES[1]}; ratio {ratio:.2f}")
    if ratio > LIMIT:
        sys.exit(f"the save of {SIZES[1]} parts costs more than {LIMIT} times the CPU of {SIZES[0]}")


if __name__ == "__main__":
    main()
