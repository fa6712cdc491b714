#!/usr/bin/env bash
# The command line of the program: --help and --version print and exit without reaching any
# window system; anything else unknown is refused with exit status 2.
# Usage: tool_cli.sh VELTO
set -uo pipefail
velto=$1
fail() { echo "FAILED: $*" >&2; exit 1; }

# No display at all: the options must not need one.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$velto" "$@"; }

out=$(run --help 2>&1); rc=$?
[ $rc -eq 0 ] || fail "--help exited $rc: $out"
grep -q '^Usage: velto' <<<"$out" || fail "--help printed no usage: $out"
grep -q -- '--version' <<<"$out" || fail "--help does not name --version"
out=$(run -h 2>&1); [ $? -eq 0 ] && grep -q '^Usage: velto' <<<"$out" || fail "-h: $out"

out=$(run --version 2>&1); rc=$?
[ $rc -eq 0 ] || fail "--version exited $rc"
grep -Eq '^velto [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" || fail "--version printed: $out"

for bad in --bogus -x extra-argument; do
    out=$(run "$bad" 2>&1); rc=$?
    [ $rc -eq 2 ] || fail "$bad exited $rc, not 2: $out"
    grep -q "velto --help" <<<"$out" || fail "$bad: no pointer to --help: $out"
done
echo "tool_cli: passed"
