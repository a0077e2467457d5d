#!/usr/bin/env bash
# A display that is named but cannot be reached (an X server that is not there, a Wayland
# socket that does not exist) gives the reminders as text with a note, as no display at all
# does, instead of ending inside Qt. A display that can be reached still gets the window.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$NATALIUM_TEST_SCRATCH"
server=""
window=""
cleanup() {
  [ -n "$window" ] && kill -9 "$window" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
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
  timeout 60 env "$@" "$natalium" ${args:-} >out.txt 2>err.txt || status=$?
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
fi
echo "display fallback: all checks passed"
