#!/usr/bin/env bash
# A display that is named but cannot be reached (an X server that is not there, a Wayland
# socket that does not exist, a screen the server does not have) gives the reminders as text
# with a note, as no display at all does, instead of ending inside Qt; so does one that takes
# the connection but never answers, after a second or two instead of never. A display that can
# be reached still gets the window.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$NATALIUM_TEST_SCRATCH"
server=""
window=""
deaf=""
compositor=""
cleanup() {
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
  [ -n "$window" ] && kill -9 "$window" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  [ -n "$deaf" ] && kill "$deaf" 2>/dev/null || true
}
trap cleanup EXIT

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data" "$config"
printf '[Options]\nTaal=English\nMessages=English\n' > "$config/Natalium.conf"
printf '%s-%s Peter de Vries\r\n' "$(date +%d-%m)" "$(($(date +%Y) - 40))" > "$data/Natalium.dat"
expected="Today ($(LC_ALL=C date +%A)) Peter de Vries turns 40 "

# An X display number nobody serves (neither a socket file nor an abstract socket).
free_display() {
  local n
  for n in $(seq "$1" 999); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix &&
       [ ! -e "/tmp/.X$n-lock" ]; then
      echo "$n"; return 0
    fi
  done
  return 1
}
dead=$(free_display 99)

check_text() { # description, arguments...
  local what=$1 status=0
  shift
  timeout "${limit:-60}" env "$@" "$natalium" ${args:-} >out.txt 2>err.txt || status=$?
  [ "$status" = 0 ] || fail "$what: status $status ($(cat err.txt))"
  [ "$(cat out.txt)" = "$expected" ] || fail "$what: printed '$(cat out.txt)'"
  grep -q "the display cannot be reached" err.txt || fail "$what: note '$(cat err.txt)'"
  [ "$(grep -c "display" err.txt)" = 1 ] || fail "$what: the note is not one line"
}
mkdir -p "$XDG_RUNTIME_DIR"
args="" check_text "X display without a server" DISPLAY=":$dead"
args="" check_text "Wayland socket that does not exist" WAYLAND_DISPLAY=nosuch
args="" check_text "both unreachable" DISPLAY=":$dead" WAYLAND_DISPLAY=nosuch
# Not a socket at all, in the runtime folder.
: > "$XDG_RUNTIME_DIR/wayland-file"
args="" check_text "a plain file as the Wayland socket" WAYLAND_DISPLAY=wayland-file
# The automatic start with a birthday due.
args="a" check_text "automatic start" DISPLAY=":$dead"

# Sockets that take every connection and never say a word: an X display (the abstract socket
# the X library tries first) and a Wayland socket. The probe gives up on them within seconds.
cat > deaf.py <<'PY'
import socket, sys, time
listeners = []
for address in sys.argv[2:]:
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(address.replace("@", "\0", 1))
    listener.listen(16)
    listener.setblocking(False)
    listeners.append(listener)
open(sys.argv[1], "w").close()
held = []
while True:
    for listener in listeners:
        try:
            held.append(listener.accept()[0])
        except BlockingIOError:
            pass
    time.sleep(0.02)
PY
silent=$(free_display "$((dead + 1))")
python3 deaf.py deaf.ready "@/tmp/.X11-unix/X$silent" "$XDG_RUNTIME_DIR/wayland-deaf" &
deaf=$!
for _ in $(seq 100); do [ -e deaf.ready ] && break; sleep 0.1; done
[ -e deaf.ready ] || fail "the silent listener did not start"
limit=15 args="" check_text "an X display that never answers" DISPLAY=":$silent"
limit=15 args="" check_text "a Wayland socket that never answers" WAYLAND_DISPLAY=wayland-deaf
limit=15 args="" check_text "neither answers" DISPLAY=":$silent" WAYLAND_DISPLAY=wayland-deaf
kill "$deaf"; wait "$deaf" 2>/dev/null || true; deaf=""

# An explicit platform is not probed: offscreen needs no display.
QT_QPA_PLATFORM=offscreen DISPLAY=":$dead" "$natalium" >/dev/null 2>&1 &
window=$!
for _ in $(seq 1 300); do
  [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] && break
  kill -0 "$window" 2>/dev/null || fail "the offscreen window ended by itself"
  sleep 0.1
done
kill -9 "$window"; wait "$window" 2>/dev/null || true; window=""

# A real X server is reached, also when a Wayland display that leads nowhere is named beside it.
if command -v Xvfb >/dev/null; then
  live=$(free_display "$((dead + 1))")
  # -noreset: the probe's connection is the server's only client; a resetting Xvfb would turn
  # away the window's own connection right after it, as no desktop's X server does.
  Xvfb ":$live" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$live" ] && break
    sleep 0.1
  done
  DISPLAY=":$live" WAYLAND_DISPLAY=nosuch "$natalium" >out.txt 2>err.txt &
  window=$!
  for _ in $(seq 1 300); do
    [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] && break
    kill -0 "$window" 2>/dev/null || fail "with a live X server: ended ($(cat err.txt))"
    sleep 0.1
  done
  [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] ||
    fail "with a live X server no window started"
  [ ! -s out.txt ] || fail "with a live X server the reminders were printed"
  kill -9 "$window"; wait "$window" 2>/dev/null || true; window=""

  # The server is there, the screen is not: the X library connects all the same, and Qt would
  # end the program on it.
  for screen in 1 7; do
    args="" limit=15 check_text "screen $screen, which the X server does not have" DISPLAY=":$live.$screen"
  done
fi
# A real compositor answers the probe's round trip and gets the window, also with an X display
# that leads nowhere named beside it.
if command -v weston >/dev/null; then
  weston --backend=headless-backend.so --socket=wayland-live --no-config --idle-time=0 \
    >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
  compositor=$!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-live" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/wayland-live" ] || fail "weston did not start ($(cat "$XDG_RUNTIME_DIR/weston.log"))"
  DISPLAY=":$dead" WAYLAND_DISPLAY=wayland-live "$natalium" >out.txt 2>err.txt &
  window=$!
  for _ in $(seq 300); do
    [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] && break
    kill -0 "$window" 2>/dev/null || fail "with a live compositor: ended ($(cat err.txt))"
    sleep 0.1
  done
  [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] ||
    fail "with a live compositor no window started"
  [ ! -s out.txt ] || fail "with a live compositor the reminders were printed"
  kill -9 "$window"; wait "$window" 2>/dev/null || true; window=""
fi
echo "display fallback: all checks passed"
