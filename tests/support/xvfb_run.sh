#!/bin/sh
# xvfb-run whose search for a free display starts at a random number.
# Entries started side by side that all search from the same number can
# take one display at once, and one of them then runs with no server.
# usage: xvfb_run.sh [xvfb-run arguments] command...
start=$(od -An -N2 -tu2 /dev/urandom)
exec xvfb-run -n "$((100 + start % 30000))" "$@"
