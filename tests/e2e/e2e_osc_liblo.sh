#!/usr/bin/env bash
# The remote control driven by OSC clients nobody here wrote: liblo's oscsend and its Python
# binding send, oscdump listens on the feedback address (named as localhost, looked up by name).
# A go to sent as a float and as a string shows its title; /velto/query answers with every line,
# the row, state, speed, jump step and file; a message sent while the reset's question is open is
# answered with /velto/refused and changes nothing; a bundle for later runs then, not at once; a
# burst of 20,000 messages is all read and run or counted as dropped.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
for tool in oscsend oscdump; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (Debian's liblo-tools)"
done
py=/usr/bin/python3
"$py" -c 'import liblo' 2>/dev/null || e2e_skip "liblo's Python binding is not installed (Debian's python3-liblo)"

free_port() {
    "$py" -c 'import socket; s=socket.socket(2,2); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
port=$(free_port)
feed=$(free_port)
dump="$E2E_TMP/dump.txt"

# Five titles of two lines, made here.
for i in 1 2 3 4 5 6; do echo "Title $i\\line two of $i"; done >"$E2E_TMP/five.txt"

oscdump -L "$feed" >"$dump" 2>&1 &
E2E_PIDS+=($!)
e2e_start_x
e2e_start_velto "$exe" --osc "$port" --osc-feedback "localhost:$feed"
win=$(e2e_wait_window)
xdotool windowfocus --sync "$win"
open_title "$E2E_TMP/five.txt"

# Waits (bounded) for a feedback line (address and arguments as oscdump prints them, without its
# time tag) that matches the pattern $1 after line $2 of the dump; prints it.
fed=0
try_feed() {
    local i line
    for i in $(seq 1 "${3:-100}"); do
        line=$(tail -n +"$(($2 + 1))" "$dump" | cut -d' ' -f2- | grep -E -m 1 -- "$1" || true)
        if [ -n "$line" ]; then
            echo "$line"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
wait_feed() {
    try_feed "$@" || e2e_fail "no feedback '$1' (the dump: $(tail -n 12 "$dump"))"
}
mark() { fed=$(wc -l <"$dump"); }

mark
oscsend localhost "$port" /velto/goto f 5.0
wait_feed '^/velto/title iss 5 "Title 5" "line two of 5"$' "$fed" >/dev/null
e2e_wait_band "$E2E_TMP/goto-float.png" title "after goto f 5.0"
keep goto-float.png
mark
oscsend localhost "$port" /velto/goto s "3"
wait_feed '^/velto/title iss 3 "Title 3" "line two of 3"$' "$fed" >/dev/null
e2e_wait_band "$E2E_TMP/goto-string.png" title "after goto s 3"
[ "$(e2e_band_diff "$E2E_TMP/goto-float.png" "$E2E_TMP/goto-string.png")" != 0 ] ||
    e2e_fail "titles 5 and 3 look the same"

# The whole state, asked for.
mark
oscsend localhost "$port" /velto/query
for want in '^/velto/title iss 3 "Title 3" "line two of 3"$' '^/velto/row i 3$' '^/velto/state s "manual"$' \
    '^/velto/speed f 1\.0+$' '^/velto/jump f 0\.2' '^/velto/file s "five\.txt"$' '^/velto/received i ' \
    '^/velto/dropped i 0$'; do
    wait_feed "$want" "$fed" >/dev/null
done

# Under the reset's question: refused, heard, nothing changes; the question is answered No.
xdotool key --window "$win" ctrl+c
e2e_wait_windows 2 "the reset's question"
e2e_shot "$E2E_TMP/question.png"
keep question.png
mark
oscsend localhost "$port" /velto/next
wait_feed '^/velto/refused ss "/velto/next" "a question is open"$' "$fed" >/dev/null
question=$(xdotool search --onlyvisible --pid "$E2E_VELTO_PID" | grep -v "^$win\$" | head -n 1)
xdotool windowfocus --sync "$question" key Return # its keyboard starts on No
e2e_wait_windows 1 "the question answered No"
e2e_wait_band "$E2E_TMP/after-question.png" title "after the refused next"
d=$(e2e_band_diff "$E2E_TMP/goto-string.png" "$E2E_TMP/after-question.png")
[ "$d" = 0 ] || e2e_fail "title 3 differs in $d pixels after the refused next"

# A bundle for four seconds ahead: not at once, then at its time.
mark
start=$(date +%s%N)
"$py" - "$port" <<'PY'
import liblo, sys
liblo.send(("localhost", int(sys.argv[1])), liblo.Bundle(liblo.time() + 4.0, liblo.Message("/velto/goto", 1)))
PY
e2e_shot "$E2E_TMP/bundle-before.png"
d=$(e2e_band_diff "$E2E_TMP/goto-string.png" "$E2E_TMP/bundle-before.png")
[ "$d" = 0 ] || e2e_fail "the bundle for later ran at once"
wait_feed '^/velto/title iss 1 "Title 1"' "$fed" >/dev/null
waited=$((($(date +%s%N) - start) / 1000000))
[ "$waited" -ge 3900 ] || e2e_fail "the bundle for four seconds ahead ran after $waited ms"

# 20,000 messages at once, by liblo (as fast as its sending goes) and by a plain socket (faster
# than the program reads, past what the receive buffer holds): what was read and what the system
# dropped add up to what was sent.
burst() {
    local how=$1 before dropped0 got dropped last=-1 asked=0
    mark
    oscsend localhost "$port" /velto/query
    before=$(wait_feed '^/velto/received i ' "$fed" | cut -d' ' -f3)
    dropped0=$(wait_feed '^/velto/dropped i ' "$fed" | cut -d' ' -f3)
    "$py" - "$port" "$how" <<'PY'
import liblo, socket, sys
port, how = int(sys.argv[1]), sys.argv[2]
if how == "liblo":
    t = liblo.Address("localhost", port, liblo.UDP)
    faster, slower = liblo.Message("/velto/faster"), liblo.Message("/velto/slower")
    for i in range(20000):
        liblo.send(t, slower if i % 2 else faster)
else:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    faster, slower = b"/velto/faster\0\0\0,\0\0\0", b"/velto/slower\0\0\0,\0\0\0"
    sent = 0
    while sent < 20000:
        try:
            s.sendto(slower if sent % 2 else faster, ("127.0.0.1", port))
            sent += 1
        except BlockingIOError:
            pass
PY
    # Read to the end: asked again until all is counted or the count stops moving. An answer
    # lost on the way to oscdump (its buffer full of the burst's feedback) is asked for again.
    for _ in $(seq 1 100); do
        mark
        oscsend localhost "$port" /velto/query
        asked=$((asked + 1))
        got=$(try_feed '^/velto/received i ' "$fed" 20 | cut -d' ' -f3) || continue
        dropped=$(try_feed '^/velto/dropped i ' "$fed" 20 | cut -d' ' -f3) || continue
        [ $((got - before - asked + dropped - dropped0)) -ge 20000 ] && break
        [ "$got" = "$last" ] && break
        last=$got
        sleep 0.2
    done
    read=$((got - before - asked))
    lost=$((dropped - dropped0))
    [ $((read + lost)) -eq 20000 ] || e2e_fail "of 20000 sent by $how, $read read and $lost dropped"
    echo "20000 in a burst by $how: $read read and run, $lost dropped and counted"
}
burst liblo
burst socket
[ "$(grep -c '/velto/refused' "$dump")" -eq 1 ] || e2e_fail "more refused than the one under the question"
grep -q "velto: OSC: .* messages dropped by the system" "$E2E_TMP/velto.log" || [ "$lost" -eq 0 ] ||
    e2e_fail "drops not told: $(cat "$E2E_TMP/velto.log")"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended"
echo "liblo's clients: goto as float and string, the whole state, a refusal, a bundle for later"
