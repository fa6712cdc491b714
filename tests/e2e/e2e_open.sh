#!/usr/bin/env bash
# The real program on an X server opens title files through Ctrl+O and the file picker: the full
# path typed into the file name field and Return. The grid then shows the titles; a faulty file
# ends with the problems message.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

GREEN="51,255,51"   # message box panel
GRID="34,34,34"     # title table background

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# 1. a sound .srt file: the grid with its titles, no message
open_path "$data/open_three.srt" srt
box=$(wait_grid srt-grid.png)
set -- $box
# title text in the table: white pixels inside its area
white=$(convert "$E2E_TMP/srt-grid.png" -crop "${3}x${4}+${1}+${2}" +repage -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:)
[ "$white" -gt 100 ] || e2e_fail "no title text in the grid ($white white pixels)"
[ -z "$(e2e_box "$E2E_TMP/srt-grid.png" "$GREEN")" ] || e2e_fail "a message box is open after a sound file"

# 2. a .txt file over the loaded one: the question comes first, answered Yes
xdotool key ctrl+o
box=$(e2e_wait_box "$E2E_TMP/question.png" "$GREEN" 150 50)
keep question.png
set -- $box
xdotool mousemove $(($1 + $3 / 2 - 45)) $(($2 + $4 - 20)) click 1
pick_file "$data/open_three.txt" txt
confirm_settings
wait_grid txt-grid.png >/dev/null

# 3. a faulty .srt file: the stop offers to read on with repairs; taken, the problems message
# follows and the grid holds every title
xdotool key ctrl+o
box=$(e2e_wait_box "$E2E_TMP/question2.png" "$GREEN" 150 50)
set -- $box
xdotool mousemove $(($1 + $3 / 2 - 45)) $(($2 + $4 - 20)) click 1
pick_file "$data/open_stop.srt" stop
confirm_settings
box=$(e2e_wait_box "$E2E_TMP/stop-message.png" "$GREEN" 150 50)
keep stop-message.png
set -- $box
asked=$4
xdotool mousemove $(($1 + $3 / 2 - 45)) $(($2 + $4 - 20)) click 1
# the question of two lines gives way to the one-line problems message
for _ in $(seq 1 300); do
    box=$(e2e_wait_box "$E2E_TMP/repair-message.png" "$GREEN" 150 50)
    set -- $box
    [ "$4" -lt "$asked" ] && break
    sleep 0.1
done
[ "$4" -lt "$asked" ] || e2e_fail "the repaired read gave no problems message"
keep repair-message.png
set -- $box
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 20)) click 1
e2e_wait_gone "$E2E_TMP/stop-done.png" "$GREEN"
wait_grid stop-grid.png >/dev/null
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "velto opens .srt and .txt files through the picker and reports a faulty file"
