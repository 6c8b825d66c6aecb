#!/bin/sh
# Every driver script prints the same, byte for byte, and ends with the same
# exit code, from the driver built for node as from the native one.
# usage: node-matches-native.sh NATIVE_MURKO
set -u
native=$1
cd "$(dirname "$0")/../.."
built=$(scripts/web --node) || { echo "the node build failed"; exit 1; }
node_js=$(echo "$built" | tail -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0; passed=0
for script in tests/scripts/*.murko; do
  name=$(basename "$script" .murko)
  mkdir -p "$work/$name/n" "$work/$name/w"
  env -u DISPLAY "$native" --headless --data-dir "$work/$name/n" --script "$script" >"$work/$name.native" 2>&1
  rn=$?
  node "$node_js" --headless --data-dir "$work/$name/w" --script "$script" >"$work/$name.node" 2>&1
  rw=$?
  if [ "$rn" -eq "$rw" ] && cmp -s "$work/$name.native" "$work/$name.node"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "differs: $name (exit $rn native, $rw node)"
    diff "$work/$name.native" "$work/$name.node" | head -20
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
