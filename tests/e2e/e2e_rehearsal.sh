#!/usr/bin/env bash
# A rehearsal recorded on a real X server: a .txt file opened through Ctrl+O, Ctrl+R starts the
# recording, keypad 2 steps through the three titles at known times, Ctrl+R stops it; the question
# whether to open the new file is declined with Return (its focused No). The file beside the title
# file is clean SubRip whose times lie within 150 ms of the presses, counted from the first.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe=$1
data=$2
GREEN="51,255,51" # message box panel
command -v python3 >/dev/null 2>&1 || e2e_skip "python3 is not installed"

e2e_start_x
e2e_start_velto "$exe"
win=$(e2e_wait_window)
xdotool windowfocus --sync "$win"
open_title "$data/stepping.txt"
e2e_wait_band "$E2E_TMP/start.png" empty "after loading"

xdotool key --window "$win" ctrl+r
# Presses keypad 2 at 0, 1.5, 2.0, 3.7, 4.2 and 6.0 s and prints, for each press, when xdotool was
# started and when it had sent the key ("from:to", milliseconds from the first press's midpoint).
times=$(python3 - "$win" <<'PY'
import subprocess, sys, time
win = sys.argv[1]
plan = [0.0, 1.5, 2.0, 3.7, 4.2, 6.0]
t0 = time.monotonic()
sent = []
for p in plan:
    while time.monotonic() < t0 + p:
        time.sleep(0.002)
    t = time.monotonic()
    subprocess.run(["xdotool", "key", "--window", win, "KP_2"], check=True)
    sent.append((t - t0, time.monotonic() - t0))
zero = (sent[0][0] + sent[0][1]) / 2
print(" ".join("%d:%d" % (round((a - zero) * 1000), round((b - zero) * 1000)) for a, b in sent))
PY
)
e2e_wait_band "$E2E_TMP/after.png" empty "after the last step"
keep after.png
xdotool key --window "$win" ctrl+r
box=$(e2e_wait_box "$E2E_TMP/written.png" "$GREEN" 150 50)
keep written.png
xdotool key Return
e2e_wait_gone "$E2E_TMP/gone.png" "$GREEN"
keep gone.png

srt="$E2E_TMP/work/stepping.rehearsal-1.srt"
[ -f "$srt" ] || e2e_fail "no rehearsal file beside the title file: $(ls "$E2E_TMP/work")"
python3 - "$srt" "$times" <<'PY' || e2e_fail "the rehearsal file: $(od -c "$srt" | head -n 20)"
import re, sys
raw = open(sys.argv[1], "rb").read()
assert not raw.startswith(b"\xef\xbb\xbf"), "a byte order mark"
text = raw.decode("utf-8")
# The recording's clock starts at the first press: each time lies within 150 ms of the span in which
# its press was sent (the first press's own span counts on both sides).
spans = [tuple(int(x) for x in t.split(":")) for t in sys.argv[2].split()]
def near(got, span):
    return span[0] - 150 <= got <= span[1] + 150
blocks = text.split("\r\n\r\n")
blocks = [b for b in blocks if b]
assert len(blocks) == 3, blocks
lines = [["First title", "second line"], ["THE MIDDLE ONE"], ["Third", "and its last line"]]
def ms(s):
    h, m, rest = s.split(":"); sec, milli = rest.split(",")
    return ((int(h) * 60 + int(m)) * 60 + int(sec)) * 1000 + int(milli)
for i, b in enumerate(blocks):
    l = b.split("\r\n")
    assert l[0] == str(i + 1), l
    m = re.fullmatch(r"(\d\d:\d\d:\d\d,\d\d\d) --> (\d\d:\d\d:\d\d,\d\d\d)", l[1])
    assert m, l[1]
    got = (ms(m.group(1)), ms(m.group(2)))
    exp = (spans[2 * i], spans[2 * i + 1])
    assert near(got[0], exp[0]) and near(got[1], exp[1]), (i + 1, got, exp)
    assert l[2:] == lines[i], l
    print("title %d: %s (pressed at %s and %s ms)" % (i + 1, l[1], "%d..%d" % exp[0], "%d..%d" % exp[1]))
PY
echo "a rehearsal stepped with keypad 2 and recorded with Ctrl+R, written within 150 ms of the presses"
