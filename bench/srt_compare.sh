#!/usr/bin/env bash
# Whole-process time of velto-check against Debian's python3-srt, both reading the same generated
# 20,000-title SubRip file, side by side in one run; prints the median of each and their ratio
# (goal: velto-check at most a quarter of python3-srt).
set -euo pipefail
build=${1:-build}
check="$build/velto-check"
gen="$build/bench/bench_core_readers"
runs=${VELTO_BENCH_RUNS:-15}
python=/usr/bin/python3 # Debian's interpreter, where python3-srt is installed

for tool in "$check" "$gen"; do
    if [ ! -x "$tool" ]; then
        echo "srt_compare: $tool is missing; build first (make bench)" >&2
        exit 1
    fi
done
if ! "$python" -c 'import srt' 2>/dev/null; then
    echo "srt_compare: python3-srt is not installed (VELTO_BENCH_DEPS=1 bash scripts/install-deps.sh)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
srt="$work/titles.srt"
"$gen" --write "$srt"
echo "file: 20000 titles, $(stat -c %s "$srt") bytes"

peer_cmd="$python -c 'import srt,sys; list(srt.parse(open(sys.argv[1],encoding=\"utf-8\").read()))' $srt"
velto_cmd="$check $srt"
export QT_QPA_PLATFORM=offscreen

# The peer must really parse the file, and velto-check must find it clean.
"$python" -c 'import srt,sys; n=len(list(srt.parse(open(sys.argv[1],encoding="utf-8").read()))); assert n == 20000, n' "$srt"
"$check" "$srt" >/dev/null

median_ms() { # reads one duration in seconds per line, prints the median in ms
    sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m * 1000 }'
}

if command -v hyperfine >/dev/null 2>&1; then
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/times.json" "$velto_cmd" "$peer_cmd" >/dev/null 2>&1
    velto=$("$python" -c 'import json,sys; print("\n".join(map(str, json.load(open(sys.argv[1]))["results"][0]["times"])))' "$work/times.json" | median_ms)
    peer=$("$python" -c 'import json,sys; print("\n".join(map(str, json.load(open(sys.argv[1]))["results"][1]["times"])))' "$work/times.json" | median_ms)
else
    # Without hyperfine: alternate the two commands, timing each run with the shell's clock.
    : >"$work/velto" && : >"$work/peer"
    for _ in $(seq "$runs"); do
        for which in velto peer; do
            cmd=$velto_cmd && [ "$which" = peer ] && cmd=$peer_cmd
            start=$(date +%s.%N)
            eval "$cmd" >/dev/null
            end=$(date +%s.%N)
            echo "$end - $start" | bc -l >>"$work/$which"
        done
    done
    velto=$(median_ms <"$work/velto")
    peer=$(median_ms <"$work/peer")
fi

ratio=$(awk -v a="$velto" -v b="$peer" 'BEGIN { printf "%.2f", a / b }')
echo "velto-check median: $velto ms"
echo "python3-srt median: $peer ms"
echo "ratio velto-check / python3-srt: $ratio (goal: 0.25 or less)"
