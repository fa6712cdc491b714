# Shared by the end-to-end scripts: an X server of our own, the program on it, screenshots.
# Every process started here is ended by its own id when the script exits.

E2E_PIDS=()
E2E_TMP=$(mktemp -d)

e2e_cleanup() {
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

# Starts Xvfb at 1920x1080 on the first free display number; sets DISPLAY.
e2e_start_x() {
    for tool in Xvfb xdotool import convert; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
    local n i pid
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
        pid=$!
        for i in $(seq 1 100); do
            # The server must be ours: another script may have taken the same number at once.
            if [ "$({ tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$pid" ] &&
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                E2E_PIDS+=($pid)
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    e2e_skip "Xvfb could not start: $(tail -n 3 "$E2E_TMP/xvfb.log" 2>/dev/null)"
}

# Starts the program with its own home and working folder; sets E2E_VELTO_PID.
e2e_start_velto() {
    local exe=$1
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/work"
    (cd "$E2E_TMP/work" && HOME="$E2E_TMP/home" QT_QPA_PLATFORM=xcb exec "$exe") >"$E2E_TMP/velto.log" 2>&1 &
    E2E_VELTO_PID=$!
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
        kill -0 "$E2E_VELTO_PID" 2>/dev/null || e2e_fail "velto ended early: $(cat "$E2E_TMP/velto.log")"
        sleep 0.1
    done
    e2e_fail "no visible velto window"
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
    for i in $(seq 1 100); do
        e2e_shot "$file"
        got=$(e2e_pixel "$file" "$x" "$y")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    e2e_fail "pixel $x,$y is $got, expected $want"
}
