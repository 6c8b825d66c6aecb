#!/bin/sh
# Plays the desktop window through tools/playthrough with the maker's ads on,
# served by a murko-server of its own on a free port, on one display shape.
#   playthrough_with_server.sh PLAYTHROUGH MURKO MURKO_SERVER SHAPE RUNS
set -eu
tool=$1 murko=$2 server=$3 shape=$4 runs=$5
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
"$server" --listen 127.0.0.1:0 --data "$work/server" >"$work/server.log" 2>&1 &
pid=$!
url=""
for _ in $(seq 50); do
  url=$(sed -n 's/^murko-server: listening on \(http:[^ ]*\).*/\1/p' "$work/server.log")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "murko-server did not start:"; cat "$work/server.log"; exit 1; }
python3 "$tool" "$work/out" --murko "$murko" --shapes "$shape" --runs "$runs" --server "$url"
