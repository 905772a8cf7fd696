#!/bin/bash
# Files that a read refuses, opened by the program as a user opens them:
# twenty "dup" grids in 702 bytes; 5,000,000 short lines, a trunk line and
# 99 "box,N" lines over and over; 5,000,000 box lines without a trunk
# line, all on the root, on a grid that fills the window; and 5,000,000
# lines "box,name=b", every box at one place filling the view (each one
# translucent). `kobu file.fig` under an Xvfb server
# of the script's own; the refusal's message ("読み込み中止") is answered
# with Enter; with KOBU_BENCH_FIRST_FRAME set the program reports the first
# frame painted after it (time, items of its trunks, pixels covered) and
# quits. The script prints seconds to the message and to the frame, items,
# pixels and the process's peak resident size, and fails when a file brings
# no message, shows no item, or peaks at 2 GiB or more.
#
#   bench/refused_read_peak.sh
#
# Needs the release build (cmake --preset release && cmake --build --preset
# release), Xvfb (package xvfb) and xdotool.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${KOBU_SCALE_PROGRAM:-$root/build/release/program/kobu}
limit_k=$((2 * 1024 * 1024))
[ -x "$program" ] || { echo "no $program: build the release preset first" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: apt-get install ${tool,,}" >&2; exit 1; }
done

. "$root/bench/own_display.sh" 1024x768

{
  printf 'trunk,name=site\r\n{\r\ntrunk,name=A\r\nbox\r\n'
  for _ in $(seq 10); do printf 'dup,1,1,0,0,0,0,1000,100,1\r\n'; done
  printf '}\r\n'
  for _ in $(seq 10); do printf 'dup,0,0,500,0,0,0,1,1,1000,,,,,,,,,1\r\n'; done
} >"$work/grids.fig"
awk 'BEGIN { for (i = 0; i < 5000000; ++i) printf "%s\r\n", (i % 100 == 0 ? "trunk" : "box," i * 300) }' \
  >"$work/lines.fig"
awk 'BEGIN { for (i = 0; i < 5000000; ++i) printf "box,%d,%d,0\r\n", i % 1000 * 200, int(i / 1000) * 200 }' \
  >"$work/flat.fig"
awk 'BEGIN { for (i = 0; i < 5000000; ++i) printf "box,name=b\r\n" }' >"$work/stack.fig"

caption=$(printf '\xe8\xaa\xad\xe3\x81\xbf\xe8\xbe\xbc\xe3\x81\xbf\xe4\xb8\xad\xe6\xad\xa2')  # 読み込み中止
printf "%-10s %10s %10s %10s %10s %10s\n" file message_s frame_s items pixels peak_MiB
for name in grids lines flat stack; do
  start=$EPOCHREALTIME
  KOBU_BENCH_FIRST_FRAME=1 /usr/bin/time -f "%M" -o "$work/time" timeout 600 "$program" "$work/$name.fig" \
    >"$work/kobu.out" 2>"$work/kobu.err" &
  runner=$!
  message_s=
  while kill -0 "$runner" 2>/dev/null; do
    window=$(xdotool search --name "$caption" 2>/dev/null | head -1 || true)
    if [ -n "$window" ]; then
      message_s=$(awk -v a="$EPOCHREALTIME" -v b="$start" 'BEGIN { printf "%.1f", a - b }')
      sleep 0.5
      xdotool windowactivate --sync "$window" key Return 2>/dev/null || xdotool key Return
      break
    fi
    sleep 0.2
  done
  status=0
  wait "$runner" || status=$?
  [ -n "$message_s" ] || fail "$name.fig brought no message (exit $status)"
  [ "$status" -eq 0 ] || fail "kobu exited with $status on $name.fig: $(tail -3 "$work/kobu.err")"
  out=$(grep '^first-frame ' "$work/kobu.out") || fail "kobu drew no frame of $name.fig"
  read -r _ at _ shown _ covered _ <<<"$out"
  peak_k=$(tail -1 "$work/time")
  frame_s=$(awk -v a="$at" -v b="$start" 'BEGIN { printf "%.1f", a - b }')
  printf "%-10s %10s %10s %10d %10d %10d\n" "$name" "$message_s" "$frame_s" "$shown" "$covered" "$((peak_k / 1024))"
  # Pixels are told, not checked: the lines' row of boxes is far wider
  # than tall, and fitted it covers next to no pixel.
  [ "$shown" -gt 0 ] || fail "$name.fig: nothing read is shown"
  [ "$peak_k" -lt "$limit_k" ] || fail "$name.fig peaked at $((peak_k / 1024)) MiB, over 2 GiB"
done
