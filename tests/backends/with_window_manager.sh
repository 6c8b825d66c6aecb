#!/bin/sh
# Runs a command on the current X display with a window manager: starts it,
# waits until it has taken the display, runs the command and stops it again.
# usage: with_window_manager.sh WM COMMAND...
wm=$1
shift
"$wm" >/dev/null 2>&1 &
pid=$!
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  i=$((i + 1))
  [ $i -gt 100 ] && { echo "the window manager did not start" >&2; kill $pid; exit 1; }
  sleep 0.1
done
"$@"
rc=$?
kill $pid
exit $rc
