#!/bin/sh
# The Debian package: scripts/package makes it, its Depends name the shared
# libraries, lintian finds neither error nor warning in it (its notes are
# shown), and unpacked into a scratch root the game there plays and opens its
# web engine.
# usage: package.sh SOURCE_DIR
set -eu
src=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

"$src/scripts/package" >"$root/package.log" 2>&1 || { cat "$root/package.log"; fail "scripts/package failed"; }
deb=$(tail -n 1 "$root/package.log")
case "$deb" in *.deb) ;; *) fail "the last line is not the package: $deb" ;; esac
[ "$(basename "$deb")" = "murko_$(dpkg-deb -f "$deb" Version)_amd64.deb" ] || fail "badly named: $deb"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libwebkit2gtk-4.1-0 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libcurl4 libc6; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

lintian --tag-display-limit 0 "$deb" >"$root/lintian.log" 2>&1 || true
grep -v "running with root privileges" "$root/lintian.log" || true
! grep -q "^[EW]: " "$root/lintian.log" || fail "lintian reports errors or warnings"

dpkg -x "$deb" "$root/fs"
unset MURKO_ASSETS
game="$root/fs/usr/games/murko"
module="$root/fs/usr/lib/murko/engine/murko-webkit.so"
[ -f "$module" ] || fail "no web engine module in the package"
! dpkg-deb --ctrl-tarfile "$deb" | tar -xO 2>/dev/null | grep -q ldconfig || fail "the package's scripts run ldconfig"
"$root/fs/usr/games/murko-server" --help >/dev/null || fail "no murko-server in the package"
# The server's service: what it starts is in the package, and it is sandboxed.
unit="$root/fs/usr/lib/systemd/system/murko-server.service"
[ -f "$unit" ] || fail "no murko-server.service in the package"
grep -q '^ExecStart=/usr/games/murko-server ' "$unit" || fail "the service starts something else: $(grep ExecStart "$unit")"
for key in DynamicUser=yes StateDirectory=murko-server NoNewPrivileges=yes ProtectSystem=strict PrivateTmp=yes \
  ProtectHome=yes; do
  grep -qx "$key" "$unit" || fail "the service lacks $key"
done
if command -v systemd-analyze >/dev/null; then
  exposure=$(systemd-analyze security --offline=yes "$unit" 2>/dev/null | sed -n 's/.*Overall exposure level for .*: \([0-9.]*\).*/\1/p')
  awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 2.0) }' || fail "the service's exposure is ${exposure:-unknown}, above 2.0"
fi
"$game" --version | grep -qx "assets: $root/fs/usr/share/murko" || fail "the unpacked game uses other assets"
"$game" --headless --data-dir "$root/record" --script "$here/play.murko" >"$root/play.log" ||
  { cat "$root/play.log"; fail "the unpacked game does not play"; }
sh "$here/finds_engine.sh" "$game" "$module" || fail "the unpacked game does not find its web engine"
echo "$deb: unpacked and played"
