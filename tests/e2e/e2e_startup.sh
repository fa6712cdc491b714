#!/usr/bin/env bash
# The real program on an X server: its window covers the whole 1920x1080 screen in black.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)

geom=$(xdotool getwindowgeometry --shell "$win")
eval "$geom"
[ "$X" = 0 ] && [ "$Y" = 0 ] && [ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1080 ] ||
    e2e_fail "window geometry is ${X},${Y} ${WIDTH}x${HEIGHT}, expected 0,0 1920x1080"

shot="$E2E_TMP/startup.png"
e2e_wait_pixel "$shot" 5 5 "0,0,0"
for p in "1915 5" "5 600" "1915 600" "960 300"; do
    set -- $p
    got=$(e2e_pixel "$shot" "$1" "$2")
    [ "$got" = "0,0,0" ] || e2e_fail "pixel $1,$2 is $got, expected black"
done
[ -n "${VELTO_E2E_KEEP:-}" ] && cp "$shot" "$VELTO_E2E_KEEP/startup.png"
echo "velto covers the screen in black"
