#!/usr/bin/env bash
# velto-check on paths that are no title files: a FIFO nobody writes to, links to endless devices,
# an endless pipe as standard input. Each ends at once with "Not a regular file" and exit status 2;
# an empty file is a problem of its own ("no titles", exit status 1).
# Usage: tool_hostile.sh VELTO_CHECK
set -uo pipefail
check=$1
fail() { echo "FAILED: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkfifo "$tmp/fifo.srt"
ln -s /dev/zero "$tmp/zero.srt"
ln -s /dev/urandom "$tmp/random.txt"
for f in "$tmp/fifo.srt" "$tmp/zero.srt" "$tmp/random.txt"; do
    out=$(timeout 60 "$check" "$f" 2>&1); rc=$?
    [ $rc -eq 2 ] || fail "$(basename "$f"): exit $rc, not 2: $out"
    grep -q "Not a regular file" <<<"$out" || fail "$(basename "$f"): $out"
done
out=$(yes "endless" | timeout 60 "$check" /dev/stdin 2>&1); rc=$?
[ $rc -eq 2 ] || fail "an endless pipe: exit $rc, not 2: $out"

: >"$tmp/empty.srt"
out=$(timeout 60 "$check" "$tmp/empty.srt" 2>&1); rc=$?
[ $rc -eq 1 ] || fail "empty file: exit $rc, not 1: $out"
grep -q "no titles" <<<"$out" || fail "empty file: $out"
echo "tool_hostile: passed"
