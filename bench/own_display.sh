# Sourced by the benchmark scripts that start the program as a user does:
# fail, a work folder removed at exit, an Xvfb server of the script's own
# with a screen of the size given, and a first run's settings for every
# run, kept apart from the user's.
#   . "$(dirname "$0")/own_display.sh" 1280x1024

fail() {
  echo "$*" >&2
  exit 1
}

work=$(mktemp -d)
xserver=
cleanup() {
  [ -z "$xserver" ] || kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
xserver=$!
sleep 1
kill -0 "$xserver" 2>/dev/null || fail "Xvfb $display did not start"
export DISPLAY=$display
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
