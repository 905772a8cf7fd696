#!/bin/bash
# The program opening trunks without a name against the same trunks named:
# `kobu model.fig`, started as a user starts it, is timed from its start to
# the first frame of that model painted in its 3D window (with
# KOBU_BENCH_FIRST_FRAME set the program reports that moment and the
# model's item count, and quits). The model is 20,000 trunks (or the number
# given), each followed by a box, without names or named in the file.
# Alternated, three runs each under one Xvfb server of the script's own;
# prints every time, the medians and their ratio, and fails when the
# program shows fewer items than the model holds or draws nothing, or when
# the unnamed model takes twice the named one or longer.
#
#   bench/unnamed_trunks_program.sh [trunks]   (default 20000)
#
# KOBU_PROGRAM names another build of the program (default the release
# build's).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${KOBU_PROGRAM:-$root/build/release/program/kobu}
trunks=${1:-20000}
[ -x "$program" ] || { echo "no $program: build the release preset first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "no Xvfb: apt-get install xvfb" >&2; exit 1; }

. "$root/bench/own_display.sh" 1280x1024

median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for kind in named unnamed; do
  for ((i = 0; i < trunks; ++i)); do
    if [ $kind = named ]; then printf 'trunk\tname=t%d\r\nbox\r\n' "$i"; else printf 'trunk\r\nbox\r\n'; fi
  done >"$work/$kind.fig"
done

# One run: prints the seconds to the first frame, or fails.
first_frame() {
  local fig=$1 start out
  start=$EPOCHREALTIME
  KOBU_BENCH_FIRST_FRAME=1 timeout 300 "$program" "$fig" >"$work/kobu.out" 2>"$work/kobu.err" ||
    fail "kobu failed on $fig: $(tail -3 "$work/kobu.err")"
  out=$(grep '^first-frame ' "$work/kobu.out") || fail "kobu drew no frame of $fig"
  read -r _ at _ shown _ covered _ <<<"$out"
  [ "$shown" -eq "$trunks" ] || fail "kobu shows $shown items of $fig, not $trunks"
  [ "$covered" -gt 0 ] || fail "kobu's first frame of $fig shows nothing"
  awk -v a="$at" -v b="$start" 'BEGIN { printf "%.3f", a - b }'
}

named=() unnamed=()
for run in 1 2 3; do
  named+=("$(first_frame "$work/named.fig")")
  unnamed+=("$(first_frame "$work/unnamed.fig")")
done
n=$(median "${named[@]}")
u=$(median "${unnamed[@]}")
ratio=$(awk -v u="$u" -v n="$n" 'BEGIN { printf "%.2f", u / n }')
echo "trunks $trunks named ${named[*]} s unnamed ${unnamed[*]} s medians $n / $u s ratio $ratio"
awk -v u="$u" -v n="$n" 'BEGIN { exit !(u < 2 * n) }' || fail "the unnamed trunks take twice the named or longer"
