#!/usr/bin/env bash
# Stepping a .txt file from the keyboard on a real X server: keypad 2 and Down go forward,
# keypad 8 goes back, keypad Insert (Num Lock off) starts the next step too. After every
# press the display band at the top of the screen must show a title (lit pixels) or the
# empty line (none), and a step forward then back must bring back the very same picture.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

step() {
    local key=$1 want=$2 name=$3
    xdotool key --window "$win" "$key"
    e2e_wait_band "$E2E_TMP/$name.png" "$want" "after $key"
    [ -n "${VELTO_E2E_KEEP:-}" ] && cp "$E2E_TMP/$name.png" "$VELTO_E2E_KEEP/stepping-$name.png"
    return 0
}

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowfocus --sync "$win"

# Open the file: Ctrl+O opens the file picker just above the control bar; the path is typed into
# its file field and Return picks it.
open_title "$data/stepping.txt"

# Just loaded: the empty start row.
e2e_wait_band "$E2E_TMP/start.png" empty "after loading"
step KP_2 title t1
step Down empty e1
step Down title t2
[ "$(e2e_band_diff "$E2E_TMP/t1.png" "$E2E_TMP/t2.png")" != 0 ] || e2e_fail "titles 1 and 2 look the same"
step KP_8 empty b1
step KP_8 title t1back
d=$(e2e_band_diff "$E2E_TMP/t1.png" "$E2E_TMP/t1back.png")
[ "$d" = 0 ] || e2e_fail "title 1 reached backward differs from title 1 reached forward in $d pixels"
# Num Lock off: keypad Insert arrives as Insert with the keypad flag and steps on.
step KP_Insert empty e1b
step KP_Insert title t2again
d=$(e2e_band_diff "$E2E_TMP/t2.png" "$E2E_TMP/t2again.png")
[ "$d" = 0 ] || e2e_fail "title 2 shown again differs in $d pixels"
echo "stepping with keypad 2, Down, keypad 8 and keypad Insert shows titles and empty lines"
