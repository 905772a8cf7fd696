#!/usr/bin/env python3
"""The program as built asks before it quits with changes, and the view
behind the question keeps the model's last frame: started on an X display
with a copy of a model, kobu takes a client's rename through its socket and
then the desktop's quit (SIGTERM). While the question is up, every pixel of
the view that the box leaves in sight is as it was before; Esc (Cancel)
keeps the program with the same picture; the next quit, answered with
Return (Yes), saves and ends the run.

usage (under xvfb-run): program_quit_question.py <kobu> <model.fig>
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import DEADLINE, Display, XK_ESCAPE, XK_RETURN, wait_for  # noqa: E402
from program_run import program_env  # noqa: E402
from remote_client import client_request  # noqa: E402

RENAME = b"Atr,1,|#name,renamed,,\r\n"


def reddish(pixel):
    r, g, b = pixel
    return r > 80 and r > 2 * g and r > 2 * b


def view_rect(grab):
    """Where the view stands in a grab of the frame: the rows and columns
    where its black background is a good part of the pixels, as no menu,
    bar or border has it."""
    black = [[row[4 * x:4 * x + 3] == b"\0\0\0" for x in range(grab.width)] for row in grab.rows]
    rows = [y for y in range(grab.height) if sum(black[y]) > grab.width // 5]
    columns = [x for x in range(grab.width) if sum(black[y][x] for y in rows) > len(rows) // 5]
    if not rows or not columns:
        return None
    return columns[0], rows[0], columns[-1] + 1, rows[-1] + 1


def changed_share(before, now, rect, hidden):
    """The share of the rectangle's pixels outside the hidden one that
    differ, and how many were compared."""
    left, top, right, bottom = rect
    compared = changed = 0
    for y in range(top, bottom):
        a, b = before.rows[y], now.rows[y]
        for x in range(left, right):
            if hidden and hidden[0] <= x < hidden[2] and hidden[1] <= y < hidden[3]:
                continue
            compared += 1
            if a[4 * x:4 * x + 3] != b[4 * x:4 * x + 3]:
                changed += 1
    return (changed / compared if compared else 1.0), compared


def drawn(x, rect):
    """Whether a box on the screen is drawn: mostly the light face of a
    dialog, where a window not yet drawn is black."""
    left, top, right, bottom = rect
    g = x.grab(left, top, right - left, bottom - top)
    samples = [g.pixel(px, py) for py in range(0, g.height, 4) for px in range(0, g.width, 4)]
    return sum(min(p) > 150 for p in samples) * 2 > len(samples)


def question(x, frame):
    """The box over the frame, as its window and its rectangle on the
    screen, when one is shown."""
    for window in x.shown():
        if window != frame:
            left, top, width, height = x.geometry(window)
            return window, (left, top, left + width, top + height)
    return None


def main():
    kobu, sample = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = program_env(work)
        model = os.path.join(work, os.path.basename(sample))
        shutil.copy(sample, model)
        with open(model, "rb") as f:
            model_bytes = f.read()
        program = subprocess.Popen([kobu, model], env=env)
        try:
            remote = os.path.join(work, "run", "kobu", "remote")
            wait_for("the program up", lambda: os.path.exists(remote))
            x = Display()
            frame = wait_for("a window shown", x.largest_shown)
            left, top, width, height = x.geometry(frame)

            def grab():
                return x.grab(left, top, width, height)

            def model_shown():
                g = grab()
                red = sum(reddish(g.pixel(px, py)) for py in range(0, height, 8) for px in range(0, width, 8))
                return g if red * 64 > width * height // 10 else None
            wait_for("the model shown", model_shown)
            if client_request(remote, 1, RENAME) != (-1, -1):
                sys.exit("the client's rename was not taken")

            def steady():
                # The same picture on both sides of the program's answer to
                # a request (the rename again, which changes nothing more):
                # what the rename asked to be drawn is drawn.
                first = grab()
                if client_request(remote, 1, RENAME) != (-1, -1):
                    sys.exit("the client's rename was not taken")
                return first if changed_share(first, grab(), (0, 0, width, height), None)[0] == 0 else None
            before = wait_for("the picture steady after the rename", steady)
            rect = view_rect(before)
            if rect is None or (rect[2] - rect[0]) * (rect[3] - rect[1]) < width * height // 4:
                sys.exit(f"no view found in the frame: {rect}")

            program.send_signal(signal.SIGTERM)
            box, box_rect = wait_for("the quit question", lambda: question(x, frame))
            wait_for("the quit question drawn", lambda: drawn(x, box_rect))
            # What the box covers is not compared.
            hidden = (box_rect[0] - left, box_rect[1] - top, box_rect[2] - left, box_rect[3] - top)
            share, compared = changed_share(before, grab(), rect, hidden)
            view_area = (rect[2] - rect[0]) * (rect[3] - rect[1])
            if compared < view_area // 4:
                sys.exit(f"the box covers the view: {compared} of {view_area} pixels in sight")
            if share > 0.001:
                sys.exit(f"behind the quit question {share:.1%} of the view's pixels in sight changed")

            x.focus(box)
            x.type_keys(XK_ESCAPE)
            wait_for("the question answered", lambda: question(x, frame) is None)
            if program.poll() is not None:
                sys.exit("Cancel ended the program")
            # Where the box stood is drawn again: the picture as before, or
            # the view changed.
            wait_for("after Cancel the view's pixels as before",
                     lambda: changed_share(before, grab(), rect, None)[0] <= 0.001)
            if program.poll() is not None:
                sys.exit("Cancel ended the program")
            with open(model, "rb") as f:
                if f.read() != model_bytes:
                    sys.exit("Cancel wrote the model")

            program.send_signal(signal.SIGTERM)
            box, _ = wait_for("the quit question again", lambda: question(x, frame))
            x.focus(box)
            x.type_keys(XK_RETURN)
            status = program.wait(DEADLINE)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        if status != 0:
            sys.exit(f"the program ended with {status}")
        with open(model, "rb") as f:
            if b"renamed" not in f.read():
                sys.exit("Yes did not save the rename")


main()
