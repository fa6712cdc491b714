#!/usr/bin/env bash
# File info, go to and find on a real X server: a faulty .srt file of 120 titles is opened, Ctrl+I
# shows the file info window over the grid with its problem rows, a click on the first problem
# puts its title on the display; Ctrl+F with a word and Return, then F3, show the titles found;
# Ctrl+G 100 and Return shows title 100. After each jump the display band at the top of the
# screen must show a title different from the one before.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

GREEN="51,255,51" # message box and the go-to / find dialogs
RED="255,0,0"     # the problem label cells of the file info
GRID="34,34,34"   # the tables of the grid and of the file info

# Polls (bounded) until the display band shows a title that differs from the one in $2 (a
# screenshot, or "none"); the screenshot stays in $1.
wait_title() {
    local file=$1 before=$2 i n=""
    for i in $(seq 1 100); do
        e2e_shot "$file"
        n=$(e2e_band_lit "$file")
        if [ "$n" -gt 20 ] && { [ "$before" = none ] || [ "$(e2e_band_diff "$before" "$file")" != 0 ]; }; then
            keep "$(basename "$file")"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no new title on the display ($n lit pixels) $3"
}

# Waits for a go-to or find dialog, types $1 into its field and confirms with Return.
dial_type() {
    local box
    box=$(e2e_wait_box "$E2E_TMP/$2-dial.png" "$GREEN" 140 60)
    keep "$2-dial.png"
    xdotool type --delay 20 "$1"
    xdotool key Return
    e2e_wait_gone "$E2E_TMP/$2-gone.png" "$GREEN"
}

# 120 titles "Title k"; title 12 has a full stop before its milliseconds (one problem), titles 57
# and 88 hold the word searched for.
srt="$E2E_TMP/work/faulty.srt"
mkdir -p "$E2E_TMP/work"
for k in $(seq 1 120); do
    sep=","
    [ "$k" = 12 ] && sep="."
    text="Title $k"
    [ "$k" = 57 ] && text="The lighthouse keeper"
    [ "$k" = 88 ] && text="LIGHTHOUSE in the fog"
    printf '%d\n00:%02d:%02d%s000 --> 00:%02d:%02d,500\n%s\n\n' "$k" $((k / 60)) $((k % 60)) "$sep" \
        $((k / 60)) $((k % 60)) "$text"
done >"$srt"

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

xdotool key ctrl+o
pick_file "$srt" srt
# The settings choice, where there is one: its confirm button near the bottom of the dialog.
for i in $(seq 1 100); do
    conf=$(xdotool search --onlyvisible --pid "$E2E_VELTO_PID" 2>/dev/null | grep -v "^$win\$" | head -n 1 || true)
    [ -n "$conf" ] && break
    sleep 0.1
done
shot="$E2E_TMP/after-open.png"
e2e_shot "$shot"
if [ -n "$conf" ] && [ -z "$(e2e_box "$shot" "$GREEN")" ]; then
    xdotool mousemove --window "$conf" 150 140 click 1
fi
# The problems message: OK.
box=$(e2e_wait_box "$E2E_TMP/problems.png" "$GREEN" 150 50)
keep problems.png
set -- $box
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 20)) click 1
e2e_wait_gone "$E2E_TMP/problems-gone.png" "$GREEN"
[ "$(e2e_band_lit "$E2E_TMP/problems-gone.png")" -eq 0 ] || e2e_fail "a title is on the display before any step"

# Ctrl+I: the file info window with one problem row (its red label cell).
# The dark tables reach higher once the file info table stands over the top of the grid.
set -- $(e2e_box "$E2E_TMP/problems-gone.png" "$GRID")
grid_top=$2
xdotool key ctrl+i
for i in $(seq 1 100); do
    e2e_shot "$E2E_TMP/info-open.png"
    set -- $(e2e_box "$E2E_TMP/info-open.png" "$GRID")
    [ "$2" -lt "$grid_top" ] && break
    [ "$i" = 100 ] && e2e_fail "no file info window over the grid"
    sleep 0.1
done
keep info-open.png
# Over a grid of the usual height the problem rows lie below the fold: the wheel brings them up.
xdotool mousemove $(($1 + 300)) $(($2 + 40))
for i in 1 2 3 4 5 6; do xdotool click 5; done
box=$(e2e_wait_box "$E2E_TMP/info.png" "$RED" 150 12)
keep info.png
set -- $box
# The problem's own text, right of its label: title 12.
xdotool mousemove $(($1 + $3 + 80)) $(($2 + $4 / 2)) click 1
wait_title "$E2E_TMP/title12.png" none "after the click on the problem"

# Ctrl+F, a word in capitals, Return: title 57; F3: title 88.
xdotool key ctrl+f
dial_type LightHouse find
wait_title "$E2E_TMP/title57.png" "$E2E_TMP/title12.png" "after the search"
xdotool key F3
wait_title "$E2E_TMP/title88.png" "$E2E_TMP/title57.png" "after F3"

# Ctrl+G 100 Return: title 100.
xdotool key ctrl+g
dial_type 100 goto
wait_title "$E2E_TMP/title100.png" "$E2E_TMP/title88.png" "after go to 100"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "file info leads to a problem's title; find, find next and go to show the titles found"
