#!/usr/bin/env bash
# The real program on an X server opens title files through Ctrl+O and the file picker: the full
# path typed into the file name field and Return. The grid then shows the titles; a faulty file
# ends with the problems message.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

# Bounding box "x y w h" of the pixels of one colour (r,g,b) in a screenshot; empty when none.
e2e_box() {
    local hex
    hex=$(printf '#%02x%02x%02x' ${2//,/ })
    convert "$1" -fill black +opaque "$hex" -fill white -opaque "$hex" -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\3 \4 \1 \2/p'
}

# Polls (bounded) until the screenshot holds a box of colour r,g,b at least w x h; prints "x y w h".
e2e_wait_box() {
    local file=$1 want=$2 minw=$3 minh=$4 i box
    for i in $(seq 1 100); do
        e2e_shot "$file"
        box=$(e2e_box "$file" "$want")
        if [ -n "$box" ]; then
            set -- $box
            if [ "$3" -ge "$minw" ] && [ "$4" -ge "$minh" ]; then
                echo "$box"
                return 0
            fi
        fi
        sleep 0.1
    done
    e2e_fail "no ${minw}x${minh} area of colour $want on the screen"
}

# Polls (bounded) until no pixel of colour r,g,b is left on the screen.
e2e_wait_gone() {
    local file=$1 want=$2 i
    for i in $(seq 1 100); do
        e2e_shot "$file"
        [ -z "$(e2e_box "$file" "$want")" ] && return 0
        sleep 0.1
    done
    e2e_fail "colour $want is still on the screen"
}

keep() {
    [ -n "${VELTO_E2E_KEEP:-}" ] && cp "$E2E_TMP/$1" "$VELTO_E2E_KEEP/$1"
    return 0
}

# Ctrl+O, wait for the picker, type the path into its file name field and confirm with Return.
open_file() {
    local path=$1 shot=$2
    xdotool key --window "$win" ctrl+o
    # the picker's file list is a light grey (#cccccc) panel
    e2e_wait_box "$E2E_TMP/$shot-picker.png" "204,204,204" 300 100 >/dev/null
    keep "$shot-picker.png"
    xdotool type --delay 2 "$path"
    xdotool key Return
}

GREEN="51,255,51"   # message box panel
GRID="34,34,34"     # title table background

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# 1. a sound .srt file: grid with its titles, no message
open_file "$data/open_three.srt" srt
box=$(e2e_wait_box "$E2E_TMP/srt-grid.png" "$GRID" 400 50)
keep srt-grid.png
set -- $box
[ "$3" -ge 400 ] || e2e_fail "grid table too narrow: $box"
# text in the first title row: white pixels inside the table's area
white=$(convert "$E2E_TMP/srt-grid.png" -crop "${3}x${4}+${1}+${2}" -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
[ "$white" -gt 50 ] || e2e_fail "no title text in the grid ($white white pixels)"
[ -z "$(e2e_box "$E2E_TMP/srt-grid.png" "$GREEN")" ] || e2e_fail "a message box is open after a sound file"

# 2. a .txt file over the loaded one: the question, answered Yes with the keyboard (Tab, Return)
xdotool key --window "$win" ctrl+o
qbox=$(e2e_wait_box "$E2E_TMP/question.png" "$GREEN" 150 50)
keep question.png
set -- $qbox
# The question starts on "No"; the first button, "Yes", sits on the left half of the box.
xdotool mousemove $(($1 + $3 / 2 - 45)) $(($2 + $4 - 20)) click 1
e2e_wait_box "$E2E_TMP/txt-picker.png" "204,204,204" 300 100 >/dev/null
keep txt-picker.png
xdotool type --delay 2 "$data/open_three.txt"
xdotool key Return
e2e_wait_gone "$E2E_TMP/txt-picker-gone.png" "204,204,204"
e2e_wait_box "$E2E_TMP/txt-grid.png" "$GRID" 400 50 >/dev/null
keep txt-grid.png

# 3. a faulty .srt file: the problems message appears
xdotool key --window "$win" ctrl+o
qbox=$(e2e_wait_box "$E2E_TMP/question2.png" "$GREEN" 150 50)
set -- $qbox
xdotool mousemove $(($1 + $3 / 2 - 45)) $(($2 + $4 - 20)) click 1
e2e_wait_box "$E2E_TMP/stop-picker.png" "204,204,204" 300 100 >/dev/null
xdotool type --delay 2 "$data/open_stop.srt"
xdotool key Return
mbox=$(e2e_wait_box "$E2E_TMP/stop-message.png" "$GREEN" 150 50)
keep stop-message.png
set -- $mbox
# one button, centred
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 20)) click 1
e2e_wait_gone "$E2E_TMP/stop-done.png" "$GREEN"
e2e_wait_box "$E2E_TMP/stop-grid.png" "$GRID" 400 50 >/dev/null
keep stop-grid.png
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "velto opens .srt and .txt files through the picker and reports a faulty file"
