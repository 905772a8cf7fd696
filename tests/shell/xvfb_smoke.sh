#!/bin/bash
# The real program on a virtual display: started with a sample model it
# shows the model's red over a large part of the screen and black around
# it; started without one it shows none of that red; asked to quit, it
# ends with status 0 and leaves its settings file; named a missing model,
# it ends at once with status 1.
# usage: xvfb_smoke.sh <kobu> <model.fig>
set -u
kobu=$1
model=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"

# Runs kobu with the given arguments, grabs the screen as raw RGB into $1.
run_and_grab() {
  local out=$1
  shift
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/run" HOME="$work" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    out=$1; shift
    "$@" & pid=$!
    sleep 6
    ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 \
      -f rawvideo -pix_fmt rgb24 "$out" || { kill -KILL $pid; exit 3; }
    kill -TERM $pid
    wait $pid' _ "$out" "$@"
}

run_and_grab "$work/model.rgb" "$kobu" "$model" || { echo "kobu with a model did not end cleanly"; exit 1; }
[ -f "$work/cfg/kobu/kobu.ini" ] || { echo "no settings written at the end of the run"; exit 1; }
run_and_grab "$work/empty.rgb" "$kobu" || { echo "kobu without a model did not end cleanly"; exit 1; }

# A model named on the command line that cannot be opened ends the run.
status=0
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/run" HOME="$work" \
  timeout 60 xvfb-run -a "$kobu" "$work/missing.fig" 2>"$work/missing.err" || status=$?
[ "$status" = 1 ] || { echo "a missing model gave status $status"; exit 1; }
grep -q "could not be opened" "$work/missing.err" || { echo "no message for a missing model"; cat "$work/missing.err"; exit 1; }

# Debian's numpy belongs to the system's Python.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" - "$work/model.rgb" "$work/empty.rgb" <<'PY'
import sys
import numpy as np

def load(path):
    return np.fromfile(path, dtype=np.uint8).reshape(768, 1024, 3).astype(int)

def red_share(img):
    r, g, b = img[..., 0], img[..., 1], img[..., 2]
    return float(((r > 80) & (r > 2 * g) & (r > 2 * b)).mean())

def black_share(img):
    return float((img.sum(axis=2) == 0).mean())

model, empty = load(sys.argv[1]), load(sys.argv[2])
checks = [
    ("model red share", red_share(model), red_share(model) > 0.15),
    ("model black share", black_share(model), black_share(model) > 0.05),
    ("empty red share", red_share(empty), red_share(empty) < 0.001),
    ("empty not blank", float((empty.sum(axis=2) > 0).mean()), (empty.sum(axis=2) > 0).mean() > 0.01),
]
failed = False
for name, value, ok in checks:
    print(f"{name}: {value:.4f} {'ok' if ok else 'FAILED'}")
    failed |= not ok
sys.exit(1 if failed else 0)
PY
