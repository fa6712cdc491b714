# Shared by the end-to-end scripts: an X server of our own, the program on it, screenshots.
# Every process started here is ended by its own id when the script exits.

E2E_PIDS=()
E2E_TMP=$(mktemp -d)
E2E_VELTO_LOG="$E2E_TMP/velto.log"

e2e_cleanup() {
    # A script stopped by a failing command without a word of its own says which command it was.
    local rc=$? cmd=$BASH_COMMAND
    [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] && echo "e2e: ended with status $rc at: $cmd" >&2
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_skip() {
    echo "SKIPPED: $*"
    exit 77
}

e2e_fail() {
    # stderr too: a failure inside $(...) would otherwise vanish into the captured value
    echo "FAILED: $*" >&2
    exit 1
}

# Starts Xvfb at 1920x1080 (or the size given, WxH) on a display number the server picks itself (-displayfd), so that
# scripts running side by side never race for the same number; -noreset keeps the server from
# resetting when our probe disconnects, which would refuse the program's first connection.
# Sets DISPLAY.
e2e_start_x() {
    local size=${1:-1920x1080}
    for tool in Xvfb xdotool import convert; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
    local i pid n=""
    : >"$E2E_TMP/display"
    Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    pid=$!
    for i in $(seq 1 300); do
        n=$(tr -dc '0-9' <"$E2E_TMP/display")
        if [ -n "$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
            E2E_PIDS+=($pid)
            export DISPLAY=":$n"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    e2e_skip "Xvfb could not start: $(tail -n 3 "$E2E_TMP/xvfb.log" 2>/dev/null)"
}

# Starts the program with its own home and working folder, with the options given after its
# path; sets E2E_VELTO_PID and E2E_VELTO_LOG. Programs side by side each get a name in E2E_AS:
# their own home, working folder and log (velto-NAME.log).
e2e_start_velto() {
    local exe=$1 as=${E2E_AS:+-$E2E_AS}
    shift
    mkdir -p "$E2E_TMP/home$as" "$E2E_TMP/work$as"
    (cd "$E2E_TMP/work$as" && HOME="$E2E_TMP/home$as" QT_QPA_PLATFORM=xcb exec "$exe" "$@") \
        >"$E2E_TMP/velto$as.log" 2>&1 &
    E2E_VELTO_PID=$!
    E2E_VELTO_LOG="$E2E_TMP/velto$as.log"
    E2E_PIDS+=($E2E_VELTO_PID)
}

# Waits (bounded) until the program shows a visible window; prints its id.
e2e_wait_window() {
    local i win
    for i in $(seq 1 200); do
        win=$(xdotool search --onlyvisible --pid "$E2E_VELTO_PID" 2>/dev/null | head -n 1)
        if [ -n "$win" ]; then
            echo "$win"
            return 0
        fi
        kill -0 "$E2E_VELTO_PID" 2>/dev/null ||
            e2e_fail "velto ended early: $(cat "$E2E_VELTO_LOG"); X server: $(tail -n 5 "$E2E_TMP/xvfb.log")"
        sleep 0.1
    done
    e2e_fail "no visible velto window"
}

# Waits (bounded) for the program to end after $1 (what made it quit, for the failure) and
# checks that it ended with status 0.
e2e_wait_quit() {
    local rc=0
    for _ in $(seq 1 100); do
        kill -0 "$E2E_VELTO_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$E2E_VELTO_PID" 2>/dev/null && e2e_fail "velto is still running after $1"
    wait "$E2E_VELTO_PID" || rc=$?
    [ "$rc" -eq 0 ] || e2e_fail "velto ended with status $rc after $1: $(cat "$E2E_VELTO_LOG")"
}

# Polls (bounded) until the program shows $1 visible windows (the main window, and a dialog of
# its own when there are two); $2 says what was done, for the failure.
e2e_wait_windows() {
    local i n=0
    for i in $(seq 1 200); do
        n=$(xdotool search --onlyvisible --pid "$E2E_VELTO_PID" 2>/dev/null | grep -c . || true)
        [ "$n" -eq "$1" ] && return 0
        kill -0 "$E2E_VELTO_PID" 2>/dev/null || e2e_fail "velto ended: $(cat "$E2E_VELTO_LOG")"
        sleep 0.1
    done
    e2e_fail "$n windows on the screen, expected $1 ($2)"
}

# Screenshot of the whole screen into the given file.
e2e_shot() {
    import -window root "$1"
}

# Colour of one pixel as "r,g,b" (0..255).
e2e_pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Polls (bounded) until the pixel at x,y has the colour r,g,b; the last shot stays in $1.
e2e_wait_pixel() {
    local file=$1 x=$2 y=$3 want=$4 i got=""
    for i in $(seq 1 300); do
        e2e_shot "$file"
        got=$(e2e_pixel "$file" "$x" "$y")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    e2e_fail "pixel $x,$y is $got, expected $want"
}

# ---------------------------------------------------------------- the display band

# The display frame stands at the top of the screen; nothing else is drawn up there while
# stepping, so this band tells a title from the empty line. A script may set its own.
BAND=${BAND:-1920x200+0+0}

# Number of pixels brighter than half white in the display band of a screenshot.
e2e_band_lit() {
    convert "$1" -crop "$BAND" +repage -colorspace gray -threshold 50% -format "%[fx:int(mean*w*h+0.5)]" info:
}

# Pixels that differ between the display bands of two screenshots.
e2e_band_diff() {
    local a="$E2E_TMP/a.png" b="$E2E_TMP/b.png"
    convert "$1" -crop "$BAND" +repage "$a"
    convert "$2" -crop "$BAND" +repage "$b"
    compare -metric AE "$a" "$b" null: 2>&1 || true
}

# Polls (bounded) until the band shows a title ("title") or nothing ("empty"); the screenshot
# stays in $1; $3 says what was being done, for the failure.
e2e_wait_band() {
    local file=$1 want=$2 i n=""
    for i in $(seq 1 100); do
        e2e_shot "$file"
        n=$(e2e_band_lit "$file")
        if [ "$want" = empty ] && [ "$n" -eq 0 ]; then return 0; fi
        if [ "$want" = title ] && [ "$n" -gt 20 ]; then return 0; fi
        sleep 0.1
    done
    e2e_fail "display band has $n lit pixels, expected $want ($3)"
}

# ---------------------------------------------------------------- the file picker

# Bounding box "x y w h" of the pixels of one colour (r,g,b) in a screenshot; empty when none.
e2e_box() {
    local hex
    hex=$(printf '#%02x%02x%02x' ${2//,/ })
    convert "$1" -fill black +opaque "$hex" -fill white -opaque "$hex" -format '%@' info: 2>/dev/null |
        sed -n 's/^\([1-9][0-9]*\)x\([1-9][0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\3 \4 \1 \2/p'
}

# Centre "x y" of the picker's file name field: down the picker's middle column (x 960, or
# PICKER_X where the operator's screen is elsewhere) the light grey (#aaaaaa) bands are the folder
# box, the list header, the file name field and the type box.
e2e_file_field() {
    local runs x=${PICKER_X:-960}
    runs=$(convert "$1" -crop 1x1080+$x+0 +repage txt:- 2>/dev/null |
        awk -F'[,: ]+' 'NR > 1 { y = $2; on = ($0 ~ /#AAAAAA/) }
             on && !was { start = y } !on && was && y - start >= 5 { print start, y - 1 } { was = on }')
    [ "$(echo "$runs" | grep -c .)" -ge 4 ] || return 1
    echo "$runs" | tail -n 2 | head -n 1 | awk -v x="$x" '{ print x, int(($1 + $2) / 2) }'
    # and a point inside the file list, near its bottom: its top rows may hold the file opened last,
    # chosen and highlighted
    echo "$runs" | tail -n 2 | head -n 1 | awk -v x="$x" '{ print x, $1 - 25 }'
}

# Polls (bounded) until the screenshot holds a box of colour r,g,b at least w x h; prints "x y w h".
e2e_wait_box() {
    local file=$1 want=$2 minw=$3 minh=$4 i box
    for i in $(seq 1 300); do
        e2e_shot "$file"
        box=$(e2e_box "$file" "$want")
        if [ -n "$box" ]; then
            set -- $box
            if [ "$3" -ge "$minw" ] && [ "$4" -ge "$minh" ]; then
                echo "$box"
                return 0
            fi
        fi
        sleep 0.1
    done
    e2e_fail "no ${minw}x${minh} area of colour $want on the screen"
}

# Polls (bounded) until no pixel of colour r,g,b is left on the screen.
e2e_wait_gone() {
    local file=$1 want=$2 i
    for i in $(seq 1 300); do
        e2e_shot "$file"
        [ -z "$(e2e_box "$file" "$want")" ] && return 0
        sleep 0.1
    done
    e2e_fail "colour $want is still on the screen"
}

keep() {
    [ -n "${VELTO_E2E_KEEP:-}" ] && cp "$E2E_TMP/$1" "$VELTO_E2E_KEEP/$1"
    return 0
}

# Waits for the picker, types the path (the keyboard starts in its file name field, so nothing is
# clicked) and confirms with Return; then waits for the picker to go. A busy machine can lose or
# garble typed keys, so a field that did not take the path is cleared and typed again (bounded).
pick_file() {
    local path=$1 shot=$2 attempt
    wait_picker "$E2E_TMP/$shot-picker.png"
    for attempt in 1 2 3; do
        xdotool key ctrl+a BackSpace
        xdotool type --delay 10 "$path"
        confirm_path "$shot" && return 0
    done
    keep "$shot-typed.png"
    e2e_fail "the picker is still open after Return"
}

# Polls (bounded) until the picker is on the screen: its bands down the middle, and its light grey
# (#cccccc) file list under the header. Sets field (the file name field) and list (a point of
# the file list).
wait_picker() {
    local i pts
    for i in $(seq 1 300); do
        e2e_shot "$1"
        if pts=$(e2e_file_field "$1"); then
            field=$(echo "$pts" | head -n 1)
            list=$(echo "$pts" | tail -n 1)
            [ "$(e2e_pixel "$1" $list)" = "204,204,204" ] && return 0
        fi
        sleep 0.1
    done
    e2e_fail "no file picker on the screen"
}

# Return in the file name field; the first one may only take the completer's suggestion, so
# Return is given again while the picker stays open (bounded). Fails when the picker stays.
confirm_path() {
    local i
    for i in 1 2 3; do
        xdotool key Return
        for _ in $(seq 1 50); do
            e2e_shot "$E2E_TMP/$1-typed.png"
            [ "$(e2e_pixel "$E2E_TMP/$1-typed.png" $list)" != "204,204,204" ] && return 0
            sleep 0.1
        done
    done
    return 1
}

# Opens the file $1 as an operator would: Ctrl+O in the main window $win, the path typed into the
# picker (its screenshots named after $2, "picker" when not given), the settings question
# confirmed, the keyboard back on the main window.
open_path() {
    xdotool key --window "$win" ctrl+o
    pick_file "$1" "${2:-picker}"
    confirm_settings
    xdotool windowfocus --sync "$win"
}

# Opens a copy of the fixture $1 from the work folder (open_path). Sets title to the copy's path.
open_title() {
    title="$E2E_TMP/work/$(basename "$1")"
    cp "$1" "$title"
    open_path "$title"
}

# Each opening asks which settings to use: the choice, a window of its own beside the main window
# $win, is confirmed as it stands with its button centred near the bottom of the 300 x 170 dialog;
# then the dialog has to go (all bounded).
confirm_settings() {
    local conf="" i
    for i in $(seq 1 100); do
        conf=$(xdotool search --onlyvisible --pid "$E2E_VELTO_PID" 2>/dev/null | grep -v "^$win\$" | head -n 1 || true)
        [ -n "$conf" ] && break
        kill -0 "$E2E_VELTO_PID" 2>/dev/null || e2e_fail "velto ended early: $(cat "$E2E_VELTO_LOG")"
        sleep 0.1
    done
    [ -n "$conf" ] || e2e_fail "no settings choice after the file was picked"
    xdotool mousemove --window "$conf" 150 140 click 1
    for i in $(seq 1 100); do
        xdotool search --onlyvisible --pid "$E2E_VELTO_PID" 2>/dev/null | grep -q "^$conf\$" || return 0
        sleep 0.1
    done
    e2e_fail "the settings choice is still open after its confirm button"
}

# The grid is shown: a dark table (#222222) at least 300 x 50 once the picker is gone.
wait_grid() {
    e2e_wait_box "$E2E_TMP/$1" "$GRID" 300 50
    keep "$1"
}
