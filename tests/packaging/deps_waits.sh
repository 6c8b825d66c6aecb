#!/bin/sh
# scripts/deps, with apt busy: an apt-get that finds its lock taken twice is
# run again until it gets it, and the packages are then installed. One that
# fails for another reason fails at once with its own message.
# usage: deps_waits.sh SOURCE_DIR
set -eu
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
# Every package but xdg-utils is there.
cat > "$tmp/bin/dpkg-query" <<'SH'
#!/bin/sh
for last; do :; done
[ "$last" = xdg-utils ] && exit 1
printf 'install ok installed'
SH
cat > "$tmp/bin/apt-get" <<'SH'
#!/bin/sh
n=$(cat "$FAKE_APT/calls" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > "$FAKE_APT/calls"
echo "$*" >> "$FAKE_APT/log"
case "$FAKE_APT_MODE" in
  busy) if [ $n -le 2 ]; then echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt)" >&2; exit 100; fi ;;
  broken) echo "E: Unable to locate package xdg-utils" >&2; exit 100 ;;
esac
exit 0
SH
printf '#!/bin/sh\nexec "$@"\n' > "$tmp/bin/sudo"
printf '#!/bin/sh\n' > "$tmp/bin/sleep"
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH" FAKE_APT="$tmp" DEBIAN_FRONTEND=noninteractive

FAKE_APT_MODE=busy sh "$src/scripts/deps" > "$tmp/out" 2>&1 || { cat "$tmp/out"; echo "FAIL: deps gave up on a busy apt"; exit 1; }
grep -q "waiting for another program" "$tmp/out" || { cat "$tmp/out"; echo "FAIL: no word of the wait"; exit 1; }
grep -q "install .*xdg-utils" "$tmp/log" || { cat "$tmp/log"; echo "FAIL: xdg-utils not installed"; exit 1; }

rm -f "$tmp/calls" "$tmp/log"
if FAKE_APT_MODE=broken sh "$src/scripts/deps" > "$tmp/out" 2>&1; then echo "FAIL: a real failure passed"; exit 1; fi
grep -q "Unable to locate package" "$tmp/out" || { cat "$tmp/out"; echo "FAIL: the reason was lost"; exit 1; }
[ "$(cat "$tmp/calls")" = 1 ] || { echo "FAIL: a real failure was tried again"; exit 1; }
echo ok
