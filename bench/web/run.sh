#!/bin/sh
# scripts/bench --web: the browser build's budgets in one run, on loopback,
# each beside its floor measured in the same run. Builds the site
# (scripts/web), the floor page (bench/web/), the native draw benchmark and
# murko-server (build-bench/), installs chromium and puppeteer-core when
# missing, serves the site with murko-server and prints one table.
#   bench/web/run.sh [--minutes N] [--tsv] [--shots DIR] [--only PARTS]
#     N minutes of play before memory is read (5); DIR gets screenshots of the
#     rush and of the play's end, to see that they were where they should be;
#     PARTS, some of size,first,rush,memory, runs only those
set -eu
cd "$(dirname "$0")/../.."
minutes=5
tsv=0
shots=""
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --tsv) tsv=1; shift ;;
    --shots) shots=$2; mkdir -p "$shots"; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: scripts/bench --web [--minutes N] [--tsv] [--shots DIR] [--only PARTS]" >&2; exit 2 ;;
  esac
done
case "$minutes" in
  ''|*[!0-9.]*) echo "scripts/bench --web: --minutes takes a number" >&2; exit 2 ;;
esac

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
missing=""
command -v chromium >/dev/null 2>&1 || missing="$missing chromium"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing >&2
fi

site=$(scripts/web | tail -n 1)
# The floor: the same emscripten and SDL2, configured as scripts/web does.
NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"; export NODE_PATH
floor=build-web/bench-floor
[ -f "$floor/build.ninja" ] || emcmake cmake -S bench/web -B "$floor" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMURKO_WEB_DEPS="$(pwd)/build-web/deps/prefix" >/dev/null
cmake --build "$floor" >/dev/null

scripts/deps
dir=build-bench
[ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target bench_budgets murko-server >/dev/null
[ -d web/node_modules/puppeteer-core ] ||
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The native side of the rush frame: the desktop's software draw of it.
"$dir/bench/bench_budgets" --only draw.area_rush >"$work/lines" 2>/dev/null
native=$(awk -F '\t' '$1 == "draw.area_rush" { print $2 }' "$work/lines")
[ -n "$native" ] || { echo "scripts/bench --web: the native draw.area_rush gave no figure" >&2; exit 1; }
node bench/web/bench.js --site "$site" --floor "$floor" --server "$dir/server/murko-server" \
  --native-ms "$native" --minutes "$minutes" ${shots:+--shots "$shots"} ${only:+--only "$only"} >>"$work/lines"

if [ $tsv = 1 ]; then
  cat "$work/lines"
  exit 0
fi
awk -F '\t' '
  function verdict(ok) { return ok ? "met" : "NOT MET" }
  function budget(name, v, ratio) {
    if (name == "draw.area_rush") return "(the native side of web.rush_frame)";
    if (name == "web.transfer") return sprintf("<= 8 MB: %s", verdict(v <= 8));
    if (name == "web.first_frame.title") return sprintf("<= 2000 ms, <= 3x: %s", verdict(v <= 2000 && ratio <= 3));
    if (name == "web.first_frame.uncovered") return "(the same title without its loading cover: the game starts it 10 steps on)";
    if (name == "web.rush_frame") return sprintf("<= 2x: %s", verdict(ratio <= 2));
    if (name == "web.rush_frame.unsynced") return sprintf("(the page thread only) <= 2x: %s", verdict(ratio <= 2));
    # 720 steps in 30 s, each drawn: a whole second may see 23 or 25 as
    # animation frames fall against the 24 Hz steps.
    if (name == "web.frame_rate") return sprintf(">= 24 held 30 s: %s", verdict(v >= 23.9));
    if (name == "web.frame_rate.worst_second") return sprintf(">= 23 every second: %s", verdict(v >= 23));
    if (name ~ /^web\.memory/) return sprintf("<= 128 MB: %s", verdict(v <= 128));
    return "";
  }
  BEGIN {
    floors["draw.area_rush"] = "one-picture frame"; floors["web.site"] = "uncompressed";
    floors["web.transfer"] = "floor page visit"; floors["web.first_frame"] = "floor page";
    floors["web.rush_frame"] = "native draw.area_rush"; floors["web.frame_rate"] = "the stage rate";
    floors["web.memory"] = "floor page";
    printf "%-29s %10s %-3s  %-21s %10s %8s  %s\n", "measure", "value", "", "floor", "", "ratio", "budget"
  }
  {
    kind = $1;
    if (kind ~ /^web\.site\./) kind = "web.site";
    if (kind ~ /^web\.rush_frame/) kind = "web.rush_frame";
    if (kind ~ /^web\.first_frame/) kind = "web.first_frame";
    if (kind ~ /^web\.frame_rate/) kind = "web.frame_rate";
    if (kind ~ /^web\.memory/) kind = "web.memory";
    printf "%-29s %10.3f %-3s  %-21s %10.3f %8.2f  %s\n", $1, $2, $3, floors[kind], $4, $5, budget($1, $2, $5)
  }' "$work/lines"
