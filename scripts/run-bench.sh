#!/usr/bin/env bash
# Runs every benchmark of the given build folder (build/bench/bench_* and bench/*.sh; the floor
# programs build/bench/floor_* are run by the benchmarks themselves), shows what each prints, then
# gathers the rows they report (Velto's figure, its floor measured in the same run, the ratio and the
# goal) into one table. Exits 1 when a row missed its goal, a benchmark failed or printed no row.
# VELTO_BENCH_DRIFT_S: seconds of the playback clock's drift run (60, the goal's own span);
# VELTO_BENCH_TIMEOUT_S: the most one benchmark may take before it is stopped and counted as failed.
set -uo pipefail
build=${1:-build}
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen:configfile=$(pwd)/tests/screens-1920x1080.json}
drift=${VELTO_BENCH_DRIFT_S:-60}
limit=${VELTO_BENCH_TIMEOUT_S:-180}
failed=()
norows=()
echo "benchmarks of $build on $(hostname), $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u '+%F %T UTC')"
echo "(each benchmark pins itself to one CPU, the idlest it may use, and says so; VELTO_BENCH_NOPIN=1 leaves it free)"
run() { # name, command...
    local name=$1
    shift
    echo
    echo "== $name =="
    local out start rc
    start=$(date +%s)
    out=$(timeout -k 10 "$limit" "$@" 2>&1)
    rc=$?
    [ $rc -eq 124 ] && out+=$'\n'"$name: stopped after $limit s"
    printf '%s\n' "$out" | grep -v '^ROW	'
    local mine
    mine=$(printf '%s\n' "$out" | grep '^ROW	' | sed "s/^ROW	/$name	/")
    [ -n "$mine" ] && printf '%s\n' "$mine" >>"$rows"
    echo "($name: $(($(date +%s) - start)) s)"
    [ $rc -eq 0 ] || { echo "$name: exit status $rc"; failed+=("$name"); }
    [ -n "$mine" ] || { echo "$name: printed no table row"; norows+=("$name"); }
}
shopt -s nullglob
began=$(date +%s)
for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    case "$(basename "$b")" in
    bench_ui_playback) run "$(basename "$b")" "$b" "$drift" ;;
    *) run "$(basename "$b")" "$b" ;;
    esac
done
for s in bench/*.sh; do
    run "$(basename "$s" .sh)" bash "$s" "$build"
done

echo
echo "== every figure beside its floor ($(($(date +%s) - began)) s in all) =="
{
    printf 'bench\tpath\tvelto\tfloor\tunit\tratio\tgoal\tverdict\n'
    cat "$rows"
} | column -t -s $'\t'
missed=$(grep -c 'MISSED$' "$rows" || true)
total=$(wc -l <"$rows")
if [ "$missed" -eq 0 ] && [ ${#failed[@]} -eq 0 ] && [ ${#norows[@]} -eq 0 ] && [ "$total" -gt 0 ]; then
    echo "verdict: all $total rows within their goals"
else
    echo -n "verdict: $missed of $total rows missed their goals"
    [ ${#failed[@]} -eq 0 ] || echo -n "; failed: ${failed[*]}"
    [ ${#norows[@]} -eq 0 ] || echo -n "; no row from: ${norows[*]}"
    echo
    exit 1
fi
