#!/usr/bin/env bash
# Timed playback of a .srt file on a real X server: Space starts the clock at title 1's time in,
# and screenshots stamped by the monotonic clock show each title for its own length, the empty
# display between, and a pause that keeps the title up for as long as it lasts. Title 1 runs from
# 5.0 to 7.0 s, title 2 from 8.5 to 12.0 s. The machine may be loaded: each transition is only known
# to lie between two screenshots, and every comparison allows that plus a margin.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

GRID="34,34,34"      # title table background
MARGIN=1.0           # seconds allowed beyond what the screenshots bound (a busy machine delays ticks)

now() {
    local up
    read -r up _ </proc/uptime
    echo "$up"
}

# One screenshot into shot-N.png; sets shot_file, shot_s and shot_e (the monotonic times before
# and after it) and shot_what (title or empty).
n=0
shoot() {
    n=$((n + 1))
    shot_file="$E2E_TMP/shot-$n.png"
    shot_s=$(now)
    e2e_shot "$shot_file"
    shot_e=$(now)
    if [ "$(e2e_band_lit "$shot_file")" -gt 20 ]; then shot_what=title; else shot_what=empty; fi
}

# Polls until the band shows $1 (title / empty), for at most $2 seconds. The change happened
# after the last shot that did not see it began and before the first that did ended: sets lo and
# hi to those times, and on_file to the shot that saw it.
wait_for() {
    local want=$1 limit=$2 t0
    t0=$(now)
    lo=$t0
    while :; do
        shoot
        if [ "$shot_what" = "$want" ]; then
            hi=$shot_e on_file=$shot_file
            return 0
        fi
        lo=$shot_s
        awk -v a="$shot_e" -v b="$t0" -v l="$limit" 'BEGIN { exit !(a - b > l) }' &&
            e2e_fail "the display did not become $want within $limit s"
    done
}

# check LOW HIGH WANT WHAT: fails unless LOW - MARGIN <= WANT <= HIGH + MARGIN.
check() {
    awk -v lo="$1" -v hi="$2" -v w="$3" -v m="$MARGIN" 'BEGIN { exit !(lo - m <= w && w <= hi + m) }' ||
        e2e_fail "$4: expected $3 s, the screenshots bound it to $1 .. $2 s"
    echo "$4: $3 s expected, seen between $(printf '%.2f' "$1") and $(printf '%.2f' "$2") s"
}

sub() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

open_title "$data/playback_timed.srt"
wait_grid grid.png >/dev/null
wait_for empty 10

# Start: title 1 comes at the first tick, 0.1 s after the key.
t_key=$(now)
xdotool key space
wait_for title 3
check "$(sub "$lo" "$t_key")" "$(sub "$hi" "$t_key")" 0.1 "title 1 after Space"
t1_lo=$lo t1_hi=$hi t1_file=$on_file
keep_shot() { [ -n "${VELTO_E2E_KEEP:-}" ] && cp "$1" "$VELTO_E2E_KEEP/playback-$2.png"; return 0; }
keep_shot "$t1_file" title1

# Title 1 stays 2.0 s, then the empty display for 1.5 s until title 2.
wait_for empty 5
check "$(sub "$lo" "$t1_hi")" "$(sub "$hi" "$t1_lo")" 2.0 "title 1 shown for"
gap_lo=$lo gap_hi=$hi
keep_shot "$on_file" gap
wait_for title 5
check "$(sub "$lo" "$gap_hi")" "$(sub "$hi" "$gap_lo")" 1.5 "empty display between the titles"
check "$(sub "$lo" "$t1_hi")" "$(sub "$hi" "$t1_lo")" 3.5 "title 2 after title 1"
keep_shot "$on_file" title2
convert "$t1_file" -crop "$BAND" +repage "$E2E_TMP/band1.png"
convert "$on_file" -crop "$BAND" +repage "$E2E_TMP/band2.png"
d=$(compare -metric AE "$E2E_TMP/band1.png" "$E2E_TMP/band2.png" null: 2>&1 || true)
[ "$d" != 0 ] || e2e_fail "titles 1 and 2 look the same"

# Pause during title 2: it stays up while the pause lasts, and is shown for its own 3.5 s besides.
t2_lo=$lo t2_hi=$hi
t_paus=$(now)
xdotool key space
while awk -v a="$(now)" -v b="$t_paus" 'BEGIN { exit !(a - b < 3.0) }'; do
    shoot
    [ "$shot_what" = title ] || e2e_fail "the display emptied during the pause, $(sub "$shot_s" "$t_paus") s after it"
done
keep_shot "$shot_file" paused
t_resu=$(now)
xdotool key space
wait_for empty 8
paus=$(sub "$t_resu" "$t_paus")
check "$(sub "$(sub "$lo" "$t2_hi")" "$paus")" "$(sub "$(sub "$hi" "$t2_lo")" "$paus")" 3.5 \
    "title 2 shown for, besides the $paus s pause"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "timed playback shows the titles on time, empties between them, and pauses"
