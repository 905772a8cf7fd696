#!/bin/bash
# The view's open to first picture beside f3d rendering the same triangles
# from a binary STL, as whole processes, alternated, at 640 x 480 on the
# same OpenGL (Mesa): wall time and peak resident size of each run.
#
#   bench/model_scale_peer.sh [items ...]      (default 10000 100000)
#
# Needs the release build (cmake --preset release && cmake --build --preset
# release) and f3d; without f3d it prints how to install it and measures
# our side alone. f3d needs an X display: without one, the script starts
# one Xvfb server for its whole run (package xvfb).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench=${KOBU_SCALE_BENCH:-$root/build/release/bench/model_scale_bench}
runs=${KOBU_SCALE_RUNS:-3}
[ -x "$bench" ] || { echo "no $bench: build the release preset first" >&2; exit 1; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)

peer=$(command -v f3d || true)
if [ -z "$peer" ]; then
  echo "f3d is not installed: sudo apt-get install f3d (the peer column is left out)"
fi

work=$(mktemp -d)
xserver=
cleanup() {
  [ -z "$xserver" ] || kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -n "$peer" ] && [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "f3d needs a display: apt-get install xvfb" >&2; exit 1; }
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xserver=$!
  export DISPLAY=$display
  sleep 1
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# Wall seconds and peak KiB of one whole process.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
  tail -1 "$work/time"
}

printf "%-8s %-10s %-6s %10s %12s\n" items program run seconds peak_MiB
for n in "${sizes[@]}"; do
  dir=$work/$n
  "$bench" --write "$n" "$dir" >/dev/null
  for ((r = 1; r <= runs; r++)); do
    read -r s k < <(measure "$bench" --open "$dir/scale.fig")
    printf "%-8s %-10s %-6s %10s %12.0f\n" "$n" kobu "$r" "$s" "$((k / 1024))"
    if [ -n "$peer" ]; then
      read -r s k < <(measure "$peer" --resolution=640,480 --output="$dir/peer.png" "$dir/scale.stl")
      printf "%-8s %-10s %-6s %10s %12.0f\n" "$n" f3d "$r" "$s" "$((k / 1024))"
    fi
  done
done
