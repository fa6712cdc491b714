#!/usr/bin/env bash
# Moving the display from a real X keyboard: Page Down, End, their Shift (five-pixel) forms,
# Ctrl+Left and the keypad's Page Up and Home (Num Lock off) each move the shown title by
# exactly their step; the title's white pixels are followed on screenshots of the top band.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

BAND="1920x300+0+0"

# Box "x y w h" of the pure white pixels of the display band.
ink() {
    convert "$1" -crop "$BAND" +repage "$E2E_TMP/band.png"
    e2e_box "$E2E_TMP/band.png" 255,255,255
}

# Presses a key, then polls (bounded) until the title's box stands at x y.
press() {
    local key=$1 want="$2 $3" i got=""
    xdotool key --window "$win" "$key"
    for i in $(seq 1 100); do
        e2e_shot "$E2E_TMP/move.png"
        got=$(ink "$E2E_TMP/move.png" | awk '{ print $1, $2 }')
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    keep move.png
    e2e_fail "after $key the title stands at '$got', expected '$want'"
}

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowfocus --sync "$win"

open_title "$data/stepping.txt"

xdotool key --window "$win" KP_2
box=""
for i in $(seq 1 100); do
    e2e_shot "$E2E_TMP/start.png"
    box=$(ink "$E2E_TMP/start.png")
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || e2e_fail "no title on the display"
read -r x y _ _ <<<"$box"

press Next "$x" $((y + 1))
press shift+Next "$x" $((y + 6))
press End $((x + 1)) $((y + 6))
press shift+End $((x + 6)) $((y + 6))
press ctrl+Left $((x + 5)) $((y + 6))
press KP_Prior $((x + 5)) $((y + 5))
press KP_Home $((x + 4)) $((y + 5))
echo "the display moved by one and five pixels from the keyboard and the keypad"
