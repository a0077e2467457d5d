#!/usr/bin/env bash
# Natalium's speed goals, measured side by side with hyperfine:
#   1. natalium --reminders on 100,000 people against Debian's `birthday -W 30` on the same
#      people (both files written from one generated list);
#   2. `natalium a` with 1,000 people and nothing due, offscreen, which ends at its first
#      refresh, against the least Qt program that shows one window and quits after its first
#      paint (built here). The goal: at most 1.5 times the floor;
#   3. `natalium a` with 1,000 people and reminders due, on an X server (Xvfb) with a session
#      bus, from exec until its main window is mapped, against the floor program kept open
#      (--stay) until its window is mapped; both timed by window_shown/wait_window (built here),
#      which ends each program once its window is there. The goal: at most 1.2 times the floor.
#      Also shown: the time until the first drawing in the window reached the X server (what a
#      compositing desktop waits for before it shows a new window).
# Usage: bench/run.sh [build folder]   (default: build; build it first with ./build.sh test)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
natalium="$build/program/natalium"
[ -x "$natalium" ] || { echo "no $natalium: build first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }
command -v birthday >/dev/null || { echo "birthday is missing: apt-get install birthday" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: apt-get install xvfb" >&2; exit 1; }
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is missing: apt-get install dbus" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

echo "== 1. reminders of 100,000 people"
mkdir -p "$work/big/config" "$work/big/data/Natalium"
python3 "$here/generate_people.py" 100000 "$work/big/data/Natalium/Natalium.dat" "$work/big/birthdays"
export XDG_CONFIG_HOME="$work/big/config" XDG_DATA_HOME="$work/big/data"
"$natalium" --reminders >/dev/null 2>&1 # first start: vocabulary file in place
hyperfine -N --warmup 3 --runs 20 --export-json "$work/reminders.json" \
  "$natalium --reminders" \
  "birthday -f $work/big/birthdays -W 30"

echo "== 2. start-up with nothing due, offscreen"
cmake -S "$here/floor" -B "$work/floor-build" -G Ninja >/dev/null
cmake --build "$work/floor-build" >/dev/null
mkdir -p "$work/auto/config" "$work/auto/data/Natalium" "$work/auto/runtime"
chmod 700 "$work/auto/runtime"
python3 "$here/generate_people.py" 1000 "$work/auto/data/Natalium/Natalium.dat" "$work/auto/birthdays" \
  --none-due "$(date +%F)"
export XDG_CONFIG_HOME="$work/auto/config" XDG_DATA_HOME="$work/auto/data" XDG_RUNTIME_DIR="$work/auto/runtime"
export QT_QPA_PLATFORM=offscreen
# First start in the text mode: the vocabulary file is put in place without the message a
# window would wait on (offscreen, nobody could answer it).
"$natalium" --reminders >/dev/null 2>&1
hyperfine -N --warmup 3 --runs 20 --export-json "$work/startup.json" \
  "$natalium a" \
  "$work/floor-build/startup_floor"

echo "== 3. start with a window, 1,000 people with reminders due, on Xvfb"
cc -O2 -o "$work/wait_window" "$here/window_shown/wait_window.c" -lX11 -lXdamage
mkdir -p "$work/shown/config" "$work/shown/data/Natalium" "$work/shown/runtime"
chmod 700 "$work/shown/runtime"
python3 "$here/generate_people.py" 1000 "$work/shown/data/Natalium/Natalium.dat" "$work/shown/birthdays"
# No window manager: top-level windows are children of the root window, where wait_window looks.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/shown/config" XDG_DATA_HOME="$work/shown/data" XDG_RUNTIME_DIR="$work/shown/runtime"
"$natalium" --reminders >/dev/null 2>&1 # first start: vocabulary file in place
"$work/wait_window" "Natalium," "$natalium" a >/dev/null # first window: start at log-on set up
# wait_window itself times each start, from exec until the window is mapped: hyperfine would also
# count how long a program takes to end once it is killed. The two programs take turns, in one
# session bus as on a desktop (without one, Qt's accessibility bridge starts dbus-launch at
# every start). The first five rounds warm the caches up and are left out.
shown_rounds() {
  for round in $(seq 45); do
    "$work/wait_window" "Natalium," "$natalium" a >>"$work/shown-natalium.txt"
    "$work/wait_window" startup_floor "$work/floor-build/startup_floor" --stay >>"$work/shown-floor.txt"
  done
}
export -f shown_rounds
export work natalium
dbus-run-session -- bash -c shown_rounds 2>/dev/null
sed -i 1,5d "$work/shown-natalium.txt" "$work/shown-floor.txt"

python3 - "$work/reminders.json" "$work/startup.json" "$work/shown-natalium.txt" \
  "$work/shown-floor.txt" <<'PY'
import json, sys
rem = json.load(open(sys.argv[1]))["results"]
start = json.load(open(sys.argv[2]))["results"]
print()
print(f"reminders: natalium {rem[0]['mean']*1000:.1f} ms, birthday {rem[1]['mean']*1000:.1f} ms "
      f"-> natalium takes {rem[0]['mean']/rem[1]['mean']:.2f} x the time of birthday (goal: below 1)")
print(f"start-up:  natalium a {start[0]['mean']*1000:.1f} ms, floor {start[1]['mean']*1000:.1f} ms "
      f"-> {start[0]['mean']/start[1]['mean']:.2f} x the floor (goal: at most 1.5)")
def times(path, column):
    values = sorted(float(line.split()[column]) for line in open(path) if line.strip())
    return sum(values) / len(values), values[len(values) // 2]
for column, what, goal in ((0, "mapped", " (goal: at most 1.2)"), (1, "first drawn", "")):
    natalium_mean, natalium_median = times(sys.argv[3], column)
    floor_mean, floor_median = times(sys.argv[4], column)
    print(f"window {what}: natalium a {natalium_mean:.1f} ms (median {natalium_median:.1f}), floor "
          f"{floor_mean:.1f} ms (median {floor_median:.1f}) -> {natalium_mean / floor_mean:.2f} x "
          f"the floor, medians {natalium_median / floor_median:.2f} x{goal}")
PY
