#!/usr/bin/env bash
# The shell around a show on a real X server: the start logo appears and fades out, Ctrl+T lays
# the test card over the screen and takes it away, F1 opens and closes the manual, and Ctrl+Q
# with Confirm ends the program with exit code 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

BLUE="0,85,170" # frame borders (#0055aa)
e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowfocus --sync "$win" 2>/dev/null || true

# Logo: centred on black soon after the window maps (it may be painted a moment after the map),
# gone three clock ticks later.
shot="$E2E_TMP/logo-early.png"
seen=0
for _ in $(seq 1 50); do
    e2e_shot "$shot"
    got=$(e2e_pixel "$shot" 960 480)
    IFS=, read -r r g b <<<"$got"
    if [ "$b" -gt 150 ] && [ "$r" -lt 60 ]; then
        seen=1
        break
    fi
    sleep 0.05
done
keep logo-early.png
[ "$seen" = 1 ] || e2e_fail "no logo at 960,480 shortly after start (pixel $got)"
[ "$(e2e_pixel "$shot" 700 480)" = "0,0,0" ] || e2e_fail "the screen beside the logo is not black"
e2e_wait_pixel "$E2E_TMP/logo-late.png" 960 480 "0,0,0"
keep logo-late.png

# Test card: grey lines every 20 pixels, the last on the bottom row, lighter through the middle.
xdotool key ctrl+t
shot="$E2E_TMP/card.png"
# The card's lines may reach the screen in more than one flush on a busy machine: the shot is
# taken again until every line checked is there, for at most 30 s.
card_pixels=("10 540 136,136,136" "10 1079 68,68,68" "10 200 68,68,68" "960 310 136,136,136"
    "1919 310 68,68,68" "10 541 0,0,0" "11 310 0,0,0")
for i in $(seq 1 300); do
    e2e_shot "$shot"
    wrong=""
    for p in "${card_pixels[@]}"; do
        set -- $p
        got=$(e2e_pixel "$shot" "$1" "$2")
        [ "$got" = "$3" ] || { wrong="test card pixel $1,$2 is $got, expected $3"; break; }
    done
    [ -z "$wrong" ] && break
    sleep 0.1
done
keep card.png
[ -z "$wrong" ] || e2e_fail "$wrong"
xdotool key ctrl+t
e2e_wait_pixel "$E2E_TMP/card-off.png" 10 540 "0,0,0"

# Help: a tall window at the left edge, framed in blue; F1 again closes it.
xdotool key F1
e2e_wait_pixel "$E2E_TMP/help.png" 1 500 "$BLUE"
keep help.png
[ "$(e2e_pixel "$E2E_TMP/help.png" 740 500)" = "$BLUE" ] || e2e_fail "the help window is not 740 pixels wide"
xdotool key F1
e2e_wait_pixel "$E2E_TMP/help-off.png" 1 500 "0,0,0"

# Quit: the dialog stands centred above the control bar; Confirm ends the program.
xdotool key ctrl+q
e2e_wait_pixel "$E2E_TMP/quit.png" 810 950 "$BLUE"
keep quit.png
xdotool mousemove 918 1009 click 1
e2e_wait_quit "Confirm"
echo "logo faded, test card, help and quit work on the real program"
