#!/usr/bin/env bash
# The real program on an X server: Ctrl+S opens the settings window above the control bar while
# the display shows its sample lines; each of the four tabs can be chosen; typing a new line
# height into the Display tab's spin box spreads the sample lines at once; Ctrl+S closes again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

ACCENT="0,85,170" # the window's border, title and selected tab (#0055aa)

# Bounding box "x y w h" of the white sample text in the upper part of the screen.
sample_box() {
    convert "$1" -crop 1920x500+0+0 +repage -fill black +opaque white -fill white -opaque white \
        -format '%@' info: 2>/dev/null |
        sed -n 's/^\([1-9][0-9]*\)x\([1-9][0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\3 \4 \1 \2/p'
}

# Polls (bounded) until the accent colour above the control bar (whose icons carry it too) spans at
# least 690 x 310; prints its box "x y w h".
wait_window() {
    local i box
    for i in $(seq 1 100); do
        e2e_shot "$E2E_TMP/open-full.png"
        convert "$E2E_TMP/open-full.png" -crop 1920x1039+0+0 +repage "$E2E_TMP/open.png"
        box=$(e2e_box "$E2E_TMP/open.png" "$ACCENT")
        if [ -n "$box" ]; then
            set -- $box
            [ "$3" -ge 690 ] && [ "$4" -ge 310 ] && echo "$box" && return 0
        fi
        sleep 0.1
    done
    e2e_fail "no settings window on the screen"
}

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# 1. Ctrl+S: a 690 x 310 window centred, directly above the bar (bar top 1039).
xdotool key ctrl+s
box=$(wait_window)
keep open-full.png
set -- $box
[ "$*" = "615 729 690 310" ] || e2e_fail "settings window at $*, expected 615 729 690 310"
dx=$1
dy=$2
text=$(sample_box "$E2E_TMP/open.png")
[ -n "$text" ] || e2e_fail "no sample lines on the display"
set -- $text
h30=$4

# 2. Each tab: clicking its tab colours it with the accent.
for i in 3 2 1 0; do
    tx=$((dx + 3 + 78 * i))
    ty=$((dy + 42))
    xdotool mousemove $((tx + 35)) "$ty" click 1
    e2e_wait_pixel "$E2E_TMP/tab$i.png" $((tx + 6)) $((ty - 7)) "$ACCENT" # above the text
    keep "tab$i.png"
done

# 3. Line height 60 typed into the Display tab's "V." field: three line gaps grow by 30 each.
xdotool mousemove $((dx + 224)) $((dy + 125)) click 1
xdotool key BackSpace BackSpace BackSpace Delete Delete Delete
xdotool type --delay 20 60
for _ in $(seq 1 100); do
    e2e_shot "$E2E_TMP/height.png"
    text=$(sample_box "$E2E_TMP/height.png")
    if [ -n "$text" ]; then
        set -- $text
        [ $(($4 - h30)) -ge 85 ] && [ $(($4 - h30)) -le 95 ] && break
    fi
    sleep 0.1
done
keep height.png
set -- $text
[ $(($4 - h30)) -ge 85 ] && [ $(($4 - h30)) -le 95 ] ||
    e2e_fail "sample lines $h30 high at line height 30 and $4 after typing 60"

# 4. Ctrl+S again, from the spin box: the window goes, and the sample lines with it.
xdotool key ctrl+s
for _ in $(seq 1 100); do
    e2e_shot "$E2E_TMP/closed-full.png"
    convert "$E2E_TMP/closed-full.png" -crop 1920x1039+0+0 +repage "$E2E_TMP/closed.png"
    [ -z "$(e2e_box "$E2E_TMP/closed.png" "$ACCENT")" ] && break
    sleep 0.1
done
[ -z "$(e2e_box "$E2E_TMP/closed.png" "$ACCENT")" ] || e2e_fail "the settings window stays after Ctrl+S"
[ -z "$(sample_box "$E2E_TMP/closed.png")" ] || e2e_fail "sample lines stay after closing"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "Ctrl+S opens the settings window, its tabs switch, the line height acts at once"
