#!/usr/bin/env bash
# A show without the mouse: `velto FILE` opens the file after start-up and asks which settings
# to use; from there on only keys are pressed, never a mouse event: Return answers the question,
# keypad 2 (twice: the empty line, then the title) shows the first title, X blanks it, Ctrl+Q
# opens the quit dialog, whose Return quits with exit status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

GRID="34,34,34"
mkdir -p "$E2E_TMP/work"
show="$E2E_TMP/work/show.srt"
printf '1\r\n00:00:01,000 --> 00:00:03,000\r\nWELCOME TO THE SHOW\r\n\r\n2\r\n00:00:04,000 --> 00:00:06,000\r\nSECOND TITLE\r\n\r\n' >"$show"

e2e_start_x
e2e_start_velto "$exe" "$show"
win=$(e2e_wait_window)

# The settings question comes up by itself, with the keyboard on its Confirm button.
e2e_wait_windows 2 "the settings question after start-up"
e2e_shot "$E2E_TMP/question.png"
keep question.png
xdotool key Return
e2e_wait_windows 1 "the settings question after Return"
wait_grid grid.png >/dev/null

# Without a window manager the program hands the keyboard back to its window itself.
focus=""
for _ in $(seq 1 100); do
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$focus" = "$win" ] && break
    sleep 0.1
done
[ "$focus" = "$win" ] || e2e_fail "the keyboard is with window $focus, not velto's $win, after the question"

# The keypad's 2 as an operator's keypad sends it, Num Lock on: the physical key by its key code
# (xdotool would add Shift to reach KP_2 on the key's second level).
# On a SubRip file the first step shows the empty line before title 1, the second the title.
KEY_KP2=88
xdotool key Num_Lock
xdotool key $KEY_KP2
e2e_wait_band "$E2E_TMP/before.png" empty "keypad 2 on the empty line before title 1"
xdotool key $KEY_KP2
e2e_wait_band "$E2E_TMP/title.png" title "keypad 2 on the first title"
keep title.png
xdotool key x
e2e_wait_band "$E2E_TMP/blank.png" empty "X blanks the display"
keep blank.png

xdotool key ctrl+q
e2e_wait_windows 2 "the quit dialog after Ctrl+Q"
e2e_shot "$E2E_TMP/quit.png"
keep quit.png
xdotool key Return
e2e_wait_quit "Return in the quit dialog"
echo "velto FILE, then Return, keypad 2, X, Ctrl+Q and Return: the first title shown, blanked, quit with 0"
