#!/usr/bin/env bash
# A booth as the operator meets it: one 3200 x 1080 X screen split into the projector PROJ
# (1920 wide, at the left) and the primary LAPTOP (1280 wide) beside it. The screens are listed,
# the titles go to the projector chosen by name and every control to the laptop; over the
# projection the pointer is blank. Unplugging the projector during playback brings the title to the
# laptop within two seconds, plugging it in takes it back, and playback runs on throughout.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

GRID="34,34,34" # title table background
PICKER_X=2560   # the picker opens in the middle of the laptop

command -v xrandr >/dev/null 2>&1 || e2e_skip "xrandr is not installed"
e2e_start_x 3200x1080
xrandr --setmonitor '*LAPTOP' 1280/338x1080/285+1920+0 screen >/dev/null 2>&1 || e2e_skip "xrandr cannot split the screen"
plug() { xrandr --setmonitor PROJ 1920/508x1080/285+0+0 none >/dev/null 2>&1; }
plug || e2e_skip "xrandr cannot split the screen"
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || e2e_skip "the screen was not split"

# The screens as the system names them; an unknown name is refused with the list.
list=$(QT_QPA_PLATFORM=xcb "$exe" --screens 2>/dev/null) || e2e_fail "velto --screens failed"
echo "$list" | grep -qx "PROJ 1920x1080+0+0" || e2e_fail "no PROJ in: $list"
echo "$list" | grep -qx "LAPTOP 1280x1080+1920+0 primary" || e2e_fail "no primary LAPTOP in: $list"
set +e
QT_QPA_PLATFORM=xcb "$exe" --screen NOPE >/dev/null 2>"$E2E_TMP/nope.txt"
rc=$?
set -e
[ "$rc" -eq 2 ] || e2e_fail "--screen NOPE ended with $rc, not 2"
grep -q "^PROJ 1920x1080+0+0" "$E2E_TMP/nope.txt" || e2e_fail "--screen NOPE did not list the screens: $(cat "$E2E_TMP/nope.txt")"

# Titles three seconds apart, shown for two and a half.
srt="$E2E_TMP/work/long.srt"
mkdir -p "$E2E_TMP/work"
for i in $(seq 1 120); do
    s=$(((i - 1) * 3))
    printf '%d\n00:%02d:%02d,000 --> 00:%02d:%02d,500\nTitle number %d\n\n' "$i" $((s / 60)) $((s % 60)) \
        $(((s + 2) / 60)) $(((s + 2) % 60)) "$i"
done >"$srt"

e2e_start_velto "$exe" --screen PROJ
win=$(e2e_wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
sleep 0.5
open_path "$srt" srt
set -- $(wait_grid grid.png)
[ "$1" -ge 1920 ] && [ $(($1 + $3)) -le 3200 ] || e2e_fail "the grid table is not on the laptop: $*"
grid="$1 $2"

# Lit pixels of a title in the top band of the projector or of the laptop.
lit() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -format "%[fx:int(mean*w*h+0.5)]" info:; }
PROJ_BAND=1920x200+0+0
LAPT_BAND=1280x200+1920+0
now() { date +%s%N; }
# Polls until the title band of $1 is lit and that of $2 dark; prints the milliseconds since $3.
wait_title_on() {
    local on=$1 off=$2 since=$3 i t
    for i in $(seq 1 300); do
        t=$(now)
        e2e_shot "$E2E_TMP/follow.png"
        if [ "$(lit "$E2E_TMP/follow.png" "$on")" -gt 20 ] && [ "$(lit "$E2E_TMP/follow.png" "$off")" -eq 0 ]; then
            echo $(((t - since) / 1000000))
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no title in $on (and none in $off)"
}
# The title shown in a band, as a picture to compare: playback runs while it changes.
band() { convert "$E2E_TMP/follow.png" -crop "$1" +repage "$E2E_TMP/$2.png"; }
wait_band_changes() {
    local crop=$1 i
    band "$crop" before
    for i in $(seq 1 300); do
        e2e_shot "$E2E_TMP/follow.png"
        band "$crop" after
        if [ "$(lit "$E2E_TMP/follow.png" "$crop")" -gt 20 ] &&
            [ "$(compare -metric AE "$E2E_TMP/before.png" "$E2E_TMP/after.png" null: 2>&1 || true)" != 0 ]; then
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the title in $crop did not change: playback stopped"
}

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key space
wait_title_on $PROJ_BAND $LAPT_BAND "$(now)" >/dev/null
keep follow.png

# No pointer over the projection; the laptop keeps its crosshair.
if [ -n "${VELTO_CURSOR_IMAGE:-}" ] && [ -x "$VELTO_CURSOR_IMAGE" ]; then
    seen() { "$VELTO_CURSOR_IMAGE" | awk '{ print $2 }'; }
    xdotool mousemove 900 600
    for i in $(seq 1 100); do
        [ "$(seen)" -eq 0 ] && break
        sleep 0.1
    done
    [ "$(seen)" -eq 0 ] || e2e_fail "the pointer is drawn over the projection: $("$VELTO_CURSOR_IMAGE")"
    xdotool mousemove 2300 500
    for i in $(seq 1 100); do
        [ "$(seen)" -gt 0 ] && break
        sleep 0.1
    done
    [ "$(seen)" -gt 0 ] || e2e_fail "no pointer over the laptop's background"
    xdotool mousemove 900 600
else
    echo "pointer check skipped: velto-cursor-image was not built (libxfixes-dev missing)"
fi

# Unplugged: the title comes to the laptop within two seconds, and the titles go on.
t0=$(now)
xrandr --delmonitor PROJ >/dev/null
ms=$(wait_title_on $LAPT_BAND $PROJ_BAND "$t0")
keep follow.png
[ "$ms" -le 2000 ] || e2e_fail "the title took $ms ms to come to the laptop"
wait_band_changes $LAPT_BAND
# One screen for everything now: over the background the pointer hides after two seconds without
# movement and is back at the next move.
if [ -n "${VELTO_CURSOR_IMAGE:-}" ] && [ -x "$VELTO_CURSOR_IMAGE" ]; then
    t1=$(now)
    xdotool mousemove 2300 500
    for i in $(seq 1 100); do
        [ "$(seen)" -gt 0 ] && break
        sleep 0.1
    done
    [ "$(seen)" -gt 0 ] || e2e_fail "no pointer over the laptop's background after a move"
    for i in $(seq 1 100); do
        [ "$(seen)" -eq 0 ] && break
        sleep 0.1
    done
    idle=$((($(now) - t1) / 1000000))
    [ "$(seen)" -eq 0 ] || e2e_fail "the pointer stays over the laptop's background when not moved"
    [ "$idle" -ge 1900 ] || e2e_fail "the pointer hid after $idle ms, before two seconds without movement"
    xdotool mousemove 2310 510
    for i in $(seq 1 100); do
        [ "$(seen)" -gt 0 ] && break
        sleep 0.1
    done
    [ "$(seen)" -gt 0 ] || e2e_fail "the pointer did not come back when moved"
fi

# Plugged in again: back on the projector.
t0=$(now)
plug
ms2=$(wait_title_on $PROJ_BAND $LAPT_BAND "$t0")
[ "$ms2" -le 2000 ] || e2e_fail "the title took $ms2 ms to go back to the projector"
wait_band_changes $PROJ_BAND
# The grid stayed where it was on the laptop (the projector's titles have grey edges of the
# grid's colour too, so only the laptop is looked at).
convert "$E2E_TMP/follow.png" -crop 1280x1080+1920+0 +repage "$E2E_TMP/laptop.png"
set -- $(e2e_box "$E2E_TMP/laptop.png" "$GRID")
[ "$(($1 + 1920)) $2" = "$grid" ] || e2e_fail "the grid moved from $grid to $(($1 + 1920)) $2"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended: $(cat "$E2E_TMP/velto.log")"
echo "the projector chosen by name carries the titles; unplugged, they come to the laptop in $ms ms, back in $ms2 ms, playback running"
