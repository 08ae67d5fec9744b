#!/bin/sh
# Runs tests of a test program as an ordinary user: file modes do not bind
# root, so tests of read-only and unreadable files skip when the suite runs
# as root (as CI does). Here they run again as "nobody", from a copy of the
# program that user may read, and a skip counts as a failure.
# usage: run_unprivileged.sh TEST-PROGRAM GTEST-FILTER
set -eu
program=$1
filter=$2
if [ "$(id -u)" != 0 ]; then
  echo "not root: the tests ran as an ordinary user in the main run"
  exit 77
fi
dir=$(mktemp -d /tmp/kv-unprivileged.XXXXXX)
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/"
mkdir "$dir/home"
chown -R 65534:65534 "$dir"
chmod 755 "$dir"
out=$(cd "$dir" && setpriv --reuid=65534 --regid=65534 --clear-groups \
        env HOME="$dir/home" TMPDIR="$dir" "$dir/$(basename "$program")" --gtest_filter="$filter" 2>&1) || {
  echo "$out"
  exit 1
}
echo "$out"
if echo "$out" | grep -q '\[  SKIPPED \]'; then
  echo "a test skipped as an ordinary user"
  exit 1
fi
echo "$out" | grep -q '\[  PASSED  \]'
