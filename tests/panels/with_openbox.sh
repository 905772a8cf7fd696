#!/bin/bash
# Runs a program on a private virtual X display of 1600 x 960 pixels with
# the openbox window manager, which dresses windows with borders and title
# bars and keeps 30-pixel bands free at the top and bottom of the screen.
# usage: with_openbox.sh <rc.xml> <program> [args...]
set -u
rc=$(realpath "$1")
shift
exec xvfb-run -a -s "-screen 0 1600x960x24" bash -c '
  rc=$1; shift
  work=$(mktemp -d)
  trap "rm -rf \"$work\"" EXIT
  HOME=$work XDG_CONFIG_HOME=$work openbox --config-file "$rc" >"$work/openbox.log" 2>&1 &
  wm=$!
  # The manager is up once it names itself on the root window and has
  # told the work area.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
      xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= " && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill $wm
  wait $wm 2>/dev/null
  exit $status' _ "$rc" "$@"
