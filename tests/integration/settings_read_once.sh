#!/usr/bin/env bash
# The settings file is read once per start: the reminders in text mode and a window start with a
# birthday due, up to the shown window, each open Natalium.conf once (strace), whatever number of
# values the start asks of it. A change the program writes itself is kept in memory, not read
# back. A start at log-on ("a") with a birthday due, whose check before the window reads the
# list, the words and the settings, opens each of Natalium.dat, Natalium.ini and Natalium.conf
# once up to the reminders in the window.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
command -v strace >/dev/null || {
  echo "SKIP: strace is needed"
  exit 77
}
if [ -n "${ASAN_OPTIONS:-}" ]; then
  # The leak check stops the program under ptrace at its end, which strace already holds.
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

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
printf '[Options]\nTaal=English\nMessages=English\nVooraf=30\nAchteraf=10\n' > "$config/Natalium.conf"
printf '%s-%s Peter de Vries\r\n' "$(date +%d-%m)" "$(($(date +%Y) - 40))" > "$data/Natalium.dat"

# Opens of a file of the program itself (not of its temporary files) in an strace log.
opens_of() {
  grep -E "open(at)?\\(.*/$2\"" "$1" | grep -cv ' = -1 ENOENT' || true
}
opens_of_settings() { opens_of "$1" 'Natalium\.conf'; }

# Text mode: the whole start, to the end of the program.
strace -f -qq -e trace=open,openat -o text.trace "$natalium" --reminders >reminders.txt 2>err.txt ||
  fail "--reminders failed ($(cat err.txt))"
grep -q 'Peter de Vries' reminders.txt || fail "the reminder is missing: $(cat reminders.txt)"
count=$(opens_of_settings text.trace)
[ "$count" = 1 ] || fail "--reminders opened Natalium.conf $count times:
$(grep 'Natalium\.conf"' text.trace)"

# The window start, up to the shown window, on a bare X server.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: Xvfb and xdotool are needed for the window start"
  exit 77
fi
for n in $(seq 140 999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
export DISPLAY=":$display" QT_XCB_NO_XI2=1

strace -f -qq -e trace=open,openat -o window.trace "$natalium" >out.txt 2>err.txt &
window=$!
shown=""
for _ in $(seq 1 600); do
  shown=$(xdotool search --onlyvisible --name '^Natalium' 2>/dev/null | head -n 1 || true)
  [ -n "$shown" ] && break
  kill -0 "$window" 2>/dev/null || fail "the program ended before its window showed ($(cat err.txt))"
  sleep 0.1
done
[ -n "$shown" ] || fail "no window was shown"
count=$(opens_of_settings window.trace)
[ "$count" = 1 ] || fail "the window start opened Natalium.conf $count times:
$(grep 'Natalium\.conf"' window.trace)"
# The window ends before the next start, which would hand over to it. ($window is strace, whose
# end would leave the program running.)
pkill -9 -P "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
window=""

# The start at log-on, up to the reminders in the window: the window is given its icon once the
# start-up work (the list read, the reminders shown) is done.
cp "$(dirname "$natalium")/Default.ini" "$data/Natalium.ini"
strace -f -qq -e trace=open,openat -o auto.trace "$natalium" a >out.txt 2>err.txt &
window=$!
done_=""
for _ in $(seq 1 600); do
  shown=$(xdotool search --onlyvisible --name '^Natalium' 2>/dev/null | head -n 1 || true)
  if [ -n "$shown" ] && xprop -id "$shown" _NET_WM_ICON 2>/dev/null | grep -q '^_NET_WM_ICON('; then
    done_=1
    break
  fi
  kill -0 "$window" 2>/dev/null || fail "the log-on start ended before its reminders showed ($(cat err.txt) $(tail -5 auto.trace))"
  sleep 0.1
done
[ -n "$done_" ] || fail "the log-on start did not finish its start-up work"
for file in 'Natalium\.dat' 'Natalium\.ini' 'Natalium\.conf'; do
  count=$(opens_of auto.trace "$file")
  [ "$count" = 1 ] || fail "the log-on start opened ${file//\\/} $count times:
$(grep "$file\"" auto.trace)"
done
echo "PASS: Natalium.conf opened once by --reminders and once up to the shown window; the log-on start opened the list, the words and the settings once each"
