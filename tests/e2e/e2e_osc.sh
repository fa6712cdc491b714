#!/usr/bin/env bash
# The remote control on a real X server: velto --osc on a free port, a .txt file opened through
# Ctrl+O, then stepped by a small OSC sender (Python's socket module). After every message the
# display band shows a title or nothing, as the feedback that comes back to the sender (which
# said hello first) says;
# bad packets change nothing on the screen and the program still answers afterwards.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2
command -v python3 >/dev/null 2>&1 || e2e_skip "python3 is not installed"

# Sends one message (address, and an int32 when given) and prints the feedback it brings back:
# "row|first line|state".
osc() {
    python3 - "$port" "$@" <<'PY'
import socket, struct, sys
def pad(b):
    return b + b"\0" * (4 - len(b) % 4)
port, address, args = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
packet = pad(address.encode()) + pad(("," + "i" * len(args)).encode())
packet += b"".join(struct.pack(">i", int(a)) for a in args)
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(10)
# the hello asks for the feedback of what follows
s.sendto(pad(b"/velto/hello") + pad(b","), ("127.0.0.1", port))
s.sendto(packet, ("127.0.0.1", port))
def strings(b, n):
    out = []
    for _ in range(n):
        end = b.index(b"\0")
        out.append(b[:end])
        b = b[(end // 4 + 1) * 4:]
    return out, b
got = {}
while len(got) < 2:
    d = s.recv(70000)
    (addr, tags), rest = strings(d, 2)
    if addr == b"/velto/title":
        row = struct.unpack(">i", rest[:4])[0]
        (text,), _ = strings(rest[4:], 1)
        got["title"] = "%d|%s" % (row, text.decode())
    elif addr == b"/velto/state":
        (state,), _ = strings(rest, 1)
        got["state"] = state.decode()
print(got["title"] + "|" + got["state"])
PY
}

# Sends raw bytes (hex) and expects no answer.
osc_raw() {
    python3 - "$port" "$@" <<'PY'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for h in sys.argv[2:]:
    s.sendto(bytes.fromhex(h), ("127.0.0.1", int(sys.argv[1])))
PY
}

step() {
    local name=$1 want=$2 feed=$3
    shift 3
    local got
    got=$(osc "$@") || e2e_fail "no feedback after $*"
    [ "$got" = "$feed" ] || e2e_fail "after $*: feedback '$got', expected '$feed'"
    e2e_wait_band "$E2E_TMP/$name.png" "$want" "after $*"
    keep "$name.png"
}

port=$(python3 -c 'import socket; s=socket.socket(2,2); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
e2e_start_x
e2e_start_velto "$exe" --osc "$port"
win=$(e2e_wait_window)
xdotool windowfocus --sync "$win"

open_title "$data/stepping.txt"
e2e_wait_band "$E2E_TMP/start.png" empty "after loading"

step t1 title "1|First title|manual" /velto/next
step e1 empty "0||manual" /velto/next
step t2 title "2|THE MIDDLE ONE|manual" /velto/next
[ "$(e2e_band_diff "$E2E_TMP/t1.png" "$E2E_TMP/t2.png")" != 0 ] || e2e_fail "titles 1 and 2 look the same"
step t3 title "3|Third|manual" /velto/goto 3
step hidden empty "0||manual" /velto/hide
step shown title "3|Third|manual" /velto/show
d=$(e2e_band_diff "$E2E_TMP/t3.png" "$E2E_TMP/shown.png")
[ "$d" = 0 ] || e2e_fail "title 3 shown again differs in $d pixels"

# Bad packets: a truncated goto, a wrong type tag, a string without terminator, an unknown
# address, random bytes. The screen stays as it is, each is told on standard error.
osc_raw 2f76656c746f2f676f746f002c690000 2f76656c746f2f6e657874002c690000000000 \
    2f76656c746f2f6e6578787878787878 2f76656c746f2f666972650000002c000000 deadbeef01
# In order after them: the display is still title 3.
step hidden2 empty "0||manual" /velto/hide
step shown2 title "3|Third|manual" /velto/show
d=$(e2e_band_diff "$E2E_TMP/t3.png" "$E2E_TMP/shown2.png")
[ "$d" = 0 ] || e2e_fail "title 3 after the bad packets differs in $d pixels"
step back title "1|First title|manual" /velto/goto 1
grep -q "velto: OSC from 127.0.0.1:[0-9]* ignored: " "$E2E_TMP/velto.log" ||
    e2e_fail "bad packets not told: $(cat "$E2E_TMP/velto.log")"
kill -0 "$E2E_VELTO_PID" || e2e_fail "velto ended"
echo "the OSC remote control steps a .txt file on screen and reports every change back"
