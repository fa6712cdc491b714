#!/usr/bin/env bash
# The command line of the program: --help and --version print and exit without reaching any
# window system; anything else unknown is refused with exit status 2.
# Usage: tool_cli.sh VELTO
set -uo pipefail
velto=$1
fail() { echo "FAILED: $*" >&2; exit 1; }

# No display at all: the options must not need one.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$velto" "$@"; }

out=$(run --help 2>&1); rc=$?
[ $rc -eq 0 ] || fail "--help exited $rc: $out"
grep -q '^Usage: velto' <<<"$out" || fail "--help printed no usage: $out"
grep -q -- '--version' <<<"$out" || fail "--help does not name --version"
out=$(run -h 2>&1); [ $? -eq 0 ] && grep -q '^Usage: velto' <<<"$out" || fail "-h: $out"

out=$(run --version 2>&1); rc=$?
[ $rc -eq 0 ] || fail "--version exited $rc"
grep -Eq '^velto [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" || fail "--version printed: $out"

for bad in --bogus -x "one.srt two.srt"; do
    out=$(run $bad 2>&1); rc=$?
    [ $rc -eq 2 ] || fail "$bad exited $rc, not 2: $out"
    grep -q "velto --help" <<<"$out" || fail "$bad: no pointer to --help: $out"
done
grep -q "one title file at a time ('one.srt', then 'two.srt')" <<<"$(run one.srt two.srt 2>&1)" ||
    fail "two files: $(run one.srt two.srt 2>&1)"
grep -q -- '\[FILE\]' <<<"$(run --help)" || fail "--help does not name FILE"
# The remote control's options: named in the help; a bad port or address, or feedback without
# a port to listen on, is refused with a message before any window.
grep -q -- '--osc PORT' <<<"$(run --help)" || fail "--help does not name --osc"
grep -q -- '--osc-feedback' <<<"$(run --help)" || fail "--help does not name --osc-feedback"
grep -q -- '--follow HOST:PORT' <<<"$(run --help)" || fail "--help does not name --follow"
grep -q -- '--web PORT' <<<"$(run --help)" || fail "--help does not name --web"
# The keys of the clock's speed and of the rehearsal recording, and their messages.
for w in 'R offers the frame-rate ratios' 'L or keypad 5' 'Ctrl+R or keypad \*' '/velto/rate F' '/velto/suggest F'; do
    grep -q -- "$w" <<<"$(run --help)" || fail "--help does not name '$w'"
done
# The screens: listed as the system names them, and a projection screen chosen by name; an
# unknown one is refused with the list. The offscreen platform stands in for the display.
grep -q -- '--screens' <<<"$(run --help)" || fail "--help does not name --screens"
grep -q -- '--screen NAME' <<<"$(run --help)" || fail "--help does not name --screen"
two="offscreen:configfile=$(cd "$(dirname "$0")/.." && pwd)/screens-projector-first.json"
out=$(QT_QPA_PLATFORM=$two "$velto" --screens 2>/dev/null); rc=$?
[ $rc -eq 0 ] || fail "--screens exited $rc"
[ "$out" = "$(printf 'LAPTOP 1280x1080+1920+0 primary\nPROJ 1920x1080+0+0')" ] || fail "--screens printed: $out"
out=$(QT_QPA_PLATFORM=$two "$velto" --screen HDMI-9 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] || fail "--screen HDMI-9 exited $rc, not 2"
grep -q "no screen 'HDMI-9'" <<<"$out" && grep -q '^PROJ 1920x1080+0+0$' <<<"$out" ||
    fail "--screen HDMI-9 did not list the screens: $out"
while IFS='|' read -r args want; do
    out=$(run $args 2>&1); rc=$?
    [ $rc -eq 2 ] || fail "$args exited $rc, not 2: $out"
    grep -qF -- "$want" <<<"$out" || fail "$args: expected '$want' in: $out"
done <<'EOF2'
--osc 0|bad port '0'
--osc 65536|bad port '65536'
--osc x|bad port 'x'
--osc|Missing value
--osc 10.1:9000|bad address '10.1'
--osc host.example:9000|bad address 'host.example'
--osc ::1:9000|brackets
--osc 9000 --osc 9001|more than once
--osc-feedback 127.0.0.1:9001|needs --osc
--osc 9000 --osc-feedback 9001|is not HOST:PORT
--osc 9000 --osc-feedback 127.0.0.1:0|bad port '0'
--screen|Missing value
--follow|Missing value
--follow 0|--follow: bad port '0'
--follow 10.1:9000|--follow: bad address '10.1'
--follow localhost:x|--follow: bad port 'x'
--follow 9000 --follow 9001|--follow given more than once
--web 0|--web: bad port '0'
--web x|--web: bad port 'x'
--web|Missing value
--web 10.1:8080|bad address '10.1'
--web 8080 --web 8081|--web given more than once
EOF2

# A port that another program holds: said at once, exit status 1, before the show starts.
# held_port_refused SOCKET-ARGS OPTION MESSAGE: a UDP (2,2) or TCP () socket holds a port of
# 127.0.0.1 while velto is started with OPTION on it.
held_port_refused() {
    local tmp holder port out rc
    tmp=$(mktemp -d)
    python3 -c "import socket,sys,time
s=socket.socket($1); s.bind(('127.0.0.1',0))
if s.type == socket.SOCK_STREAM: s.listen()
print(s.getsockname()[1], flush=True); time.sleep(60)" >"$tmp/port" &
    holder=$!
    for _ in $(seq 1 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
    port=$(cat "$tmp/port")
    out=$(HOME="$tmp" QT_QPA_PLATFORM=offscreen timeout 60 "$velto" "$2" "$port" 2>&1); rc=$?
    kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
    rm -rf "$tmp"
    [ $rc -eq 1 ] || fail "$2 on a port in use exited $rc, not 1: $out"
    grep -q "$3 127.0.0.1:$port" <<<"$out" || fail "$2, port in use: $out"
}
if command -v python3 >/dev/null 2>&1; then
    held_port_refused 2,2 --osc "cannot take OSC messages on"
    held_port_refused "" --web "cannot serve the web remote on"
fi
# A leader's name is looked up once the program runs: one not found is said, exit status 1, before
# the show starts.
tmp=$(mktemp -d)
out=$(HOME="$tmp" QT_QPA_PLATFORM=offscreen timeout 60 "$velto" --follow no-such-host.invalid:9000 2>&1); rc=$?
rm -rf "$tmp"
[ $rc -eq 1 ] || fail "--follow with an unknown host exited $rc, not 1: $out"
grep -q "velto: --follow: cannot find the host 'no-such-host.invalid'" <<<"$out" || fail "unknown host: $out"
# A leader on another host is followed (from every network), and the operator is warned; the
# program runs on until it is stopped here.
tmp=$(mktemp -d)
out=$(HOME="$tmp" QT_QPA_PLATFORM=offscreen timeout 5 "$velto" --follow 192.0.2.1:9000 2>&1); rc=$?
rm -rf "$tmp"
[ $rc -eq 124 ] || fail "--follow 192.0.2.1:9000 exited $rc before it was stopped: $out"
grep -q "velto: following 192.0.2.1:9000 over the network: any host that can send as it can step the titles" \
    <<<"$out" || fail "no warning for a leader on another host: $out"
# The remote control comes in a module beside the program, loaded only when asked for: without
# it the program still runs, and --osc says what is missing (exit status 1) before any window.
alone=$(mktemp -d)
cp "$velto" "$alone/velto"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$alone/velto" --version 2>&1); rc=$?
[ $rc -eq 0 ] || fail "without its remote module --version exited $rc: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$alone/velto" --osc 9000 2>&1); rc=$?
rm -rf "$alone"
[ $rc -eq 1 ] || fail "--osc without the remote module exited $rc, not 1: $out"
grep -q "cannot load the OSC remote control: velto-remote.so not found" <<<"$out" || fail "no module: $out"
# The same for the web remote's module.
alone=$(mktemp -d)
cp "$velto" "$alone/velto"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$alone/velto" --web 8080 2>&1); rc=$?
rm -rf "$alone"
[ $rc -eq 1 ] || fail "--web without the web module exited $rc, not 1: $out"
grep -q "cannot load the web remote: velto-web.so not found" <<<"$out" || fail "no web module: $out"
# A start without --osc or --web loads no network library; with --web the web remote's come in
# and its address is printed. Each run is looked at once its window system is up (the platform
# plugin loaded) and, with --web, its address printed; then it is ended.
libs_of() { # OPTIONS...: the Qt libraries the running program has mapped, and the address it printed
    local tmp pid i maps=""
    tmp=$(mktemp -d)
    HOME="$tmp" QT_QPA_PLATFORM=offscreen "$velto" "$@" >"$tmp/out" 2>&1 &
    pid=$!
    for i in $(seq 1 200); do
        maps=$(cat "/proc/$pid/maps" 2>/dev/null)
        if grep -q libqoffscreen <<<"$maps" && { [ $# -eq 0 ] || grep -q 'web remote at' "$tmp/out"; }; then
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    grep -o 'libQt6[A-Za-z]*\|libqoffscreen' <<<"$maps" | sort -u | tr '\n' ' '
    grep -o 'web remote at http://127.0.0.1:[0-9]*/?code=[a-z2-9]\{16\}$' "$tmp/out"
    rm -rf "$tmp"
}
plain=$(libs_of)
grep -q libqoffscreen <<<"$plain" || fail "the plain start never came up: $plain"
grep -q -e Network -e HttpServer -e WebSockets <<<"$plain" && fail "a plain start loads network libraries: $plain"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 48213)
web=$(libs_of --web "$port")
grep -q HttpServer <<<"$web" && grep -q WebSockets <<<"$web" || fail "--web loads no HTTP server: $web"
grep -q "web remote at http://127.0.0.1:$port/?code=" <<<"$web" || fail "--web printed no address: $web"
echo "tool_cli: passed"
