#!/usr/bin/env bash
# Runs every benchmark of the given build folder and prints its figures, then compares
# velto-check with python3-srt on a generated SubRip file.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b") =="
    QT_QPA_PLATFORM=offscreen:configfile="$(pwd)/tests/screens-1920x1080.json" "$b"
done
echo "== srt_compare (velto-check vs python3-srt) =="
bash bench/srt_compare.sh "$build"
