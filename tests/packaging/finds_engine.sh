#!/bin/sh
# The game at GAME, started in a window on an X server of its own with a
# server set (one that never answers), opens the web engine's module at
# MODULE for its first page: the module shows among the process's mappings.
# usage: finds_engine.sh GAME MODULE
set -eu
game=$1
module=$(realpath "$2")
fail() { echo "finds_engine: $*" >&2; exit 1; }
work=$(mktemp -d)
xpid=""
gpid=""
cleanup() {
  [ -n "$gpid" ] && kill -9 "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
command -v Xvfb >/dev/null || fail "no Xvfb"

Xvfb -displayfd 3 -screen 0 1024x1100x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/display" ] || fail "Xvfb did not start"

unset MURKO_WEB_ENGINE MURKO_ASSETS
DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
  "$game" --data-dir "$work/record" --server http://127.0.0.1:9 >"$work/out" 2>"$work/err" &
gpid=$!
i=0
while [ $i -lt 300 ]; do
  if grep -qF "$module" "/proc/$gpid/maps" 2>/dev/null; then
    echo "$game opened $module"
    exit 0
  fi
  ! grep -q "module could not be opened" "$work/err" || { cat "$work/err"; fail "the module did not open"; }
  kill -0 "$gpid" 2>/dev/null || { cat "$work/err"; fail "the game ended before opening the module"; }
  sleep 0.1
  i=$((i + 1))
done
cat "$work/err"
fail "the game did not open $module within 30 s"
