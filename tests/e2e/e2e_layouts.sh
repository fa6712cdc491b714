#!/usr/bin/env bash
# The key map on keyboard layouts of other scripts: with a Russian and then a Greek layout, Ctrl
# with the key that reads O on a US keyboard opens the file picker, as Ctrl+O does.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

command -v setxkbmap >/dev/null 2>&1 || e2e_skip "setxkbmap is not installed"
e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# Polls (bounded) until the picker's file list (the point found by wait_picker) is gone.
wait_picker_gone() {
    local i
    for i in $(seq 1 100); do
        e2e_shot "$E2E_TMP/gone.png"
        [ "$(e2e_pixel "$E2E_TMP/gone.png" $list)" != "204,204,204" ] && return 0
        sleep 0.1
    done
    e2e_fail "the picker is still open"
}

for layout in "ru Cyrillic_shcha" "gr Greek_omicron"; do
    set -- $layout
    setxkbmap -display "$DISPLAY" "$1" || e2e_skip "setxkbmap $1 failed"
    # $2: the letter the layout puts where O is on a US keyboard
    xdotool key ctrl+"$2"
    wait_picker "$E2E_TMP/$1-picker.png"
    keep "$1-picker.png"
    xdotool key ctrl+"$2"
    wait_picker_gone
done
setxkbmap -display "$DISPLAY" us
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "Ctrl with the O key opens and closes the picker on Russian and Greek layouts"
