#!/usr/bin/env python3
"""The program as built takes files dragged from another program: started on
an X display with a model, kobu is given a "text/uri-list" of two model files
by drag_peer (dragged with the pointer, as from a file manager) and then
Ctrl+S. Each file stands on the model as a reference of its own, so the model
holds two refer lines, and neither dropped file is written. Dropped onto a
part read from one of them, they stand on the model all the same: the part's
file is not written either. A file dragged with Ctrl held onto a top-level
trunk becomes the model: Ctrl+S writes that file and leaves the model's.
A Ctrl+S typed at once after a plain drop, while kobu is still busy, is no
Ctrl of the drop: the drop stands on the model and the model is saved.
Files whose names hold a line feed or a carriage return, which no line of
the model can hold, each get a box naming them and stand nowhere: dropped
with a plain file, the save holds the plain file's refer line alone.

usage (under xvfb-run): program_drop.py <kobu> <drag_peer> <model.fig> model|part|ctrl|late|linebreak
(one run of kobu each: onto the model, onto the part, with Ctrl, Ctrl+S
typed before kobu handles the drop, names holding line breaks)
"""
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import DEADLINE, Display, XK_CONTROL_L, XK_RETURN, XK_S, end_program, wait_for  # noqa: E402
from program_run import program_env  # noqa: E402

OLD = 1_000_000_000  # a file time no write of this run gives
ONE = b"trunk,name=one\r\nbox,-150,-150,-150,,,,,,0,,,,300,300,300\r\n"
TWO = b"trunk,name=two\r\nbox,-100,-100,-100,,,,,,0,,,,200,200,200\r\n"


def lines_of(process):
    """The process's output lines, as they come."""
    lines = queue.Queue()

    def read():
        for line in process.stdout:
            lines.put(line.decode().strip())

    threading.Thread(target=read, daemon=True).start()
    return lines


def next_line(lines):
    try:
        return lines.get(timeout=DEADLINE)
    except queue.Empty:
        return None


def expect(lines, line):
    said = next_line(lines)
    if said != line:
        sys.exit(f"the dragging program said {said} for {line}")


def program_state(program):
    status = program.poll()
    return "still runs" if status is None else f"ended with {status}"


def refer_lines(path):
    with open(path, "rb") as f:
        return [line for line in f.read().split(b"\r\n") if line.startswith(b"refer")]


def drop_and_save(kobu, peer, model_source, files, dropped, ctrl=False, saved_name=None, late=False, boxes=()):
    """kobu started on a copy of the model takes the dropped files, dragged
    onto the middle of its window (with Ctrl held when asked), and saves; the
    saved file's refer lines and text. files (bytes by the path in the work
    folder: "model" holds the model) are written first, and none of them may
    be written again but saved_name, the file the save writes (the model's
    when none is named; when one is, the model's may not be written). late:
    kobu, held still from before the drop, goes on once the Ctrl of the
    Ctrl+S is down, and S follows once kobu fetches the files' names.
    boxes: the titles of the boxes the drop shows, each answered with
    Return before the save."""
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = program_env(work)
        os.makedirs(os.path.join(work, "model"))
        os.makedirs(os.path.join(work, "dropped"))
        model = shutil.copy(model_source, os.path.join(work, "model"))
        with open(model, "rb") as f:
            model_bytes = f.read()
        saved_path = os.path.join(work, saved_name) if saved_name else model
        kept = {os.path.join(work, name): data for name, data in files.items() if name != saved_name}
        if saved_name:
            kept[model] = model_bytes
            with open(saved_path, "wb") as f:
                f.write(files[saved_name])
        for path, data in kept.items():
            with open(path, "wb") as f:
                f.write(data)
        # Old enough that a write shows in the time.
        for path in {model, saved_path, *kept}:
            os.utime(path, (OLD, OLD))
        program = subprocess.Popen([kobu, model], env=env)
        source = None
        try:
            wait_for("the program up", lambda: os.path.exists(os.path.join(work, "run", "kobu", "remote")))
            x = Display()
            window = wait_for("a window shown", x.largest_shown)
            paths = [os.path.join(work, name) for name in dropped]
            source = subprocess.Popen([peer, *paths], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            said = lines_of(source)
            expect(said, "ready")
            # The windows up to now: kobu's and the dragging program's.
            shown_before = set(x.shown())
            left, top, width, height = x.geometry(window)
            # From the dragging program's window to the middle of kobu's,
            # each step once the one before is taken: the button once the
            # pointer is there, the move once the drag runs, the release
            # once kobu has taken the drag where it ends.
            x.move_pointer(60, 60)
            x.left_button(True)
            expect(said, "dragging")
            if ctrl:
                x.key(XK_CONTROL_L, True)
            x.move_pointer(left + width // 2, top + height // 2)
            expect(said, "accepted")
            if late:
                os.kill(program.pid, signal.SIGSTOP)
            x.left_button(False)
            ended = next_line(said)
            if ended is None or not ended.startswith("dropped"):
                sys.exit(f"the drag did not end: {ended}")
            if ended == "dropped 0":
                sys.exit("kobu did not take the drop")
            # kobu fetches the files' names from drag_peer, which still
            # serves them, and reads the keys held when it handles the drop:
            # Ctrl is held, as a user holds it, until two.fig is the model.
            if ctrl:
                wait_for("two.fig opened", lambda: "two.fig" in x.title(window))
                x.key(XK_CONTROL_L, False)
            # Keys typed while the drag still holds the keyboard go to drag_peer.
            wait_for("the drag's grabs let go", x.grabs_free)
            for title in boxes:
                box = wait_for(f"the box {title}", lambda: next((w for w in x.shown() if w not in shown_before), None),
                               seen=x.described)
                if x.title(box) != title:
                    sys.exit(f"the drop showed the box {x.title(box)!r}, not {title!r}")
                x.focus(box)
                x.type_keys(XK_RETURN)
                wait_for("the box closed", lambda: box not in x.shown())
            x.focus(window)
            wait_for("the keyboard at kobu's window", lambda: x.focused() == window, seen=x.described)
            if late:
                # The drop message is on its way to kobu (drag_peer said
                # "dropped" once it was): Ctrl goes down after it.
                x.key(XK_CONTROL_L, True)
                os.kill(program.pid, signal.SIGCONT)
                expect(said, "fetched")
                x.type_keys(XK_S)
                x.key(XK_CONTROL_L, False)
            else:
                x.type_keys(XK_CONTROL_L, XK_S)
            # Whichever file the save writes first: one it must not write
            # fails at once below.
            wait_for("a file saved", lambda: any(os.stat(path).st_mtime != OLD for path in (saved_path, *kept)),
                     seen=lambda: f"{x.described()}; kobu {program_state(program)}")
            for path, data in kept.items():
                with open(path, "rb") as f:
                    if f.read() != data or os.stat(path).st_mtime != OLD:
                        sys.exit(f"{os.path.basename(path)} was written")
            with open(saved_path, "rb") as f:
                saved = f.read()
        finally:
            if late and program.poll() is None:
                os.kill(program.pid, signal.SIGCONT)
            if source is not None and source.poll() is None:
                source.kill()
            status = end_program(program)
        if status != 0:
            sys.exit(f"the program ended with {status}")
        return refer_lines(saved_path), saved.decode(errors="replace")


def onto_model(kobu, peer, sample, late=False):
    dropped = {"dropped/one.fig": ONE, "dropped/two.fig": TWO}
    refers, saved = drop_and_save(kobu, peer, sample, dropped, list(dropped), late=late)
    if len(refers) != 2 or not any(b"PasteF one" in r for r in refers) \
            or not any(b"PasteF two" in r for r in refers):
        sys.exit(f"the refer lines of the saved model: {refers}\n{saved}")


def onto_part(kobu, peer, _):
    """The middle of the window shows the part read from one.fig: both
    files stand on the model, not in one.fig."""
    with tempfile.TemporaryDirectory() as folder:
        main_model = os.path.join(folder, "main.fig")
        with open(main_model, "wb") as f:
            f.write(b"refer" + b"," * 29 + b"inner,,R;;one.fig\r\n")
        dropped = {"model/one.fig": ONE, "dropped/two.fig": TWO}
        refers, saved = drop_and_save(kobu, peer, main_model, dropped, list(dropped))
    if len(refers) != 3 or not any(b"PasteF one" in r for r in refers) \
            or not any(b"PasteF two" in r for r in refers):
        sys.exit(f"the refer lines of the saved model: {refers}\n{saved}")


def with_ctrl(kobu, peer, _):
    """Ctrl onto the large top-level box under the middle: two.fig is
    opened as the model, and its save leaves main.fig as it was."""
    with tempfile.TemporaryDirectory() as folder:
        main_model = os.path.join(folder, "main.fig")
        with open(main_model, "wb") as f:
            f.write(b"trunk,name=Qtop001Z\r\nbox,-3000,-3000,-100,,,,,,0,,,,6000,6000,200\r\n"
                    b"trunk,name=Qkeep003Z\r\nbox,2500,2500,100,,,,,,0,,,,300,300,300\r\n")
        dropped = {"dropped/two.fig": TWO}
        refers, saved = drop_and_save(kobu, peer, main_model, dropped, list(dropped), ctrl=True,
                                      saved_name="dropped/two.fig")
    if "two" not in saved or "Qtop001Z" in saved or "Qkeep003Z" in saved:
        sys.exit(f"two.fig as saved: {saved}")


def ctrl_after_drop(kobu, peer, sample):
    """The drop onto the model, then Ctrl+S with its Ctrl down before kobu
    has handled the drop: the files stand on the model and the model is
    saved, not replaced by a dropped file."""
    onto_model(kobu, peer, sample, late=True)


def line_breaks(kobu, peer, sample):
    """l<LF>f.fig and c<CR>r.fig dropped with one.fig: a box for each, and
    the save refers to one.fig alone."""
    dropped = {"dropped/l\nf.fig": TWO, "dropped/c\rr.fig": TWO, "dropped/one.fig": ONE}
    refers, saved = drop_and_save(kobu, peer, sample, dropped, list(dropped), boxes=("開く", "開く"))
    if len(refers) != 1 or b"PasteF one" not in refers[0] or "PasteF l" in saved or "PasteF c" in saved:
        sys.exit(f"the refer lines of the saved model: {refers}\n{saved}")


CASES = {"model": onto_model, "part": onto_part, "ctrl": with_ctrl, "late": ctrl_after_drop,
         "linebreak": line_breaks}

kobu, peer, sample, case = sys.argv[1:5]
CASES[case](kobu, peer, sample)
