#!/usr/bin/env bash
# A laptop and a projector joined into one desktop: one 3200 x 1080 X screen split into a
# 1920 x 1080 monitor (the primary one) and a 1280 x 800 monitor beside it. The control bar, the
# file picker and the grid open on the laptop; the titles show on the projector.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2

GRID="34,34,34" # title table background
BAR="16,16,16"  # control bar

command -v xrandr >/dev/null 2>&1 || e2e_skip "xrandr is not installed"
e2e_start_x 3200x1080
xrandr --setmonitor Laptop 1920/340x1080/190+0+0 screen >/dev/null 2>&1 || e2e_skip "xrandr cannot split the screen"
xrandr --setmonitor Projector 1280/230x800/140+1920+0 none >/dev/null 2>&1 ||
    e2e_skip "xrandr cannot split the screen"
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || e2e_skip "the screen was not split"

e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# The bar at the bottom of the laptop, centred on it (the bottom 60 rows: the start logo shares
# the bar's colour).
bar=""
for i in $(seq 1 100); do
    e2e_shot "$E2E_TMP/start.png"
    convert "$E2E_TMP/start.png" -crop 3200x60+0+1020 +repage "$E2E_TMP/bottom.png"
    bar=$(e2e_box "$E2E_TMP/bottom.png" "$BAR")
    [ -n "$bar" ] && break
    sleep 0.1
done
[ -n "$bar" ] || e2e_fail "no control bar at the bottom of the screen"
set -- $bar
[ $(($1 + $3)) -le 1920 ] || e2e_fail "the control bar reaches past the laptop: $*"
[ $((2 * $1 + $3 - 1920)) -ge -2 ] && [ $((2 * $1 + $3 - 1920)) -le 2 ] || e2e_fail "the bar is not centred on the laptop: $*"

open_path "$data/open_three.srt" srt
set -- $(wait_grid grid.png)
[ $(($1 + $3)) -le 1920 ] && [ $(($2 + $4)) -le 1080 ] || e2e_fail "the grid table is not on the laptop: $*"

# The first title: white text on the projector.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key space
for i in $(seq 1 100); do
    e2e_shot "$E2E_TMP/title.png"
    proj=$(convert "$E2E_TMP/title.png" -crop 1280x800+1920+0 +repage -fill black +opaque white \
        -format '%[fx:int(mean*w*h)]' info:)
    [ "$proj" -gt 100 ] && break
    sleep 0.1
done
keep title.png
[ "$proj" -gt 100 ] || e2e_fail "no title on the projector ($proj white pixels)"
# Text centred on the projector: the white pixels' box there has its middle near x = 2560.
set -- $(convert "$E2E_TMP/title.png" -crop 1280x800+1920+0 +repage -fill black +opaque white -trim \
    -format '%w %h %X %Y' info: | tr -d '+')
mid=$((1920 + $3 + $1 / 2))
[ "$mid" -ge 2540 ] && [ "$mid" -le 2580 ] || e2e_fail "the title is not centred on the projector (middle at $mid)"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "on a laptop beside a projector the controls open on the laptop and the titles on the projector"
