#!/usr/bin/env bash
# Runs every benchmark of the given build folder and prints its figures.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b") =="
    QT_QPA_PLATFORM=offscreen:configfile="$(pwd)/tests/screens-1920x1080.json" "$b"
done
