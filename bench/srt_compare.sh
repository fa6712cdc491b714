#!/usr/bin/env bash
# Whole-process time of velto-check against Debian's python3-srt, both reading the same generated
# 20,000-title SubRip file: the two run alternately, pinned to one CPU, each run's CPU time taken;
# prints the median of each and a table row (goal: velto-check at most a quarter of python3-srt).
set -euo pipefail
build=${1:-build}
check="$build/velto-check"
gen="$build/bench/bench_core_readers"
runs=${VELTO_BENCH_RUNS:-21}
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

# The peer must really parse the file, and velto-check must find it clean. velto-check runs as a
# user runs it: without the platform variable of the benchmark run.
"$python" -c 'import srt,sys; n=len(list(srt.parse(open(sys.argv[1],encoding="utf-8").read()))); assert n == 20000, n' "$srt"
env -u QT_QPA_PLATFORM "$check" "$srt" >/dev/null

# One CPU, the idlest of those this process may use over a fifth of a second (as the C++
# benchmarks pin themselves).
pin=()
if [ -z "${VELTO_BENCH_NOPIN:-}" ] && command -v taskset >/dev/null; then
    cpu=$("$python" - <<'PY'
import os, time
def idle():
    out = {}
    for line in open("/proc/stat"):
        f = line.split()
        if f[0].startswith("cpu") and f[0][3:].isdigit():
            out[int(f[0][3:])] = int(f[4]) + int(f[5])
    return out
a = idle(); time.sleep(0.2); b = idle()
print(max(sorted(os.sched_getaffinity(0)), key=lambda c: (b.get(c, 0) - a.get(c, 0), c)))
PY
)
    pin=(taskset -c "$cpu")
    echo "pinned to CPU $cpu (the idlest of those it may use)"
else
    echo "not pinned"
fi

env -u QT_QPA_PLATFORM "${pin[@]}" "$python" - "$runs" "$check" "$srt" <<'PY'
import resource, statistics, subprocess, sys
runs, check, srt = int(sys.argv[1]), sys.argv[2], sys.argv[3]
velto_cmd = [check, srt]
peer_cmd = [sys.executable, "-c",
            "import srt,sys; list(srt.parse(open(sys.argv[1],encoding='utf-8').read()))", srt]
def cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime
def once(cmd):
    # the child's CPU time: the time other processes take on the same CPU is not counted
    t = cpu()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return (cpu() - t) * 1000.0
velto, peer = [], []
for i in range(runs + 2):
    # each side first in turn; the first two rounds warm the caches and are not counted
    pair = (velto_cmd, peer_cmd) if i % 2 == 0 else (peer_cmd, velto_cmd)
    times = {id(c): once(c) for c in pair}
    if i >= 2:
        velto.append(times[id(velto_cmd)])
        peer.append(times[id(peer_cmd)])
v, p = statistics.median(velto), statistics.median(peer)
print(f"velto-check median: {v:.1f} ms, python3-srt median: {p:.1f} ms of CPU time ({runs} runs each, alternating)")
ratio = v / p
verdict = "ok" if ratio <= 0.25 else "MISSED"
print(f"ROW\tvelto-check, 20,000 titles, beside python3-srt parsing them (CPU time)\t{v:.3f}\t{p:.3f}\tms\t{ratio:.2f}\t<=0.25x\t{verdict}")
PY
