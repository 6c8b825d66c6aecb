#!/bin/sh
# The browser tests: builds the site (incrementally), installs Debian's
# chromium and the tests' npm packages when missing, and runs them.
# usage: run-browser.sh NATIVE_MURKO MURKO_SERVER [MURKO_BOT TEST_FILE]
set -eu
native=$1
server=$2
bot=${3:-}
tests=${4:-tests/browser.test.js}
cd "$(dirname "$0")/../.."
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
missing=""
command -v chromium >/dev/null 2>&1 || missing="$missing chromium"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing
fi
site=$(scripts/web | tail -1)
if [ ! -d web/node_modules/puppeteer-core ]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
fi
cd web
# A failing test leaves its screenshots in the build's Testing folder.
out="$(cd "$(dirname "$native")" && pwd)/Testing/web"
mkdir -p "$out" 2>/dev/null || out=$(mktemp -d)
MURKO_SITE="$site" MURKO_NATIVE="$native" MURKO_SERVER="$server" MURKO_BOT="$bot" MURKO_TEST_OUT="${MURKO_TEST_OUT:-$out}" \
  exec node --test "$tests"
