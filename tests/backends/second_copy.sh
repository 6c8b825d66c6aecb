#!/bin/sh
# A second copy of the game on the same save record says why it cannot run,
# on stderr and in a small dialog of its own, and opens no game window.
# usage: second_copy.sh MURKO   (under an X server: xvfb-run)
set -eu
murko=$1
tmp=$(mktemp -d)
trap 'kill $first $second 2>/dev/null || :; rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$tmp/config"
"$murko" --data-dir "$tmp/data" 2>/dev/null &
first=$!
windows() { xwininfo -root -tree | grep -c '"murko"' || :; }
for _ in $(seq 200); do [ "$(windows)" -ge 1 ] && break; sleep 0.05; done
[ "$(windows)" -eq 1 ] || { echo "FAIL: the first copy opened no window"; exit 1; }
"$murko" --data-dir "$tmp/data" 2>"$tmp/err" &
second=$!
for _ in $(seq 200); do [ "$(windows)" -ge 2 ] && break; sleep 0.05; done
grep -q "^murko: another copy of the game is using " "$tmp/err" || { echo "FAIL: no line on stderr"; cat "$tmp/err"; exit 1; }
[ "$(windows)" -eq 2 ] || { echo "FAIL: no dialog"; xwininfo -root -tree | grep murko; exit 1; }
# The second window is the dialog: far smaller than a game window.
height=$(xwininfo -root -tree | grep '"murko"' | sed -n 's/.* [0-9]*x\([0-9]*\)+.*/\1/p' | sort -n | head -1)
[ "$height" -lt 300 ] || { echo "FAIL: the second window is not a dialog ($height high)"; exit 1; }
kill -0 "$second" || { echo "FAIL: the dialog went before anyone read it"; exit 1; }
echo ok
