#!/usr/bin/env bash
# Runs every benchmark of the given build folder, shows what each prints, then gathers the rows
# they report (Velto's figure, its floor measured in the same run, the ratio and the goal) into one
# table. Exits 1 when a row missed its goal.
set -uo pipefail
build=${1:-build}
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen:configfile=$(pwd)/tests/screens-1920x1080.json}
failed=0
run() { # name, command...
    local name=$1
    shift
    echo "== $name =="
    local out
    out=$("$@" 2>&1)
    local rc=$?
    printf '%s\n' "$out" | grep -v '^ROW	'
    printf '%s\n' "$out" | grep '^ROW	' | sed "s/^ROW	/$name	/" >>"$rows"
    [ $rc -eq 0 ] || { echo "$name: exit status $rc"; failed=1; }
}
shopt -s nullglob
for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    run "$(basename "$b")" "$b"
done
for s in bench/*.sh; do
    run "$(basename "$s" .sh)" bash "$s" "$build"
done

echo
echo "== every figure beside its floor =="
{
    printf 'bench\tpath\tvelto\tfloor\tunit\tratio\tgoal\tverdict\n'
    cat "$rows"
} | column -t -s $'\t'
missed=$(grep -c 'MISSED$' "$rows" || true)
total=$(wc -l <"$rows")
if [ "$missed" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$total" -gt 0 ]; then
    echo "verdict: all $total rows within their goals"
else
    echo "verdict: $missed of $total rows missed their goals$([ $failed -eq 1 ] && echo ', and a benchmark failed')"
    exit 1
fi
