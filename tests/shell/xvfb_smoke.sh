#!/bin/bash
# The real program on a virtual display, one run a part:
#   model    started with a sample model it shows the model's red over a
#            large part of the screen and black around it; asked to quit,
#            it ends with status 0 and leaves its settings file;
#   empty    started without one it shows none of that red, and ends as
#            well;
#   missing  named a missing model, it says so on stderr and in a box, and
#            ends once the box is answered, with status 1.
# usage: xvfb_smoke.sh <kobu> <model.fig> model|empty|missing
set -u
kobu=$1
model=$2
part=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
# Debian's numpy belongs to the system's Python.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/run" HOME="$work" TMPDIR="$work"
# How long the program may take to show what is asked (x_display.py).
limit=$("$python" -c 'import sys; sys.path.insert(0, sys.argv[1]); import x_display; print(x_display.DEADLINE)' "$here")

# Runs kobu with the given arguments on a fresh display, grabs the screen
# until it shows what the mode expects (or the limit passes), then asks
# kobu to quit; fails unless it showed that and ended with status 0.
run_and_grab() {
  local mode=$1
  shift
  "$here/../support/xvfb_run.sh" -a -s "-screen 0 1024x768x24" bash -c '
    mode=$1 out=$2 python=$3 check=$4 limit=$5; shift 5
    "$@" & pid=$!
    until ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 \
            -f rawvideo -pix_fmt rgb24 "$out" && "$python" "$check" "$mode" "$out" --quiet; do
      [ "$SECONDS" -lt "$limit" ] && kill -0 $pid 2>/dev/null || break
      sleep 0.5
    done
    kill -TERM $pid
    wait $pid' _ "$mode" "$work/$mode.rgb" "$python" "$here/screen_check.py" "$limit" "$@" ||
    { echo "kobu ($mode) did not end cleanly"; return 1; }
  "$python" "$here/screen_check.py" "$mode" "$work/$mode.rgb"
}

case $part in
  model)
    run_and_grab model "$kobu" "$model" || exit 1
    [ -f "$work/cfg/kobu/kobu.ini" ] || { echo "no settings written at the end of the run"; exit 1; }
    ;;
  empty)
    run_and_grab empty "$kobu"
    ;;
  missing)
    status=0
    "$here/../support/xvfb_run.sh" -a -s "-screen 0 1024x768x24" bash -c '
      python=$1 answer=$2 limit=$3; shift 3
      "$@" & pid=$!
      "$python" "$answer" "$limit" || kill -TERM $pid
      wait $pid' _ "$python" "$here/answer_box.py" "$limit" "$kobu" "$work/missing.fig" 2>"$work/missing.err" ||
      status=$?
    [ "$status" = 1 ] || { echo "a missing model gave status $status"; cat "$work/missing.err"; exit 1; }
    grep -q "missing.fig was not found" "$work/missing.err" ||
      { echo "no message for a missing model"; cat "$work/missing.err"; exit 1; }
    ;;
  *)
    echo "usage: xvfb_smoke.sh <kobu> <model.fig> model|empty|missing" >&2
    exit 2
    ;;
esac
