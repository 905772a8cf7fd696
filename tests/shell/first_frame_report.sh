#!/bin/bash
# The benchmark's report of the first frame (KOBU_BENCH_FIRST_FRAME): started
# with a sample model, the real program reports one frame of that model (its
# item, pixels covered) at a moment inside the run, and quits with status 0;
# with an empty model it reports no items and nothing covered; with boxes
# read without a trunk line, on the root, it counts them.
# usage: first_frame_report.sh <kobu> <model.fig> <items of the model> model|empty|root
# (one run of kobu each: the model, an empty model, boxes on the root)
set -u
kobu=$1
model=$2
items=$3
case=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/run" HOME="$work" TMPDIR="$work"
: >"$work/empty.fig"
printf 'box,0,0,0\r\nbox,200,0,0\r\n' >"$work/root_items.fig"

# Prints the report's fields after the time: items, covered, size; fails
# unless kobu ends with status 0 and reports once, inside the run.
report() {
  local start end status=0 line
  start=$EPOCHREALTIME
  # The deadline of the scripts that drive the program on X
  # (tests/shell/x_display.py): it only ends a run in vain.
  KOBU_BENCH_FIRST_FRAME=1 timeout 240 "$here/../support/xvfb_run.sh" -a -s "-screen 0 1024x768x24" "$kobu" "$1" >"$work/out" 2>"$work/err" ||
    status=$?
  end=$EPOCHREALTIME
  [ "$status" = 0 ] || { echo "kobu ended with $status on $1" >&2; cat "$work/err" >&2; return 1; }
  [ "$(grep -c '^first-frame ' "$work/out")" = 1 ] || { echo "not one report for $1" >&2; cat "$work/out" >&2; return 1; }
  read -r _ at _ shown _ covered _ size <"$work/out"
  awk -v s="$start" -v a="$at" -v e="$end" 'BEGIN { exit !(s < a && a < e) }' ||
    { echo "the moment $at lies outside the run ($start to $end)" >&2; return 1; }
  echo "$shown $covered $size"
}

case $case in
  model)
    read -r shown covered size < <(report "$model") || exit 1
    [ "$shown" = "$items" ] || { echo "the report names $shown items, the model has $items"; exit 1; }
    [ "$covered" -gt 1000 ] || { echo "the first frame of the model covers $covered pixels"; exit 1; }
    [[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "no frame size in the report: $size"; exit 1; } ;;
  empty)
    read -r shown covered size < <(report "$work/empty.fig") || exit 1
    [ "$shown" = 0 ] && [ "$covered" = 0 ] || { echo "the empty model's frame shows $shown items, $covered pixels"; exit 1; } ;;
  root)
    read -r shown covered size < <(report "$work/root_items.fig") || exit 1
    [ "$shown" = 2 ] && [ "$covered" -gt 0 ] || { echo "two boxes without a trunk line show $shown items, $covered pixels"; exit 1; } ;;
  *)
    echo "usage: first_frame_report.sh <kobu> <model.fig> <items of the model> model|empty|root" >&2
    exit 2 ;;
esac
