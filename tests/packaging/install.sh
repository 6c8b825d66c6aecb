#!/bin/sh
# cmake --install into a scratch prefix: the menu entry, the icons, the
# metadata and the manual page are in place and valid, and the game started
# from there finds its own assets and plays.
# usage: install.sh BUILD_DIR
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.murko.murko
fail() { echo "install: $*" >&2; exit 1; }

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"; fail "metainfo does not validate"; }
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the menu entry names another icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "icon $png is not $size pixels: $(file "$png")"
done
for shot in title japan area battle; do
  file "$prefix/share/doc/murko/screenshots/$shot.png" | grep -q "PNG image data, 640 x 960," || fail "no screenshot $shot"
done
zcat "$prefix/share/man/man6/murko.6.gz" | grep -qF 'render\-scale' || fail "the manual page lacks an option of --help"
[ -f "$prefix/share/murko/layouts/HomeScene.json" ] || fail "assets not in share/murko"
[ -x "$prefix/bin/murko-server" ] || fail "no murko-server in bin/"
# The web engine is a module beside bin/, and the game itself links no WebKit.
module="$prefix/lib/murko/engine/murko-webkit.so"
[ -f "$module" ] || fail "no web engine module in lib/murko/engine/"
readelf -d "$module" | grep -q 'NEEDED.*libwebkit2gtk' || fail "the module does not link WebKit"
! readelf -d "$prefix/bin/murko" | grep -qE 'NEEDED.*(webkit|gtk)' || fail "the game links WebKit or GTK"
zcat "$prefix/share/man/man1/murko-server.1.gz" | grep -qF 'listen' || fail "no manual page of murko-server"
grep -q '^ExecStart=/usr/.*/murko-server ' "$prefix/lib/systemd/system/murko-server.service" ||
  fail "no murko-server.service in lib/systemd/system/"

# Started from the prefix, with nothing pointing it at the source tree.
unset MURKO_ASSETS
"$prefix/bin/murko" --version | grep -qx "assets: $prefix/share/murko" ||
  fail "the installed game uses other assets: $("$prefix/bin/murko" --version)"
"$prefix/bin/murko" --headless --data-dir "$prefix/record" --script "$here/play.murko" >"$prefix/play.log" ||
  { cat "$prefix/play.log"; fail "the installed game does not play"; }
# And in a window it opens the module from there for its first page.
sh "$here/finds_engine.sh" "$prefix/bin/murko" "$module" || fail "the installed game does not find its web engine"
echo "installed and played from $prefix"
