#!/usr/bin/env python3
"""Runs a source checker of scripts/ on the small tree beside this file.

The clean tree must pass silently with exit 0; each copy of it with one
fault planted must be refused with exactly that fault's line and exit 1,
so a checker that passes everything, or refuses everything, fails here.
Usage: checker_test.py <checker> <clean tree> includes|literals
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile

# Per checker: (file planted, its text, the one line the checker must print).
PLANTS = {
    "includes": [
        ("common/text/plant.h", '#pragma once\n#include "common/files/paths.h"\n',
         "common/text/plant.h:2: common/text is below common/files (common/files/paths.h)"),
        ("platform/dc/plant.cpp", '#include "xview/core/view.h"\n',
         "platform/dc/plant.cpp:1: platform/ does not stand on xview/ (xview/core/view.h)"),
        ("xview/core/plant.cpp", "#include <QString>\n",
         "xview/core/plant.cpp:1: <QString> is a system header; only platform/, shell/, panels/ and program/ "
         "may include it"),
    ],
    "literals": [
        ("xview/core/plant.cpp", '#include "xview/core/view.h"\n\nconst char* const kTitle = "開く";\n',
         'xview/core/plant.cpp:3: non-ASCII literal "開く"'),
    ],
}


def run(checker, root):
    done = subprocess.run([sys.executable, checker, str(root)], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout.splitlines(), done.stderr


def main():
    checker, clean, kind = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
    failures = []
    code, lines, err = run(checker, clean)
    if code != 0 or lines:
        failures.append(f"clean tree: exit {code}, printed {lines} {err}")
    for planted, text, expected in PLANTS[kind]:
        with tempfile.TemporaryDirectory() as scratch:
            root = pathlib.Path(scratch) / "tree"
            shutil.copytree(clean, root)
            (root / planted).write_text(text, encoding="utf-8")
            code, lines, err = run(checker, root)
        if code != 1 or lines != [expected]:
            failures.append(f"{planted}: exit {code}, printed {lines} {err}\n  expected exit 1 and [{expected!r}]")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
