#!/usr/bin/env bash
# A start at log-on with a birthday today sends one desktop notification with today's sentences,
# on a real session bus (dbus-run-session) to a notification service of the test's own; none
# when "Notify" is off, when nothing falls today, or at a start by hand.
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
  NATALIUM_ON_TEST_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data" "$config"
# First start: the vocabulary file in place, so no window asks anything later.
QT_QPA_PLATFORM= DISPLAY= "$natalium" --reminders >/dev/null 2>&1 || true

records=$(mktemp)
ready=$(mktemp -u)
/usr/bin/python3 "$here/tools/notification_recorder.py" "$records" "$ready" &
recorder=$!
trap 'kill $recorder 2>/dev/null || true; rm -f "$records" "$ready"' EXIT
for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
[ -e "$ready" ] || { echo "the notification service did not start" >&2; exit 1; }

settings() { # notify on/off
  cat > "$config/Natalium.conf" <<CONF
[Options]
Taal=English
Messages=English
ShortDate=2
Timer Aan=1
Duur=2
Geluid Aan=0
Notify=$1
CONF
}
list() { # offset of the one birthday in days
  printf '%s-1986 Peter de Vries\r\n%s-1990 Anna\r\n' "$(date -d "$1 days" +%d-%m)" \
    "$(date -d "$(( $1 + 3 )) days" +%d-%m)" > "$data/Natalium.dat"
}
errors=$(mktemp)
trap 'kill $recorder 2>/dev/null || true; rm -f "$records" "$ready" "$errors"' EXIT
start() { # arguments for natalium; the countdown closes the window
  # The clock runs ten times as fast, so the countdown of two seconds takes a fifth of one.
  if ! QT_QPA_PLATFORM=offscreen timeout 60 faketime -f "+0 x10" "$natalium" "$@" >/dev/null 2>"$errors"; then
    echo "FAIL: natalium $* did not end normally:" >&2
    cat "$errors" >&2
    exit 1
  fi
  # The message may still be on its way when the program ends: wait for one that is expected,
  # and before saying none came, let a call of our own pass through the service after it.
  if [ "${expect_one:-0}" = 1 ]; then
    for _ in $(seq 100); do [ -s "$records" ] && break; sleep 0.05; done
  fi
  gdbus call --session --dest org.freedesktop.Notifications \
    --object-path /org/freedesktop/Notifications \
    --method org.freedesktop.Notifications.GetServerInformation >/dev/null
}
fail() { echo "FAIL: $*" >&2; cat "$records" >&2; exit 1; }

settings 1; list 0; : > "$records"
expect_one=1 start a
[ "$(wc -l < "$records")" -eq 1 ] || fail "one notification at a log-on start with a birthday today"
grep -q '"summary": "Natalium - Birthdays today"' "$records" || fail "the summary"
grep -q 'Peter de Vries' "$records" || fail "today's sentence in the body"
grep -q 'Anna' "$records" && fail "only today's sentences"

settings 0; list 0; : > "$records"
start a
[ -s "$records" ] && fail "nothing with Notify off"

settings 1; list 2; : > "$records"
start a
[ -s "$records" ] && fail "nothing when no birthday falls today"

settings 1; list 0; : > "$records"
start
[ -s "$records" ] && fail "nothing at a start by hand"
echo "1 passed, 0 failed"
