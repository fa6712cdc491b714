#!/usr/bin/env bash
# Stepping a .txt file from the keyboard on a real X server: keypad 2 and Down go forward,
# keypad 8 goes back, keypad Insert (Num Lock off) starts the next step too. After every
# press the display band at the top of the screen must show a title (lit pixels) or the
# empty line (none), and a step forward then back must bring back the very same picture.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

# The display frame stands around (screen middle, 61); nothing else is drawn up there
# while stepping, so this band tells a title from the empty line.
BAND="1920x200+0+0"

# Number of pixels brighter than half white in the display band of a screenshot.
lit() {
    convert "$1" -crop "$BAND" +repage -colorspace gray -threshold 50% -format "%[fx:int(mean*w*h+0.5)]" info:
}

# Polls (bounded) until the band shows a title ("title") or nothing ("empty"); the
# screenshot stays in $1.
wait_band() {
    local file=$1 want=$2 i n=""
    for i in $(seq 1 100); do
        e2e_shot "$file"
        n=$(lit "$file")
        if [ "$want" = empty ] && [ "$n" -eq 0 ]; then return 0; fi
        if [ "$want" = title ] && [ "$n" -gt 20 ]; then return 0; fi
        sleep 0.1
    done
    e2e_fail "display band has $n lit pixels, expected $want ($3)"
}

# Pixels that differ between the display bands of two screenshots.
band_diff() {
    local a="$E2E_TMP/a.png" b="$E2E_TMP/b.png"
    convert "$1" -crop "$BAND" +repage "$a"
    convert "$2" -crop "$BAND" +repage "$b"
    compare -metric AE "$a" "$b" null: 2>&1 || true
}

step() {
    local key=$1 want=$2 name=$3
    xdotool key --window "$win" "$key"
    wait_band "$E2E_TMP/$name.png" "$want" "after $key"
    [ -n "${VELTO_E2E_KEEP:-}" ] && cp "$E2E_TMP/$name.png" "$VELTO_E2E_KEEP/stepping-$name.png"
    return 0
}

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowfocus --sync "$win"

title="$E2E_TMP/work/stepping.txt"
cp "$data/stepping.txt" "$title"

# Open the file: Ctrl+O opens the file picker just above the control bar; the path is typed into
# its file field and Return picks it.
xdotool key --window "$win" ctrl+o
pick_file "$title" picker
conf=""
for i in $(seq 1 100); do
    conf=$(xdotool search --onlyvisible --pid "$E2E_VELTO_PID" 2>/dev/null | grep -v "^$win\$" | head -n 1 || true)
    [ -n "$conf" ] && break
    kill -0 "$E2E_VELTO_PID" 2>/dev/null || e2e_fail "velto ended early: $(cat "$E2E_TMP/velto.log")"
    sleep 0.1
done
# Until the settings choice exists, the file is read with the settings in force.
if [ -n "$conf" ]; then
    # Its confirm button, centred near the bottom of the 300 x 170 dialog.
    xdotool mousemove --window "$conf" 150 140 click 1
    for i in $(seq 1 100); do
        xdotool search --onlyvisible --pid "$E2E_VELTO_PID" 2>/dev/null | grep -q "^$conf\$" || break
        sleep 0.1
    done
fi
xdotool windowfocus --sync "$win"

# Just loaded: the empty start row.
wait_band "$E2E_TMP/start.png" empty "after loading"
step KP_2 title t1
step Down empty e1
step Down title t2
[ "$(band_diff "$E2E_TMP/t1.png" "$E2E_TMP/t2.png")" != 0 ] || e2e_fail "titles 1 and 2 look the same"
step KP_8 empty b1
step KP_8 title t1back
d=$(band_diff "$E2E_TMP/t1.png" "$E2E_TMP/t1back.png")
[ "$d" = 0 ] || e2e_fail "title 1 reached backward differs from title 1 reached forward in $d pixels"
# Num Lock off: keypad Insert arrives as Insert with the keypad flag and steps on.
step KP_Insert empty e1b
step KP_Insert title t2again
d=$(band_diff "$E2E_TMP/t2.png" "$E2E_TMP/t2again.png")
[ "$d" = 0 ] || e2e_fail "title 2 shown again differs in $d pixels"
echo "stepping with keypad 2, Down, keypad 8 and keypad Insert shows titles and empty lines"
