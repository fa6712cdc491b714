#!/usr/bin/env bash
# Followers on real X servers: a leader (velto --osc PORT) and two followers (velto --follow), each
# on an X server of its own as on three computers, over loopback, each with a title file of its own
# and the same numbering (the second follower's file is one title short). The leader is stepped
# with its keys and by OSC; after every step, and with the leader's display hidden and shown, the
# followers' display bands show a title or nothing as the leader's does; a title the short file
# lacks leaves its display as it was and its control bar says so; the leader killed, the followers
# keep their last title and their bars turn red; the leader started again, they follow it again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2
command -v python3 >/dev/null 2>&1 || e2e_skip "python3 is not installed"
command -v oscsend >/dev/null 2>&1 || e2e_skip "oscsend (liblo-tools) is not installed"

# The control bar's note: green while following, amber for a title the file lacks, red when lost.
FOLLOWING="0,68,0"
BEYOND="102,68,0"
LOST="170,0,0"

declare -A DISP PID WIN

# Starts the instance NAME on its own X server with the options given, answers its settings
# question and gives it the keyboard.
start() {
    local name=$1
    shift
    export DISPLAY=${DISP[$name]}
    E2E_AS=$name e2e_start_velto "$exe" "$@"
    PID[$name]=$E2E_VELTO_PID
    WIN[$name]=$(e2e_wait_window)
    win=${WIN[$name]}
    e2e_wait_windows 2 "the settings question of $name"
    xdotool key Return
    e2e_wait_windows 1 "the settings question of $name after Return"
    xdotool windowfocus --sync "$win"
}

# Runs a command on the instance NAME's X server, with its window and process.
on() {
    local name=$1
    shift
    DISPLAY=${DISP[$name]} E2E_VELTO_PID=${PID[$name]} E2E_VELTO_LOG="$E2E_TMP/velto-$name.log" win=${WIN[$name]} \
        "$@"
}

# Both followers' bands show "title" or "empty"; the shots are F1-$1.png and F2-$1.png.
both() {
    local shot=$1 want=$2 why=$3
    for f in F1 F2; do
        on "$f" e2e_wait_band "$E2E_TMP/$f-$shot.png" "$want" "$f, $why"
        keep "$f-$shot.png"
    done
}

# One OSC message to the leader (liblo's oscsend), with an int32 when given.
osc() {
    oscsend 127.0.0.1 "$port" "$1" ${2:+i "$2"}
}

same() { # two shots, what they are
    local d
    d=$(e2e_band_diff "$E2E_TMP/$1.png" "$E2E_TMP/$2.png")
    [ "$d" = 0 ] || e2e_fail "$3: the display differs in $d pixels"
}

differ() {
    [ "$(e2e_band_diff "$E2E_TMP/$1.png" "$E2E_TMP/$2.png")" != 0 ] || e2e_fail "$3: the display looks the same"
}

for name in L F1 F2; do
    e2e_start_x
    DISP[$name]=$DISPLAY
done
port=$(python3 -c 'import socket; s=socket.socket(2,2); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir -p "$E2E_TMP/files"
printf 'Premier titre\\deuxième ligne\nCELUI DU MILIEU\nTroisième\\et sa dernière ligne\n' >"$E2E_TMP/files/f1.txt"
printf 'Erster Titel\nDER MITTLERE\n' >"$E2E_TMP/files/f2.txt"

start L --osc "$port" "$data/stepping.txt"
on L e2e_wait_band "$E2E_TMP/L-start.png" empty "the leader after loading"
# One names the leader by its port alone, the other by a host name.
start F1 --follow "$port" "$E2E_TMP/files/f1.txt"
start F2 --follow "localhost:$port" "$E2E_TMP/files/f2.txt"
for f in F1 F2; do
    on "$f" e2e_wait_box "$E2E_TMP/$f-following.png" "$FOLLOWING" 100 15 >/dev/null
    keep "$f-following.png"
done
both start empty "after loading"

# Stepped with the leader's keys: title 1, the empty line, title 2.
on L xdotool key --window "${WIN[L]}" Down
on L e2e_wait_band "$E2E_TMP/L-t1.png" title "the leader's first step"
both t1 title "the leader's title 1"
on L xdotool key --window "${WIN[L]}" Down
both e1 empty "the leader's empty line"
on L xdotool key --window "${WIN[L]}" Down
both t2 title "the leader's title 2"
differ F1-t1 F1-t2 "F1, titles 1 and 2"
differ F2-t1 F2-t2 "F2, titles 1 and 2"
# The leader's display hidden and shown again: the followers hide and show with it.
osc /velto/hide
both hidden empty "the leader's display hidden"
osc /velto/show
both shown title "the leader's display shown again"
same F1-t2 F1-shown "F1, title 2 shown again"
same F2-t2 F2-shown "F2, title 2 shown again"

# Title 3: the short file keeps title 2 on its display and says why. F1 shows a title already,
# so it is waited for until its display is no longer title 2's.
osc /velto/goto 3
for i in $(seq 1 100); do
    on F1 e2e_wait_band "$E2E_TMP/F1-t3.png" title "F1, the leader's title 3"
    [ "$(e2e_band_diff "$E2E_TMP/F1-t2.png" "$E2E_TMP/F1-t3.png")" != 0 ] && break
    sleep 0.1
done
differ F1-t2 F1-t3 "F1, titles 2 and 3"
on F2 e2e_wait_box "$E2E_TMP/F2-beyond.png" "$BEYOND" 100 15 >/dev/null
keep F2-beyond.png
same F2-t2 F2-beyond "F2 while the leader shows a title it lacks"
# Blanked by the leader, both blank; the note of the short file is gone.
on L xdotool key --window "${WIN[L]}" Down
both e3 empty "the leader's empty line after title 3"
on F2 e2e_wait_gone "$E2E_TMP/F2-e3-note.png" "$BEYOND"

# The leader killed while it shows title 2: the followers keep it, and their bars turn red.
osc /velto/goto 2
both t2again title "the leader's title 2 again"
same F1-t2 F1-t2again "F1, title 2 again"
kill "${PID[L]}"
wait "${PID[L]}" 2>/dev/null || true
for f in F1 F2; do
    on "$f" e2e_wait_box "$E2E_TMP/$f-lost.png" "$LOST" 100 15 >/dev/null
    keep "$f-lost.png"
    same "$f-t2" "$f-lost" "$f with its leader lost"
done
# The operator takes over on the first follower: its own keys step it on from title 2.
on F1 xdotool key --window "${WIN[F1]}" Down
for i in $(seq 1 100); do
    on F1 e2e_shot "$E2E_TMP/F1-own.png"
    [ "$(e2e_band_diff "$E2E_TMP/F1-lost.png" "$E2E_TMP/F1-own.png")" != 0 ] && break
    [ "$i" -lt 100 ] || e2e_fail "F1's own step changed nothing"
    sleep 0.1
done
keep F1-own.png

# The leader again, on the same port: the followers say so and show what it shows (nothing yet),
# then follow its steps.
start L --osc "$port" "$data/stepping.txt"
for f in F1 F2; do
    on "$f" e2e_wait_box "$E2E_TMP/$f-back.png" "$FOLLOWING" 100 15 >/dev/null
    keep "$f-back.png"
    on "$f" e2e_wait_gone "$E2E_TMP/$f-back-note.png" "$LOST"
done
both back empty "the leader started again"
osc /velto/goto 1
both t1again title "the leader's title 1 after its restart"
same F1-t1 F1-t1again "F1, title 1 after the restart"
same F2-t1 F2-t1again "F2, title 1 after the restart"
for f in F1 F2; do
    kill -0 "${PID[$f]}" || e2e_fail "$f ended: $(cat "$E2E_TMP/velto-$f.log")"
done
echo "two followers step, blank and keep their titles with the leader, and follow it again after its restart"
