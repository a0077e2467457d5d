#!/usr/bin/env bash
# A start at log-on ("a") with a birthday due reads the settings, the words and the list before
# any window exists, and the windows (a module loaded beside the program, with a copy of the core
# code of its own) go on with what it read. The user then works in that one session as after any
# start: the editor holds the whole list, not only the reminders the check kept; a change saved
# writes the list in the order of the settings, keeps the previous version, each person's identity
# and address-book UID (a renamed person's too) and the calendar file of the settings; the countdown switched on in
# the settings dialog is written to the settings file and closes the window, and the program ends
# with status 0 (built with the sanitizers: without a leak). Without the sanitizers the whole run
# is traced as well: the settings, the words and the UIDs are opened once each, and the list is
# read once, by the check.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: Xvfb and xdotool are needed"
  exit 77
fi
# The leak check stops the program under ptrace at its end, which strace would hold already: a
# sanitizer build checks for leaks, any other counts the files opened.
trace=()
if [ -z "${ASAN_OPTIONS:-}" ] && ! ldd "$natalium" | grep -q libasan && command -v strace >/dev/null; then
  trace=(strace -f -qq -e 'trace=open,openat' -o session.trace)
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$NATALIUM_TEST_SCRATCH"
server=""
program=""
cleanup() {
  # $program may be strace, whose end would leave the program running.
  if [ -n "$program" ]; then
    pkill -9 -P "$program" 2>/dev/null || true
    kill -9 "$program" 2>/dev/null || true
  fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
}
trap cleanup EXIT

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
calendar="$HOME/birthdays.ics"
mkdir -p "$data" "$config" "$XDG_RUNTIME_DIR"
cat > "$config/Natalium.conf" <<CONF
[Options]
Taal=English
Messages=English
Vooraf=30
Achteraf=10
Sorteer op=0
Notify=0
Timer Aan=0
Geluid Aan=0
CalendarFile=$calendar
CONF
# Peter's birthday is today; Anna's and Bert's are months away, out of the reminders. Their years
# are leap years, so that a day taken from the calendar is a date in them as well.
peter="$(date +%d-%m)-$(($(date +%Y) - 40))"
anna="$(date -d '+150 days' +%d-%m)-1976"
bert="$(date -d '+200 days' +%d-%m)-1988"
printf '%s Anna Jansen\r\n%s Peter de Vries\r\n%s Bert Smit\r\n' "$anna" "$peter" "$bert" \
  > "$data/Natalium.dat"
cp "$data/Natalium.dat" before.dat
printf 'uid-anna\tAnna Jansen\nuid-bert\tBert Smit\n' > "$data/Natalium.uid"
cp "$(dirname "$natalium")/Default.ini" "$data/Natalium.ini"

# The server picks a free display itself; -noreset keeps it from resetting when the program's
# display check, its only client for a moment, lets go.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>display.txt >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 100); do
  [ -s display.txt ] && break
  sleep 0.1
done
[ -s display.txt ] || fail "Xvfb did not start"
display=$(cat display.txt)
export DISPLAY=":$display" QT_XCB_NO_XI2=1

"${trace[@]}" "$natalium" a >out.txt 2>err.txt &
program=$!
# The window of `title` (a pattern) once it is shown; the keyboard goes to it.
window_of() {
  local shown=""
  for _ in $(seq 1 300); do
    shown=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$shown" ] && break
    kill -0 "$program" 2>/dev/null || fail "the program ended while waiting for '$1' ($(cat err.txt))"
    sleep 0.1
  done
  [ -n "$shown" ] || fail "no window '$1' was shown"
  xdotool windowfocus --sync "$shown"
  echo "$shown"
}
gone() { # window
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  fail "window $1 stayed open"
}

# The main window has done its start-up work once it has its icon (given right after).
main=$(window_of '^Natalium,')
for _ in $(seq 1 300); do
  xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q '^_NET_WM_ICON(' && break
  sleep 0.1
done

# The editor opens on the first person of the list, who is not among the reminders: Anna is
# renamed, and OK takes the change.
xdotool key --clearmodifiers ctrl+e
editor=$(window_of '^Natalium - Edit$')
xdotool key --clearmodifiers Return ctrl+a
xdotool type --delay 10 'Anna de Boer'
xdotool key --clearmodifiers Return ctrl+Return
gone "$editor"
xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+s
# The calendar file is written last.
for _ in $(seq 1 100); do
  grep -q 'Anna de Boer' "$calendar" && break
  sleep 0.1
done
printf '%s %-29s\r\n' "$anna" 'Anna de Boer' "$bert" 'Bert Smit' "$peter" 'Peter de Vries' \
  > expected.dat
cmp -s expected.dat "$data/Natalium.dat" ||
  fail "the saved list, sorted by name, is not the whole list with the change:
$(cat -A "$data/Natalium.dat")"
cmp -s before.dat "$data/Natalium!.dat" || fail "the list as it was is not kept as Natalium!.dat"
identity_of() { awk -F'\t' -v name="$1" '$2 == name { print $1 }' "$data/Natalium.uid"; }
grep -q $'\tAnna de Boer\t.*\tuid-anna$' "$data/Natalium.uid" &&
  grep -q $'\tBert Smit\t.*\tuid-bert$' "$data/Natalium.uid" &&
  [ -n "$(identity_of 'Peter de Vries')" ] ||
  fail "the identities beside the list: $(cat "$data/Natalium.uid")"
summaries=$(tr -d '\r' < "$calendar" | grep '^SUMMARY:' | sort | tr '\n' ' ')
[ "$summaries" = "SUMMARY:Anna de Boer SUMMARY:Bert Smit SUMMARY:Peter de Vries " ] ||
  fail "the calendar file did not follow the save: $summaries"
tr -d '\r' < "$calendar" | grep -qx "UID:$(identity_of 'Anna de Boer')" ||
  fail "the renamed person's event is not under her identity"

# The settings dialog opens in the data folder's field; four tabs on is the countdown's box, then
# its seconds. OK is the dialog's default button.
xdotool key --clearmodifiers ctrl+comma
window_of '^Natalium - Instellingen$' >/dev/null
xdotool key --clearmodifiers Tab Tab Tab Tab space Tab ctrl+a 2 Return
ended=""
for _ in $(seq 1 200); do
  kill -0 "$program" 2>/dev/null || { ended=1; break; }
  sleep 0.1
done
[ -n "$ended" ] || fail "the countdown switched on in the settings did not close the window"
status=0
wait "$program" || status=$?
program=""
[ "$status" = 0 ] || fail "the program ended with status $status ($(cat err.txt))"
for value in 'Timer Aan=1' 'Duur=2'; do
  grep -qx "$value" "$config/Natalium.conf" ||
    fail "$value is not in the settings file: $(cat "$config/Natalium.conf")"
done
grep -qx 'Vooraf=30' "$config/Natalium.conf" || fail "the settings read at the start were lost"

if [ ${#trace[@]} -gt 0 ]; then
  # Opens to read of a file of the program itself (not of its temporary files) in a trace.
  opens_of() { # trace, file
    grep -E "open(at)?\\(([^,]*, )?\"[^\"]*/$2\", O_RDONLY" "$1" | grep -cv ' = -1 ENOENT' || true
  }
  # The save compares what it writes with what is there; the start-up is what comes before it
  # takes the list's lock.
  sed '/Natalium\.lock"/q' session.trace > startup.trace
  for check in 'session.trace Natalium\.conf' 'session.trace Natalium\.ini' \
               'startup.trace Natalium\.dat' 'startup.trace Natalium\.uid'; do
    read -r log file <<< "$check"
    count=$(opens_of "$log" "$file")
    [ "$count" = 1 ] || fail "${file//\\/} was opened $count times to read (${log%.trace}):
$(grep "$file\"" "$log")"
  done
fi
echo "PASS: the log-on start's session edited, saved, set and closed in the windows"
