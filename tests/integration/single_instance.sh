#!/usr/bin/env bash
# One Natalium per user: a second start hands over to the first and ends by itself with
# status 0, also after the first was killed with SIGKILL and started anew. A start while an
# import holds the lock (for longer than a window takes to answer) waits for the import and is
# then the instance.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }
first=""
holder=""
cleanup() {
  [ -n "$first" ] && kill -9 "$first" 2>/dev/null || true
  [ -n "$holder" ] && kill -9 "$holder" 2>/dev/null || true
}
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
kill -9 "$first"
wait "$first" 2>/dev/null || true

# An import of four seconds holds the lock (as at a log-on during an import): the window
# started meanwhile waits for it rather than ending unseen, then takes over.
# -o: flock itself holds the lock, so the lock ends with the sleep.
flock -o "$XDG_RUNTIME_DIR/natalium.lock" sleep 4 >/dev/null 2>&1 &
holder=$!
sleep 0.2
"$natalium" >/dev/null 2>&1 &
first=$!
for _ in $(seq 1 100); do
  [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$first" ] && break
  kill -0 "$first" 2>/dev/null || fail "a start during an import ended without showing anything"
  sleep 0.1
done
[ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$first" ] ||
  fail "a start during an import never took over"
[ "$(sed -n 2p "$XDG_RUNTIME_DIR/natalium.lock")" = window ] || fail "the lock does not name a window"
wait "$holder" 2>/dev/null || true
holder=""
echo "single instance: all checks passed"
