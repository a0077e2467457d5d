#!/usr/bin/env bash
# On an X server without a window manager (a kiosk, a bare X session) nobody activates the
# window, yet its shortcuts must work as soon as it is on screen: Ctrl+Q ends the program.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "SKIP: Xvfb and xdotool are needed"
  exit 77
}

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
mkdir -p "$data" "$config" "$XDG_RUNTIME_DIR"
printf '[Options]\nTaal=English\nMessages=English\n' > "$config/Natalium.conf"
printf '%s-%s Peter de Vries\r\n' "$(date +%d-%m)" "$(($(date +%Y) - 40))" > "$data/Natalium.dat"

for n in $(seq 140 999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
# -noreset: as a desktop's server, which its other clients keep from resetting.
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
export DISPLAY=":$display" QT_XCB_NO_XI2=1

"$natalium" >out.txt 2>err.txt &
window=$!
shown=""
for _ in $(seq 1 300); do
  shown=$(xdotool search --onlyvisible --name '^Natalium' 2>/dev/null | head -n 1 || true)
  [ -n "$shown" ] && break
  kill -0 "$window" 2>/dev/null || fail "the program ended before its window showed ($(cat err.txt))"
  sleep 0.1
done
[ -n "$shown" ] || fail "no window was shown"
# The pointer stays away from the window: the keyboard goes where the window put it.
xdotool mousemove 1000 760
sleep 0.5
xdotool key ctrl+q
for _ in $(seq 1 100); do
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$window" 2>/dev/null; then fail "Ctrl+Q did not end the program"; fi
status=0
wait "$window" || status=$?
[ "$status" = 0 ] || fail "the program ended with status $status ($(cat err.txt))"
window=""
echo "bare X session: the shortcuts work"
