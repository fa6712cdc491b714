#!/usr/bin/env bash
# The key map on keyboard layouts of other scripts, pressed as a keyboard would: the physical
# keys by their key codes through XTest (a key sym would let xdotool map a spare key code to the
# Latin letter and hide the fault). On Russian and Greek layouts Ctrl with the key that reads O
# on a US keyboard opens and closes the file picker; on Greek, Russian, Ukrainian, Hebrew, Arabic
# and Thai layouts Ctrl with the Q key opens the quit dialog and closes it again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

command -v setxkbmap >/dev/null 2>&1 || e2e_skip "setxkbmap is not installed"
e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# Key codes of the evdev keyboard X uses: the keys that read O and Q on a US keyboard.
KEY_O=32
KEY_Q=24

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

layout() {
    setxkbmap -display "$DISPLAY" "$1" || e2e_skip "setxkbmap $1 failed"
}

for l in ru gr; do
    layout $l
    xdotool key ctrl+$KEY_O
    wait_picker "$E2E_TMP/$l-picker.png"
    keep "$l-picker.png"
    xdotool key ctrl+$KEY_O
    wait_picker_gone
done

for l in gr ru ua il ara th; do
    layout $l
    xdotool key ctrl+$KEY_Q
    e2e_wait_windows 2 "Ctrl with the Q key on the $l layout"
    e2e_shot "$E2E_TMP/$l-quit.png"
    keep "$l-quit.png"
    # pressed in the quit dialog, the same key reaches the key map and closes the dialog
    xdotool key ctrl+$KEY_Q
    e2e_wait_windows 1 "Ctrl with the Q key again on the $l layout"
done
setxkbmap -display "$DISPLAY" us
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "Ctrl with the O key works on Russian and Greek layouts, Ctrl with the Q key on six layouts"
