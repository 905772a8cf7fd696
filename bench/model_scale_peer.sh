#!/bin/bash
# The program against a peer on the same triangles. `kobu model.fig`, started
# as a user starts it, is timed from its start to the first frame of that
# model painted in its 3D window: with KOBU_BENCH_FIRST_FRAME set the
# program reports that moment, the model's item count and the frame's
# covered pixels, and quits. f3d renders the same triangles from a binary
# STL at the size of that frame and exits. Whole processes under one Xvfb
# server of the script's own, alternated, three runs each: wall seconds
# (kobu also to its first frame) and peak resident size, and the medians.
#
#   bench/model_scale_peer.sh [items | model.fig ...]   (default 10000 100000)
#
# A number makes the scale benchmark's generated model of that many items;
# a file is taken as it is (its triangles for f3d come from the benchmark's
# own open of it). The script fails when a model does not open whole in the
# benchmark or in kobu (items missing, nothing drawn, a failed start), or
# when f3d fails.
#
# Needs the release build (cmake --preset release && cmake --build --preset
# release), Xvfb (package xvfb) and f3d; without f3d it says how to install
# it and times kobu alone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench=${KOBU_SCALE_BENCH:-$root/build/release/bench/model_scale_bench}
program=${KOBU_SCALE_PROGRAM:-$root/build/release/program/kobu}
runs=${KOBU_SCALE_RUNS:-3}
limit=${KOBU_SCALE_TIMEOUT:-300}
for binary in "$bench" "$program"; do
  [ -x "$binary" ] || { echo "no $binary: build the release preset first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "no Xvfb: apt-get install xvfb" >&2; exit 1; }
models=("$@")
[ ${#models[@]} -gt 0 ] || models=(10000 100000)

peer=$(command -v f3d || true)
[ -n "$peer" ] || echo "f3d is not installed: sudo apt-get install f3d (the peer column is left out)"

. "$root/bench/own_display.sh" 1280x1024

median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Sets items and triangles of a model opened in the benchmark's own view;
# writes its triangles as STL beside it.
prepare() {
  local model=$1 dir=$2 report
  mkdir -p "$dir"
  if [[ $model =~ ^[0-9]+$ ]]; then
    report=$("$bench" --write "$model" "$dir") || fail "the generated model of $model items did not open whole"
  else
    cp "$model" "$dir/scale.fig"
    report=$("$bench" --stl "$dir/scale.fig" "$dir/scale.stl") || fail "$model did not open whole"
  fi
  read -r _ items _ triangles <<<"$report"
}

# One kobu run: sets frame_s, whole_s, peak_k and size, or fails.
time_kobu() {
  local fig=$1 start status out
  start=$EPOCHREALTIME
  status=0
  KOBU_BENCH_FIRST_FRAME=1 /usr/bin/time -f "%e %M" -o "$work/time" timeout "$limit" "$program" "$fig" \
    >"$work/kobu.out" 2>"$work/kobu.err" || status=$?
  [ "$status" -eq 0 ] || fail "kobu exited with $status on $fig: $(tail -3 "$work/kobu.err")"
  out=$(grep '^first-frame ' "$work/kobu.out") || fail "kobu drew no frame of $fig"
  read -r _ at _ shown _ covered _ size <<<"$out"
  [ "$shown" -eq "$items" ] || fail "kobu shows $shown items of $fig, not $items"
  [ "$covered" -gt 0 ] || fail "kobu's first frame of $fig shows nothing"
  frame_s=$(awk -v a="$at" -v b="$start" 'BEGIN { printf "%.3f", a - b }')
  read -r whole_s peak_k < <(tail -1 "$work/time")
}

# One f3d run on the same triangles at the size kobu drew: sets whole_s and
# peak_k, or fails.
time_peer() {
  local stl=$1 png=$2 status
  rm -f "$png"
  status=0
  /usr/bin/time -f "%e %M" -o "$work/time" timeout "$limit" "$peer" --resolution="${size/x/,}" --output="$png" \
    "$stl" >/dev/null 2>"$work/peer.err" || status=$?
  [ "$status" -eq 0 ] && [ -s "$png" ] || fail "f3d failed on $stl ($status): $(tail -3 "$work/peer.err")"
  read -r whole_s peak_k < <(tail -1 "$work/time")
}

printf "%-10s %-6s %-4s %10s %10s %9s\n" model program run frame_s whole_s peak_MiB
summary=()
for model in "${models[@]}"; do
  dir=$work/$(basename "$model")
  prepare "$model" "$dir"
  frames=() wholes=() peaks=() peer_wholes=() peer_peaks=()
  for ((r = 1; r <= runs; r++)); do
    time_kobu "$dir/scale.fig"
    printf "%-10s %-6s %-4s %10.3f %10.2f %9d\n" "$items" kobu "$r" "$frame_s" "$whole_s" "$((peak_k / 1024))"
    frames+=("$frame_s") wholes+=("$whole_s") peaks+=("$((peak_k / 1024))")
    if [ -n "$peer" ]; then
      time_peer "$dir/scale.stl" "$dir/peer.png"
      printf "%-10s %-6s %-4s %10s %10.2f %9d\n" "$items" f3d "$r" - "$whole_s" "$((peak_k / 1024))"
      peer_wholes+=("$whole_s") peer_peaks+=("$((peak_k / 1024))")
    fi
  done
  line=$(printf "%-10s %-10s %8.3f s to the frame, %6.2f s whole, %5d MiB" "$items" "$triangles" \
    "$(median "${frames[@]}")" "$(median "${wholes[@]}")" "$(median "${peaks[@]}")")
  if [ -n "$peer" ]; then
    peer_whole=$(median "${peer_wholes[@]}")
    ratio=$(awk -v a="$(median "${frames[@]}")" -v b="$peer_whole" 'BEGIN { print a / b }')
    line+=$(printf "; f3d %6.2f s whole, %5d MiB; kobu's frame against f3d: %.2fx (%s)" "$peer_whole" \
      "$(median "${peer_peaks[@]}")" "$ratio" "$size")
  fi
  summary+=("$line")
done
echo
echo "medians of $runs runs (items, triangles):"
printf "%s\n" "${summary[@]}"
