#!/bin/bash
# Runs a program on a private virtual X display of 1600 x 960 pixels with
# the openbox window manager, which dresses windows with borders and title
# bars and keeps 30-pixel bands free at the top and bottom of the screen.
# usage: with_openbox.sh <rc.xml> <program> [args...]
set -u
rc=$(realpath "$1")
shift
exec "$(dirname "$0")/../support/xvfb_run.sh" -a -s "-screen 0 1600x960x24" bash -c '
  rc=$1; shift
  work=$(mktemp -d)
  trap "rm -rf \"$work\"" EXIT
  HOME=$work XDG_CONFIG_HOME=$work openbox --config-file "$rc" >"$work/openbox.log" 2>&1 &
  wm=$!
  # The manager is up once it names itself on the root window and has
  # told the work area. The deadline is that of the scripts that drive the
  # program on X (tests/shell/x_display.py): it only ends a wait in vain.
  deadline=$((SECONDS + 240))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= "; do
    if ! kill -0 $wm 2>/dev/null; then
      echo "openbox ended before it was up:" >&2
      cat "$work/openbox.log" >&2
      exit 1
    fi
    if [ $SECONDS -ge $deadline ]; then
      echo "openbox not up within 240 s" >&2
      kill $wm
      exit 1
    fi
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill $wm
  wait $wm 2>/dev/null
  exit $status' _ "$rc" "$@"
