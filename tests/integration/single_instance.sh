#!/usr/bin/env bash
# One Natalium per user: a second start hands over to the first and ends by itself with
# status 0, also after the first was killed with SIGKILL and started anew.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }
first=""
cleanup() { [ -n "$first" ] && kill -9 "$first" 2>/dev/null || true; }
trap cleanup EXIT

start_first() {
  "$natalium" >/dev/null 2>&1 &
  first=$!
  # Ready when the lock names this process and its socket takes connections (a killed
  # instance leaves both files behind).
  for _ in $(seq 1 300); do
    if [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$first" ] &&
       python3 -c 'import socket, sys; s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])' \
         "$XDG_RUNTIME_DIR/natalium.socket" 2>/dev/null; then
      return 0
    fi
    kill -0 "$first" 2>/dev/null || fail "the first instance ended by itself"
    sleep 0.1
  done
  fail "the first instance never listened"
}

second_start_hands_over() {
  local started=$SECONDS status=0
  timeout 10 "$natalium" >/dev/null 2>&1 || status=$?
  [ "$status" = 0 ] || fail "second start ended with status $status"
  [ $((SECONDS - started)) -le 8 ] || fail "second start took $((SECONDS - started)) s"
  kill -0 "$first" 2>/dev/null || fail "the first instance is gone after the second start"
}

start_first
second_start_hands_over
# The second start read no settings: the only settings file is the first instance's.
[ "$(ls "$XDG_CONFIG_HOME/Natalium" | wc -l)" -le 1 ] || fail "unexpected files in the settings folder"

kill -9 "$first"
wait "$first" 2>/dev/null || true
# The stale lock of the killed instance does not block the next start.
start_first
second_start_hands_over
echo "single instance: all checks passed"
