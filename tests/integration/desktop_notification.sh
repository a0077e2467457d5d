#!/usr/bin/env bash
# Desktop notifications on a real session bus of the test's own (no service can be started on
# it): a start at log-on with a birthday today sends one notification with today's sentences;
# none when "Notify" is off, when nothing falls today, or at a start by hand. With "NotifyAhead"
# the first log-on start of a day also notifies the coming birthdays, a second start that day
# does not. Every notification's default action brings the main window up, also after the
# countdown closed it, and without a notification service the window is all there is and the
# program does not wait for one. The wait after the countdown's close ends when the service
# leaves the bus, and the user's own Exit ends the program at once, notifications shown or not.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
here=$(cd "$(dirname "$0")/.." && pwd)
export LC_ALL=C.UTF-8
if [ -n "${ASAN_OPTIONS:-}" ]; then
  # libfaketime is preloaded ahead of the sanitizer's runtime, which it lets pass.
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${NATALIUM_ON_TEST_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "dbus-run-session is missing (package dbus)" >&2; exit 1; }
  # A session bus without service folders: nothing on it can be started on demand, so the only
  # notification service is the recorder below, while it runs.
  busconfig="${NATALIUM_TEST_SCRATCH:-${TMPDIR:-/tmp}}/notification-bus.conf"
  cat > "$busconfig" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  NATALIUM_ON_TEST_BUS=1 exec dbus-run-session --config-file="$busconfig" -- bash "$0" "$@"
fi

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data" "$config"
# First start: the vocabulary file in place, so no window asks anything later.
QT_QPA_PLATFORM= DISPLAY= "$natalium" --reminders >/dev/null 2>&1 || true

records=$(mktemp)
ready=$(mktemp -u)
errors=$(mktemp)
recorder=""
held=""
server=""
cleanup() {
  [ -n "$held" ] && kill -9 "$held" 2>/dev/null || true
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -f "$records" "$ready" "$errors"
}
trap cleanup EXIT
# What the program says about its notifications (its logging category) goes to $errors.
export QT_LOGGING_RULES="natalium.notifications.info=true"

settings() { # notify on/off, notify ahead on/off
  cat > "$config/Natalium.conf" <<CONF
[Options]
Taal=English
Messages=English
ShortDate=2
Timer Aan=1
Duur=2
Geluid Aan=0
Notify=$1
NotifyAhead=${2:-0}
CONF
}
list() { # offset of the one birthday in days
  printf '%s-1986 Peter de Vries\r\n%s-1990 Anna\r\n' "$(date -d "$1 days" +%d-%m)" \
    "$(date -d "$(( $1 + 3 )) days" +%d-%m)" > "$data/Natalium.dat"
}
fail() { echo "FAIL: $*" >&2; cat "$records" "$errors" >&2; exit 1; }
start() { # arguments for natalium; the countdown closes the window
  # The clock runs ten times as fast, so the countdown of two seconds takes a fifth of one.
  if ! QT_QPA_PLATFORM=offscreen timeout 60 faketime -f "+0 x10" "$natalium" "$@" >/dev/null 2>"$errors"; then
    echo "FAIL: natalium $* did not end normally:" >&2
    cat "$errors" >&2
    exit 1
  fi
  # The message may still be on its way when the program ends: wait for those expected, and
  # before saying no more came, let a call of our own pass through the service after them.
  for _ in $(seq 100); do [ "$(wc -l < "$records")" -ge "${expect:-0}" ] && break; sleep 0.05; done
  [ -z "$recorder" ] || gdbus call --session --dest org.freedesktop.Notifications \
    --object-path /org/freedesktop/Notifications \
    --method org.freedesktop.Notifications.GetServerInformation >/dev/null
}
logged() { grep -q "$1" "$errors"; }
wait_logged() { # text, what it means
  for _ in $(seq 300); do logged "$1" && return 0; sleep 0.05; done
  fail "$2"
}
recorder_call() { # method, arguments
  local method=$1; shift
  gdbus call --session --dest org.freedesktop.Notifications \
    --object-path /org/freedesktop/Notifications --method "org.natalium.TestRecorder.$method" "$@" >/dev/null
}

tomorrow="Tomorrow ($(date -d '1 day' +%A)) Peter de Vries turns $(( $(date -d '1 day' +%Y) - 1986 ))"

# No notification service on the bus: the reminders are in the window, which ends by its
# countdown as ever; nothing is sent and nothing is waited for.
settings 1 1; list 0
start a
logged "no notification service" || fail "the program saw no notification service missing"
logged "waits hidden" && fail "nothing to wait for without a notification service"

start_recorder() {
  rm -f "$ready"
  /usr/bin/python3 "$here/tools/notification_recorder.py" "$records" "$ready" &
  recorder=$!
  for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
  [ -e "$ready" ] || { echo "the notification service did not start" >&2; exit 1; }
}
start_recorder

settings 1; list 0; : > "$records"
expect=1 start a
[ "$(wc -l < "$records")" -eq 1 ] || fail "one notification at a log-on start with a birthday today"
grep -q '"summary": "Natalium - Birthdays today"' "$records" || fail "the summary"
grep -q 'Peter de Vries' "$records" || fail "today's sentence in the body"
grep -q 'Anna' "$records" && fail "only today's sentences"
grep -q '"actions": \["default", "Open Natalium"\]' "$records" || fail "the default action"

settings 0; list 0; : > "$records"
start a
[ -s "$records" ] && fail "nothing with Notify off"

settings 1; list 2; : > "$records"
start a
[ -s "$records" ] && fail "nothing when no birthday falls today"

settings 1; list 0; : > "$records"
start
[ -s "$records" ] && fail "nothing at a start by hand"

# Coming birthdays: tomorrow's, as the reminder view says it, with the default action; once a day.
settings 1 1; list 1; : > "$records"
expect=1 start a
[ "$(wc -l < "$records")" -eq 1 ] || fail "one notification of the coming birthdays"
grep -q '"summary": "Natalium - Coming birthdays"' "$records" || fail "the summary of the coming ones"
grep -qF "\"body\": \"$tomorrow\\n" "$records" || fail "tomorrow's sentence first: $tomorrow"
grep -q 'Anna' "$records" || fail "every coming birthday in the window"
grep -q '"actions": \["default", "Open Natalium"\]' "$records" || fail "the default action"
: > "$records"
start a
[ -s "$records" ] && fail "nothing ahead at a second start the same day"

# The notification outlives the window: the countdown closes it, the program waits, and the
# notification's default action brings the window back, with the desktop's activation token.
held_start() { # starts a log-on run that waits for its notification; sets held and shown
  settings 1 1; list 1; : > "$records"
  QT_QPA_PLATFORM=offscreen faketime -f "+0 x10" "$natalium" a >/dev/null 2>"$errors" &
  faketime=$!
  for _ in $(seq 300); do [ -s "$records" ] && break; sleep 0.05; done
  [ -s "$records" ] || fail "no notification of the coming birthdays"
  held=$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock") # faketime runs the program as its child
  shown=$(sed -n 's/^{"id": \([0-9]*\),.*/\1/p' "$records" | head -n 1)
  wait_logged "waits hidden" "the countdown's close did not wait for the notification"
  kill -0 "$held" 2>/dev/null || fail "the program ended while its notification was shown"
}
held_end() {
  kill "$held"; wait "$faketime" 2>/dev/null || true; held=""
}
recorder_call Expire false
held_start
recorder_call Click "$shown" "token-of-the-click"
wait_logged "notification $shown: default action, with an activation token" "the default action was not taken"
wait_logged "the main window is shown and raised" "the main window did not come back"
# Back on the screen, the window is the program's again: the closed notification ends nothing.
wait_logged "notification $shown closed" "the notification's close went unseen"
kill -0 "$held" 2>/dev/null || fail "the program ended with its window shown"
held_end

# A later start brings the waiting window back too; then the notification's close ends nothing.
held_start
status=0
QT_QPA_PLATFORM=offscreen timeout 20 "$natalium" >/dev/null 2>&1 || status=$?
[ "$status" = 0 ] || fail "a later start did not hand over to the waiting program ($status)"
recorder_call Close "$shown"
wait_logged "notification $shown closed" "the notification's close went unseen"
kill -0 "$held" 2>/dev/null || fail "the program ended though a later start had shown its window"
held_end

ends_within() { # seconds, pid, what it means
  local _ state
  for _ in $(seq "$(( $1 * 20 ))"); do
    state=$(ps -o stat= -p "$2" 2>/dev/null) || true
    case "$state" in ""|Z*) return 0 ;; esac # gone, or ended and not yet waited for
    sleep 0.05
  done
  fail "$3"
}

# The notification service dies while the program waits hidden for it: its notifications went
# with it, so nothing is left to wait for, and the program ends instead of staying hidden (and
# turning every later import away) for good.
held_start
kill -9 "$recorder"; wait "$recorder" 2>/dev/null || true; recorder=""
ends_within 10 "$held" "the program stayed after the notification service had gone"
wait "$faketime" 2>/dev/null || true; held=""
logged "the notification service has left the bus" || fail "the service's leaving went unseen"
start_recorder
recorder_call Expire false

# The user's own Exit (Ctrl+Q) while a notification is on the screen ends the program: only the
# countdown's close waits for the notification. Keys need a real display: a server of our own.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: Exit with a notification shown needs Xvfb and xdotool (./build.sh deps test)" >&2
  exit 77
fi
# -noreset: the program's display check is the server's only client for a moment; a resetting
# Xvfb would turn away whoever connects right after it.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$records.display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$records.display" ] && break; sleep 0.1; done
[ -s "$records.display" ] || fail "Xvfb did not start"
display=":$(cat "$records.display")"; rm -f "$records.display"
settings 1; sed -i 's/^Timer Aan=1/Timer Aan=0/' "$config/Natalium.conf"; list 0; : > "$records"
DISPLAY=$display QT_QPA_PLATFORM= "$natalium" a >/dev/null 2>"$errors" &
held=$!
for _ in $(seq 300); do [ -s "$records" ] && break; sleep 0.05; done
[ -s "$records" ] || fail "no notification at the log-on start with the window kept"
window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name '^Natalium' | head -n 1) ||
  true
[ -n "$window" ] || fail "no main window on the X server"
DISPLAY=$display xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
ends_within 10 "$held" "Exit left the program running while its notification was shown"
status=0; wait "$held" || status=$?; held=""
[ "$status" = 0 ] || fail "Exit ended the program with status $status"
logged "waits hidden" && fail "Exit waited for the notification"
echo "1 passed, 0 failed"
