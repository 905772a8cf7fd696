#!/bin/bash
# Processor time of one input of the model_open fuzz target, as it fuzzes
# (the fuzz build of scripts/fuzz: clang, ASan, UBSan), after the target's
# start: each input is run once and then 1 + N times in one process
# (libFuzzer's -runs), and the difference of the two processes' user and
# system time, over N, is one input's cost. Inputs: the two-line model
# "trunk,name=a" / "box,name=b" and every seed of fuzz/corpus/model_open.
# Prints each cost, the seeds' median and the load average, and fails when
# an input fails the target or the two-line input costs 0.5 s or more.
#
#   bench/model_open_fuzz_cost.sh [N]   (default 20)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
binary=$root/build/fuzz/fuzz/fuzz_model_open
limit=0.5

fail() {
  echo "$*" >&2
  exit 1
}

KOBU_JOBS=${KOBU_JOBS:-3} bash "$root/scripts/fuzz" model_open 0 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# User plus system seconds of one process running the input n times.
processor_seconds() {
  local input=$1 n=$2
  (cd "$work" && /usr/bin/time -f "%U %S" -o "$work/time" "$binary" -runs="$n" "$input" >"$work/log" 2>&1) ||
    fail "fuzz_model_open fails on $input: $(grep -m 3 'ERROR\|differs\|not finite' "$work/log")"
  awk '{ print $1 + $2 }' "$work/time"
}

per_input() {
  local once many
  once=$(processor_seconds "$1" 1)
  many=$(processor_seconds "$1" $((runs + 1)))
  awk -v a="$once" -v b="$many" -v n="$runs" 'BEGIN { printf "%.3f", (b - a) / n }'
}

median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf 'trunk,name=a\r\nbox,name=b\r\n' >"$work/two_lines.fig"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
two=$(per_input "$work/two_lines.fig")
echo "two-line model: $two s per input"
seeds=()
for seed in "$root"/fuzz/corpus/model_open/*; do
  cost=$(per_input "$seed")
  echo "seed $(basename "$seed") ($(wc -c <"$seed") bytes): $cost s per input"
  seeds+=("$cost")
done
echo "seed median: $(median "${seeds[@]}") s per input"
awk -v t="$two" -v l="$limit" 'BEGIN { exit !(t < l) }' || fail "the two-line model costs $limit s or more per input"
