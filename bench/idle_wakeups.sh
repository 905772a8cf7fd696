#!/bin/bash
# The program doing nothing: `kobu block.fig` started as a user starts it,
# left alone once it shows the model (and 5 s more), then its main thread
# watched for 30 s (or the seconds given):
# context switches, voluntary and involuntary (from
# /proc/<pid>/task/<pid>/status), and processor time (user and system,
# from .../stat). Twice under one Xvfb server of the script's own: with the
# model alone, and with the goods window open as well (reopened from the
# settings, as at the start after a run that left it open). Prints each
# run's figures and fails when the main thread switches more than 10 times
# a second in either.
#
#   bench/idle_wakeups.sh [seconds]   (default 30)
#
# KOBU_PROGRAM names another build of the program (default the release
# build's).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${KOBU_PROGRAM:-$root/build/release/program/kobu}
seconds=${1:-30}
settle=5
[ -x "$program" ] || { echo "no $program: build the release preset first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "no Xvfb: apt-get install xvfb" >&2; exit 1; }

. "$root/bench/own_display.sh" 1280x1024

ticks=$(getconf CLK_TCK)

# Switches (voluntary + involuntary) and processor ticks of a thread so far.
thread_counts() {
  local task=/proc/$1/task/$1 switches stat
  switches=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n }' "$task/status")
  # Fields after the command's closing parenthesis: utime and stime are
  # the 12th and 13th.
  stat=$(sed 's/.*) //' "$task/stat")
  read -r -a fields <<<"$stat"
  echo "$switches $((fields[11] + fields[12]))"
}

# One run: the settings given, then the program on block.fig (with the
# window of the title given shown); prints the main thread's switches a
# second and processor seconds over the watch.
watch_idle() {
  local name=$1 settings=$2 window=$3 pid before after shown waited
  rm -rf "$XDG_CONFIG_HOME/kobu"
  mkdir -p "$XDG_CONFIG_HOME/kobu"
  printf '%b' "$settings" >"$XDG_CONFIG_HOME/kobu/kobu.ini"
  "$program" "$root/resources/samples/block.fig" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  # Started when the model's frame and the window asked for are shown.
  for ((waited = 0; ; ++waited)); do
    kill -0 "$pid" 2>/dev/null || fail "kobu ended before the watch: $(tail -3 "$work/$name.err")"
    shown=$(xwininfo -root -tree)
    if grep -q 'block\.fig"' <<<"$shown" && { [ -z "$window" ] || grep -q "\"$window\"" <<<"$shown"; }; then break; fi
    [ "$waited" -lt 120 ] || fail "$name: kobu shows no model${window:+ and no window \"$window\"} after 120 s"
    sleep 1
  done
  sleep "$settle"
  before=$(thread_counts "$pid")
  sleep "$seconds"
  after=$(thread_counts "$pid")
  kill -TERM "$pid"
  wait "$pid" || true
  read -r s0 t0 <<<"$before"
  read -r s1 t1 <<<"$after"
  awk -v n="$name" -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v d="$seconds" -v hz="$ticks" \
    'BEGIN { printf "%s %d switches in %d s (%.1f/s) processor %.2f s\n", n, s, d, s / d, t / hz }'
}

model=$(watch_idle model '' '')
goods=$(watch_idle goods '[select-buppin-window]\r\nmado_show=1\r\nwin_rect=600,200,1200,700\r\n' 物品)
echo "$model"
echo "$goods"
for line in "$model" "$goods"; do
  read -r name _ _ _ _ _ rate _ <<<"$line"
  rate=${rate#(}
  rate=${rate%/s)}
  awk -v r="$rate" 'BEGIN { exit !(r <= 10) }' || fail "$name: the idle main thread switches $rate times a second"
done
