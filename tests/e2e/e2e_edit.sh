#!/usr/bin/env bash
# Editing on a real X server, from the keyboard: a title stepped to is corrected with Ctrl+E,
# typing and Return, a second correction is undone with Ctrl+Z, and opening another file asks
# whether to save; Yes, a name typed into the save dialog and Return write the file with the
# correction that was kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

GREEN="51,255,51" # message boxes and the edit dialog
GRID="34,34,34"

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

saved="$E2E_TMP/work/edited.txt"
open_title "$data/stepping.txt"
wait_grid grid.png >/dev/null

# Corrects the title on the display: the dialog opens on Ctrl+E, takes the text and closes on Return.
correct() {
    xdotool key ctrl+e
    e2e_wait_box "$E2E_TMP/edit-$2.png" "$GREEN" 150 50 >/dev/null
    keep "edit-$2.png"
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
    e2e_wait_gone "$E2E_TMP/edit-$2-done.png" "$GREEN"
}

xdotool key Down # title 1
correct "Edited one" 1
xdotool key Down Down # the empty line, then title 2
correct "Edited two" 2
xdotool key ctrl+z
e2e_shot "$E2E_TMP/undone.png"
keep undone.png

# Another file: the question comes first; its left button is Yes.
xdotool key ctrl+o
box=$(e2e_wait_box "$E2E_TMP/question.png" "$GREEN" 150 50)
keep question.png
set -- $box
xdotool mousemove $(($1 + $3 / 2 - 45)) $(($2 + $4 - 20)) click 1
dialog=""
for i in $(seq 1 100); do
    dialog=$(xdotool search --onlyvisible --name "Save title file" 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || e2e_fail "no save dialog after Yes"
# The name field has the keyboard, with the loaded file's name proposed.
for attempt in 1 2 3; do
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 "$saved"
    xdotool key Return
    for i in $(seq 1 100); do
        [ -s "$saved" ] && break 2
        sleep 0.1
    done
done
[ -s "$saved" ] || e2e_fail "nothing was saved"
want=$(printf 'Edited one\\second line\r\nTHE MIDDLE ONE\r\nThird\\and its last line\r\n')
[ "$(cat "$saved")" = "$want" ] || e2e_fail "saved file holds: $(od -c "$saved" | head -n 8)"
cmp -s "$data/stepping.txt" "$title" || e2e_fail "the loaded file was changed"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"

# Quitting leaves the log beside the loaded file: the correction kept, not the one undone.
wait_picker "$E2E_TMP/picker-again.png"
xdotool key ctrl+o
e2e_shot "$E2E_TMP/before-quit.png"
keep before-quit.png
xdotool key ctrl+q
# the quit dialog's Confirm button where the grid was, with the keyboard: its focus ring (#3399ff)
e2e_wait_pixel "$E2E_TMP/quit.png" 884 1005 "51,153,255"
keep quit.png
xdotool mousemove 918 1009 click 1
e2e_wait_quit "Confirm"
log="$E2E_TMP/work/stepping.log"
[ -f "$log" ] || e2e_fail "no log beside the title file"
want=$(printf '[Edit] Row 1 Col 1 : [First title]? [Edited one]\r\n')
[ "$(cat "$log")" = "$want" ] || e2e_fail "the log holds: $(od -c "$log" | head -n 8)"
echo "two corrections, one undone, saved through the question and the save dialog; the log at quit"
