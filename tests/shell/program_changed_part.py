#!/usr/bin/env python3
"""The program as built does not write over a part another program replaced:
started on an X display with m/main.fig, which reads parts/p.fig (trunk
QpartAZ), kobu takes a client's rows editing the model and the part; then
another program replaces the part by rename (trunk QotherBZ) and the user
types Ctrl+S. A box 「上書きの確認」 asks before the part is written over;
Esc leaves it: parts/p.fig still holds QotherBZ, the model's file is saved,
and the quit question still asks for the part's change; its Yes asks again,
and left again, the program stays open with the change.

usage (under xvfb-run): program_changed_part.py <kobu>
"""
import os
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display import XK_CONTROL_L, XK_ESCAPE, XK_RETURN, XK_S, wait_for  # noqa: E402
from program_run import BOX, answer_box, box_over, edited_model, model_and_part, program_env, read  # noqa: E402

OTHER = b"trunk,name=QotherBZ\r\n" + BOX


def main():
    kobu = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "run"), 0o700)
        env = program_env(work)
        model, part = model_and_part(work)
        with edited_model(kobu, env, model) as (program, x, frame):
            # Another program replaces the part.
            with open(os.path.join(work, "parts", ".new"), "wb") as f:
                f.write(OTHER)
            os.rename(os.path.join(work, "parts", ".new"), part)

            x.focus(frame)
            x.type_keys(XK_CONTROL_L, XK_S)
            answer_box(x, frame, "at Ctrl+S", "上書きの確認", XK_ESCAPE)
            wait_for("the model's file saved", lambda: b"qedit" in read(model))
            if read(part) != OTHER:
                sys.exit(f"parts/p.fig after Esc: {read(part)!r}")
            print("parts/p.fig after Esc: QotherBZ kept")
            if program.poll() is not None:
                sys.exit("the program ended")

            def quit_question():
                program.send_signal(signal.SIGTERM)
                wait_for("the quit question", lambda: program.poll() is not None or box_over(x, frame))
                if program.poll() is not None:
                    sys.exit("the program quit without asking for the part's change")
                question = box_over(x, frame)
                print(f"quit: {x.title(question)!r}")
                return question

            # Yes saves, which asks again; left, the change keeps the
            # program open and the next quit asks for it again.
            question = quit_question()
            x.focus(question)
            x.type_keys(XK_RETURN)
            # Looked at only once the question is gone: a window going
            # away while it is asked about is an error of the display.
            wait_for("the quit question closed", lambda: question not in x.shown())
            answer_box(x, frame, "at the quit's save", "上書きの確認", XK_ESCAPE)
            question = quit_question()
            x.focus(question)
            x.type_keys(XK_ESCAPE)
            wait_for("the quit question answered", lambda: box_over(x, frame) is None)
            if program.poll() is not None:
                sys.exit("Cancel ended the program")
            if read(part) != OTHER:
                sys.exit("the quit wrote parts/p.fig")
            print("the quit asked again; parts/p.fig still QotherBZ")


main()
