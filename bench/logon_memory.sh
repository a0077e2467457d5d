#!/usr/bin/env bash
# Peak memory of a start at log-on with birthdays due: `natalium a` on PEOPLE generated people
# (default 100,000; about one in nine has a birthday in the reminders), on an X server of its
# own, from the start to the window with its reminders drawn (the program idle for half a second),
# then Ctrl+Q. The check before the window reads the list once and hands it to the windows, so
# this peak holds the windows, the whole list and whatever the check kept for them.
# Rounds are interleaved when a second build is given. Peak memory (maximum resident set size)
# with /usr/bin/time; prints each round and the median of each build.
# Usage: bench/logon_memory.sh [build folder] [build folder to compare with, e.g. of main]
#   ROUNDS (default 5) and PEOPLE may be set in the environment.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=("$(cd "${1:-$here/../build}" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")
for build in "${builds[@]}"; do
  [ -x "$build/program/natalium" ] || { echo "no $build/program/natalium: build first" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./build.sh deps test)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time" >&2; exit 1; }
rounds=${ROUNDS:-5}
people=${PEOPLE:-100000}

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/Natalium" "$XDG_DATA_HOME/Natalium" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No countdown, notification, sound or update check: the window stays until Ctrl+Q.
printf '[Options]\nTaal=English\nMessages=English\nVooraf=30\nAchteraf=10\nNotify=0\nTimer Aan=0\nGeluid Aan=0\nUpdatesCheck Aan=0\nStartUp Aan=0\n' \
  > "$XDG_CONFIG_HOME/Natalium/Natalium.conf"
python3 "$here/generate_people.py" "$people" "$XDG_DATA_HOME/Natalium/Natalium.dat" "$work/birthdays"
cp "${builds[0]}/program/Default.ini" "$XDG_DATA_HOME/Natalium/Natalium.ini"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY QT_XCB_NO_XI2=1

# CPU ticks the process has used so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo gone; }

one_start() { # build; prints the peak in kB
  local program="$1/program/natalium" timer pid shown="" last now still=0
  /usr/bin/time -o "$work/peak" -f %M "$program" a >/dev/null 2>"$work/errors" &
  timer=$!
  for _ in $(seq 1 600); do
    pid=$(pgrep -P "$timer" || true)
    [ -n "$pid" ] && shown=$(xdotool search --onlyvisible --pid "$pid" --name '^Natalium,' 2>/dev/null |
                               head -n 1 || true)
    [ -n "$shown" ] && break
    kill -0 "$timer" 2>/dev/null || { echo "the program ended: $(cat "$work/errors")" >&2; exit 1; }
    sleep 0.05
  done
  [ -n "$shown" ] || { echo "no window was shown" >&2; exit 1; }
  last=$(ticks "$pid")
  while [ "$still" -lt 10 ]; do
    sleep 0.05
    now=$(ticks "$pid")
    if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; last=$now; fi
  done
  xdotool windowfocus --sync "$shown" key --clearmodifiers ctrl+q
  wait "$timer" || { echo "the program failed: $(cat "$work/errors")" >&2; exit 1; }
  cat "$work/peak"
}

declare -A peaks
for round in $(seq "$rounds"); do
  for build in "${builds[@]}"; do
    kb=$(one_start "$build")
    peaks[$build]+="$kb "
    echo "round $round  $build  $kb kB"
  done
done
for build in "${builds[@]}"; do
  # shellcheck disable=SC2086 # one number a word
  median=$(printf '%s\n' ${peaks[$build]} | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "median  $build  $median kB  ($people people, natalium a with birthdays due)"
done
