#!/bin/bash
# The real program on a virtual display: started with a sample model it
# shows the model's red over a large part of the screen and black around
# it; started without one it shows none of that red; asked to quit, it
# ends with status 0 and leaves its settings file; named a missing model,
# it says so.
# usage: xvfb_smoke.sh <kobu> <model.fig>
set -u
kobu=$1
model=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
# Debian's numpy belongs to the system's Python.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/run" HOME="$work" TMPDIR="$work"

# Runs kobu with the given arguments on a fresh display, grabs the screen
# until it shows what the mode expects (or 60 s pass), then asks kobu to
# quit. The last grab is left in $work/<mode>.rgb.
run_and_grab() {
  local mode=$1
  shift
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    mode=$1 out=$2 python=$3 check=$4; shift 4
    "$@" & pid=$!
    for attempt in $(seq 30); do
      sleep 2
      ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 "$out" || continue
      "$python" "$check" "$mode" "$out" --quiet && break
    done
    kill -TERM $pid
    wait $pid' _ "$mode" "$work/$mode.rgb" "$python" "$here/screen_check.py" "$@"
}

run_and_grab model "$kobu" "$model" || { echo "kobu with a model did not end cleanly"; exit 1; }
[ -f "$work/cfg/kobu/kobu.ini" ] || { echo "no settings written at the end of the run"; exit 1; }
run_and_grab empty "$kobu" || { echo "kobu without a model did not end cleanly"; exit 1; }

# A model named on the command line that cannot be opened is told on stderr
# and in a box; the run ends once the box is answered (status 1), and here,
# where nobody answers it, at the time limit.
status=0
timeout 20 xvfb-run -a "$kobu" "$work/missing.fig" 2>"$work/missing.err" || status=$?
[ "$status" = 1 ] || [ "$status" = 124 ] || { echo "a missing model gave status $status"; exit 1; }
grep -q "missing.fig was not found" "$work/missing.err" || { echo "no message for a missing model"; cat "$work/missing.err"; exit 1; }

"$python" "$here/screen_check.py" model "$work/model.rgb" && "$python" "$here/screen_check.py" empty "$work/empty.rgb"
