#!/usr/bin/env bash
# Natalium's speed and memory goals, measured side by side:
#   1. natalium --reminders on 100,000 people against Debian's `birthday -W 30` on the same
#      people (both files written from one generated list): time with hyperfine (goal: at most
#      0.5 times birthday's) and peak memory with /usr/bin/time (goal: at most 1.5 times);
#   2. `natalium a` with 1,000 people and nothing due, offscreen, which ends at its first
#      refresh, against the least Qt program that shows the same kind of window (a main window
#      with a tool bar and a read-only rich-text view holding two coloured lines) and quits
#      after its first paint (built here). The bare empty window is shown for information;
#   3. `natalium a` with 1,000 people and reminders due, on an X server (Xvfb) with a session
#      bus, until its main window is first drawn (what the user sees; a compositing desktop
#      shows a new window only then) and until it is mapped, against the same floor program
#      kept open (--stay); all timed by window_shown/wait_window (built here), which ends each
#      program once its window is there. The goal: first drawn at most 1.2 times the floor. The
#      bare empty window is again shown for information;
#   4. the windows on long lists (10,000 and 100,000 people, as an imported address book may
#      be): opening the editor, sorting it by each column, and the year calendar and the list of
#      all names in their window (large_lists, built in the program's build), and the year
#      calendar and name list written by the command line. Goal: none over a second at 10,000.
# Timings on a loaded machine are noisy: compare the ratios of runs made side by side.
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
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time" >&2; exit 1; }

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
# Peak memory (maximum resident set size, kB), the least of five runs of each.
peak() {
  local best= kb
  for _ in 1 2 3 4 5; do
    /usr/bin/time -o "$work/peak.txt" -f %M "$@" >/dev/null 2>&1
    kb=$(tail -n 1 "$work/peak.txt")
    [ -z "$best" ] || [ "$kb" -lt "$best" ] && best=$kb
  done
  echo "$best"
}
echo "$(peak "$natalium" --reminders) $(peak birthday -f "$work/big/birthdays" -W 30)" >"$work/memory.txt"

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
  "$work/floor-build/startup_floor --text" \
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
    "$work/wait_window" startup_floor_text "$work/floor-build/startup_floor" --text --stay \
      >>"$work/shown-floor.txt"
    "$work/wait_window" startup_floor "$work/floor-build/startup_floor" --stay >>"$work/shown-bare.txt"
  done
}
export -f shown_rounds
export work natalium
dbus-run-session -- bash -c shown_rounds 2>/dev/null
sed -i 1,5d "$work/shown-natalium.txt" "$work/shown-floor.txt" "$work/shown-bare.txt"
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

echo "== 4. long lists in the windows, offscreen"
cmake --build "$build" --target large_lists >/dev/null
export QT_QPA_PLATFORM=offscreen
for people in 10000 100000; do
  mkdir -p "$work/long$people/config" "$work/long$people/data/Natalium"
  python3 "$here/generate_people.py" "$people" "$work/long$people/data/Natalium/Natalium.dat" \
    "$work/long$people/birthdays"
  export XDG_CONFIG_HOME="$work/long$people/config" XDG_DATA_HOME="$work/long$people/data"
  "$natalium" --reminders >/dev/null 2>&1 # first start: vocabulary file in place
  for _ in 1 2 3; do
    "$build/bin/large_lists" 2>/dev/null | sed "s/^/$people /" >>"$work/long.txt"
    for list in year-calendar name-list; do
      start=$(date +%s%N)
      "$natalium" "--$list" "$work/long$people/$list.rtf" 2>/dev/null
      echo "$people $list-command $(( ($(date +%s%N) - start) / 1000000 ))" >>"$work/long.txt"
    done
  done
done

python3 - "$work" <<'PY'
import collections, json, sys
work = sys.argv[1]
rem = json.load(open(f"{work}/reminders.json"))["results"]
start = json.load(open(f"{work}/startup.json"))["results"]
natalium_kb, birthday_kb = (int(v) for v in open(f"{work}/memory.txt").read().split())
print()
print(f"reminders: natalium {rem[0]['mean']*1000:.1f} ms, birthday {rem[1]['mean']*1000:.1f} ms "
      f"-> natalium takes {rem[0]['mean']/rem[1]['mean']:.2f} x the time of birthday (goal: at most 0.5)")
print(f"reminders: peak memory natalium {natalium_kb / 1024:.1f} MB, birthday {birthday_kb / 1024:.1f} MB "
      f"-> {natalium_kb / birthday_kb:.2f} x (goal: at most 1.5)")
print(f"start-up:  natalium a {start[0]['mean']*1000:.1f} ms, window-with-text floor "
      f"{start[1]['mean']*1000:.1f} ms -> {start[0]['mean']/start[1]['mean']:.2f} x the floor; "
      f"bare window {start[2]['mean']*1000:.1f} ms -> {start[0]['mean']/start[2]['mean']:.2f} x "
      f"(for information)")
def times(path, column):
    values = sorted(float(line.split()[column]) for line in open(path) if line.strip())
    return sum(values) / len(values), values[len(values) // 2]
for column, what, goal in ((1, "first drawn", " (goal: at most 1.2)"), (0, "mapped", "")):
    natalium_mean, natalium_median = times(f"{work}/shown-natalium.txt", column)
    floor_mean, floor_median = times(f"{work}/shown-floor.txt", column)
    bare_mean, bare_median = times(f"{work}/shown-bare.txt", column)
    print(f"window {what}: natalium a {natalium_mean:.1f} ms (median {natalium_median:.1f}), "
          f"window-with-text floor {floor_mean:.1f} ms (median {floor_median:.1f}) -> "
          f"{natalium_mean / floor_mean:.2f} x the floor, medians {natalium_median / floor_median:.2f} x"
          f"{goal}; bare window {bare_mean:.1f} ms (median {bare_median:.1f}) -> "
          f"{natalium_mean / bare_mean:.2f} x (for information)")
long = collections.defaultdict(list)
for line in open(f"{work}/long.txt"):
    people, what, value = line.split()
    long[(what, int(people))].append(float(value))
print("long lists, milliseconds (median of 3; goal: at most 1000 at 10,000 people):")
for what in dict.fromkeys(what for what, _ in long):
    figures = []
    for people in (10000, 100000):
        values = sorted(long[(what, people)])
        figures.append(f"{people:>6} people {values[len(values) // 2]:8.0f}" if values else "")
        if people == 10000 and values and values[len(values) // 2] > 1000:
            figures[-1] += " (over the goal)"
    print(f"  {what:<22} " + ",  ".join(figures))
PY
