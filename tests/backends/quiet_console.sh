#!/bin/sh
# The desktop game with the maker's server on, under an X server with no sound
# device, prints only its own lines: no ALSA complaints, no warnings of the
# web engine's page processes.
# usage: quiet_console.sh MURKO MURKO_SERVER
set -eu
murko=$1 server=$2
tmp=$(mktemp -d)
cleanup() {
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null || :
  rm -rf "$tmp"
}
trap cleanup EXIT
"$server" --listen 127.0.0.1:0 --data "$tmp/server" > "$tmp/server.out" 2> "$tmp/server.log" &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$tmp/server.out" 2>/dev/null && break; sleep 0.1; done
url=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$tmp/server.out")
[ -n "$url" ] || { echo "FAIL: murko-server did not start"; exit 1; }

# Long enough for the pages to load in their processes; then closed as a
# window manager closes it.
env -u SDL_AUDIODRIVER XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$0" --data-dir "$1" --server "$2" --push-server "$2" 2> "$3" &
    pid=$!
    sleep 10
    kill -TERM $pid
    wait $pid' "$murko" "$tmp/data" "$url" "$tmp/err"
# Proof that the pages were asked for, so their processes ran.
grep -q "murko_fotter" "$tmp/server.log" || { echo "FAIL: no page was loaded"; cat "$tmp/server.log"; exit 1; }
others=$(grep -v '^murko: ' "$tmp/err" || :)
if [ -n "$others" ]; then
  echo "FAIL: lines that are not the game's own:"; cat "$tmp/err"; exit 1
fi
echo ok
