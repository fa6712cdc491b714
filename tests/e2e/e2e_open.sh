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
        sed -n 's/^\([1-9][0-9]*\)x\([1-9][0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\3 \4 \1 \2/p'
}

# Centre "x y" of the picker's file name field: down the picker's middle column the light grey
# (#aaaaaa) bands are the folder box, the list header, the file name field and the type box.
e2e_file_field() {
    local runs
    runs=$(convert "$1" -crop 1x1080+960+0 +repage txt:- 2>/dev/null |
        awk -F'[,: ]+' 'NR > 1 { y = $2; on = ($0 ~ /#AAAAAA/) }
             on && !was { start = y } !on && was && y - start >= 5 { print start, y - 1 } { was = on }')
    [ "$(echo "$runs" | grep -c .)" -ge 4 ] || return 1
    echo "$runs" | tail -n 2 | head -n 1 | awk '{ print 960, int(($1 + $2) / 2) }'
    # and a point inside the file list, under its header
    echo "$runs" | head -n 2 | tail -n 1 | awk '{ print 960, $2 + 30 }'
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

# Waits for the picker, types the path into its file name field and confirms with Return; then
# waits for the picker to go.
pick_file() {
    local path=$1 shot=$2
    wait_picker "$E2E_TMP/$shot-picker.png"
    xdotool mousemove $field click 1
    xdotool type --delay 2 "$path"
    confirm_path "$shot"
}

# Polls (bounded) until the picker is on the screen: its bands down the middle, and its light grey
# (#cccccc) file list under the header. Sets field (the file name field) and list (a point of
# the file list).
wait_picker() {
    local i pts
    for i in $(seq 1 100); do
        e2e_shot "$1"
        if pts=$(e2e_file_field "$1"); then
            field=$(echo "$pts" | head -n 1)
            list=$(echo "$pts" | tail -n 1)
            [ "$(e2e_pixel "$1" $list)" = "204,204,204" ] && return 0
        fi
        sleep 0.1
    done
    e2e_fail "no file picker on the screen"
}

# Return in the file name field; the first one may only take the completer's suggestion, so
# Return is given again while the picker stays open (bounded).
confirm_path() {
    local i
    for i in 1 2 3; do
        xdotool key Return
        for _ in $(seq 1 20); do
            e2e_shot "$E2E_TMP/$1-typed.png"
            [ "$(e2e_pixel "$E2E_TMP/$1-typed.png" $list)" != "204,204,204" ] && return 0
            sleep 0.1
        done
    done
    keep "$1-typed.png"
    e2e_fail "the picker is still open after Return"
}

# The grid is shown: a dark table (#222222) at least 300 x 50 once the picker is gone.
wait_grid() {
    e2e_wait_box "$E2E_TMP/$1" "$GRID" 300 50
    keep "$1"
}


GREEN="51,255,51"   # message box panel
GRID="34,34,34"     # title table background

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# 1. a sound .srt file: the grid with its titles, no message
xdotool key ctrl+o
pick_file "$data/open_three.srt" srt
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
wait_grid txt-grid.png >/dev/null

# 3. a faulty .srt file: the problems message appears, and the titles before the stop are shown
xdotool key ctrl+o
box=$(e2e_wait_box "$E2E_TMP/question2.png" "$GREEN" 150 50)
set -- $box
xdotool mousemove $(($1 + $3 / 2 - 45)) $(($2 + $4 - 20)) click 1
wait_picker "$E2E_TMP/stop-picker.png"
xdotool mousemove $field click 1
xdotool type --delay 2 "$data/open_stop.srt"
confirm_path stop
box=$(e2e_wait_box "$E2E_TMP/stop-message.png" "$GREEN" 150 50)
keep stop-message.png
set -- $box
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 20)) click 1
e2e_wait_gone "$E2E_TMP/stop-done.png" "$GREEN"
wait_grid stop-grid.png >/dev/null
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "velto opens .srt and .txt files through the picker and reports a faulty file"
