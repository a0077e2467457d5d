#!/usr/bin/env bash
# Natalium's speed goals, each measured side by side with its floor (the least program that does
# the same job, built here) and printed as one table: the measure, Natalium, its floor, and the
# ratio (the median of the ratios of rounds run one after the other, and the ratio of the best
# times). With a second build folder (today's main, say) that build is measured in the same
# rounds, and its columns follow.
#   text mode     `natalium --reminders` on 100,000 people against Debian's `birthday -W 30` on
#                 the same people (both files written from one generated list);
#   start-up      `natalium a` with 1,000 people and nothing due, offscreen, which ends at its
#                 first refresh, against a main window with a tool bar and a read-only rich-text
#                 view holding two coloured lines that quits after its first paint (the bare
#                 empty window for information);
#   first drawing `natalium a` with 1,000 people and reminders due, on an X server (Xvfb) with a
#                 session bus, until its main window is first drawn, against the same floor kept
#                 open (goal: at most 1.2 times);
#   reminders     the same start until the reminders are on screen, at 1,000 and 100,000 people,
#                 against that floor showing the same lines, filled before it is shown (goals: at
#                 most 1.3 and 1.5 times). A drawing shows the reminders once enough of its pixels
#                 have the colour of the past birthdays (window_shown/wait_window --ink);
#   long lists    the year calendar and the list of all names in their window at 10,000 and
#                 100,000 people (large_lists, built in the program's build), from the build of
#                 the document until it is painted, against a Qt document of the same paragraphs,
#                 tab stops and fonts (list_floor; goal: at most 2 times); the documents written
#                 by the command line, and opening and sorting the editor, for information. With a
#                 second build the command line's RTF files of both are compared byte for byte.
# bench/text_mode.sh and bench/export_ics.sh, where present, add their rows (each is given the
# build folder). Every round of every program must succeed: a lost round stops the run.
# Timings on a loaded machine are noisy: compare the ratios of runs made side by side.
# Usage: bench/run.sh [build folder [second build folder]]   (default: build; build it first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
base=
[ -n "${2:-}" ] && base=$(cd "$2" && pwd)
natalium="$build/program/natalium"
[ -x "$natalium" ] || { echo "no $natalium: build first" >&2; exit 1; }
[ -z "$base" ] || [ -x "$base/program/natalium" ] || { echo "no $base/program/natalium" >&2; exit 1; }
for tool in hyperfine birthday Xvfb dbus-run-session cmake cc; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time" >&2; exit 1; }

rounds=${BENCH_ROUNDS:-20}
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
mkdir -p "$work/times"

# The programs of a measure: label and command; "main" is the second build's natalium.
programs() { echo natalium; [ -z "$base" ] || echo main; }
binary_of() { [ "$1" = main ] && echo "$base/program/natalium" || echo "$natalium"; }

# timed MEASURE PROGRAM ROUND COMMAND...: runs the command and notes its milliseconds.
timed() {
  local measure=$1 program=$2 round=$3 start
  shift 3
  start=$(date +%s%N)
  if ! "$@" >/dev/null 2>"$work/last-error"; then
    echo "round $round of $program in '$measure' failed: $(head -c 500 "$work/last-error")" >&2
    exit 1
  fi
  echo "$round $(( ($(date +%s%N) - start) / 1000 ))e-3" >>"$work/times/$measure@$program"
}

# Each data set in its own XDG folders; the first start puts the vocabulary file in place.
people_in() {
  local folder=$1 count=$2
  shift 2
  mkdir -p "$folder/config" "$folder/data/Natalium" "$folder/runtime"
  chmod 700 "$folder/runtime"
  python3 "$here/generate_people.py" "$count" "$folder/data/Natalium/Natalium.dat" \
    "$folder/birthdays" "$@"
  XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_RUNTIME_DIR="$folder/runtime" \
    "$natalium" --reminders >/dev/null 2>&1
}
use_people() {
  export XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_RUNTIME_DIR="$1/runtime"
}

echo "== building the floors and helpers" >&2
cmake -S "$here/floor" -B "$work/floor-build" -G Ninja >/dev/null
cmake --build "$work/floor-build" >/dev/null
cmake -S "$here/list_floor" -B "$work/list-floor-build" -G Ninja >/dev/null
cmake --build "$work/list-floor-build" >/dev/null
floor="$work/floor-build/startup_floor"
list_floor="$work/list-floor-build/list_floor"
cc -O2 -o "$work/wait_window" "$here/window_shown/wait_window.c" -lX11 -lXdamage
cmake --build "$build" --target large_lists reminder_lines >/dev/null
# The second build is only read (it may be someone else's): its large_lists must be there.
[ -z "$base" ] || [ -x "$base/bin/large_lists" ] || { echo "no $base/bin/large_lists" >&2; exit 1; }

echo "== text mode: reminders of 100,000 people against birthday(1)" >&2
people_in "$work/big" 100000
use_people "$work/big"
for round in $(seq "$rounds"); do
  for program in $(programs); do
    timed text-mode "$program" "$round" "$(binary_of "$program")" --reminders
  done
  timed text-mode floor "$round" birthday -f "$work/big/birthdays" -W 30
done

echo "== start-up with nothing due, offscreen" >&2
people_in "$work/auto" 1000 --none-due "$(date +%F)"
use_people "$work/auto"
for round in $(seq "$rounds"); do
  for program in $(programs); do
    QT_QPA_PLATFORM=offscreen timed start-up "$program" "$round" "$(binary_of "$program")" a
  done
  QT_QPA_PLATFORM=offscreen timed start-up floor "$round" "$floor" --text
  QT_QPA_PLATFORM=offscreen timed start-up-bare floor "$round" "$floor"
done

echo "== start with a window and reminders due, on Xvfb" >&2
# No window manager: top-level windows are children of the root window, where wait_window looks.
# -noreset: without it the server resets whenever its last client leaves, and the next program
# can meet a server that is not there.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
# The reminders are on screen when the blue of the past birthdays (the first lines) fills this many
# pixels: some lines of text (an empty window has none; its icons have no pure blue).
ink=0000ff:2000
for people in 1000 100000; do
  people_in "$work/shown$people" "$people"
  use_people "$work/shown$people"
  "$build/bin/reminder_lines" >"$work/lines$people.txt"
  # First window: start at log-on set up, the news seen.
  for program in $(programs); do
    "$work/wait_window" --ink "$ink" "Natalium," "$(binary_of "$program")" a >/dev/null
  done
done
# wait_window times each start, from exec until the window is mapped, first drawn and showing its
# reminders: hyperfine would also count how long a program takes to end once it is killed. The
# programs take turns, in one session bus as on a desktop (without one, Qt's accessibility
# bridge starts dbus-launch at every start). Each program's first round warms the caches up.
shown_rounds() {
  set -euo pipefail
  shown() { # MEASURE PROGRAM ROUND wait_window-arguments...
    local measure=$1 program=$2 round=$3
    shift 3
    if ! "$work/wait_window" "$@" >"$work/shown-one" 2>"$work/last-error"; then
      echo "round $round of $program in '$measure' failed: $(head -c 500 "$work/last-error")" >&2
      exit 1
    fi
    echo "$round $(cat "$work/shown-one")" >>"$work/shown/$measure@$program"
  }
  mkdir -p "$work/shown"
  for people in 1000 100000; do
    export XDG_CONFIG_HOME="$work/shown$people/config" XDG_DATA_HOME="$work/shown$people/data"
    export XDG_RUNTIME_DIR="$work/shown$people/runtime"
    for round in $(seq 0 "$rounds"); do
      for program in $programs; do
        [ "$program" = main ] && binary="$base/program/natalium" || binary="$natalium"
        shown "window-$people" "$program" "$round" --ink "$ink" "Natalium," "$binary" a
      done
      shown "window-$people" floor "$round" --ink "$ink" startup_floor_lines "$floor" \
        --lines "$work/lines$people.txt" --stay
      [ "$people" = 1000 ] || continue
      shown "window-$people" floor-text "$round" startup_floor_text "$floor" --text --stay
    done
  done
}
export -f shown_rounds
programs="$(programs | tr '\n' ' ')"
export work natalium base floor ink rounds programs
dbus-run-session -- bash -c shown_rounds
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
unset DISPLAY

echo "== long lists in the windows, offscreen" >&2
export QT_QPA_PLATFORM=offscreen
for people in 10000 100000; do
  people_in "$work/long$people" "$people"
  use_people "$work/long$people"
  list_rounds=$([ "$people" = 10000 ] && echo 5 || echo 3)
  mkdir -p "$work/dump$people"
  "$build/bin/large_lists" --dump "$work/dump$people" >/dev/null 2>&1
  for round in $(seq "$list_rounds"); do
    for program in $(programs); do
      [ "$program" = main ] && lists="$base/bin/large_lists" || lists="$build/bin/large_lists"
      if ! "$lists" >"$work/lists-one" 2>"$work/last-error"; then
        echo "round $round of $program in 'long lists' failed: $(head -c 500 "$work/last-error")" >&2
        exit 1
      fi
      while read -r what ms; do
        echo "$round $ms" >>"$work/times/$what-$people@$program"
      done <"$work/lists-one"
      for list in year-calendar name-list; do
        timed "$list-command-$people" "$program" "$round" "$(binary_of "$program")" "--$list" \
          "$work/long$people/$list-$program.rtf"
      done
    done
    for list in year-calendar name-list; do
      "$list_floor" "$work/dump$people/$list.txt" >"$work/lists-one" 2>"$work/last-error" || {
        echo "round $round of the list floor failed: $(head -c 500 "$work/last-error")" >&2
        exit 1
      }
      echo "$round $(cut -d' ' -f2 "$work/lists-one")" >>"$work/times/$list-$people@floor"
    done
  done
done
same_documents=
if [ -n "$base" ]; then
  same_documents=yes
  for list in year-calendar name-list; do
    cmp -s "$work/long10000/$list-natalium.rtf" "$work/long10000/$list-main.rtf" || {
      echo "the $list written by the command line differs from the second build's" >&2
      same_documents=no
    }
  done
fi

python3 - "$work" "$same_documents" <<'PY'
import collections, pathlib, statistics, sys
work, same = pathlib.Path(sys.argv[1]), sys.argv[2]
# measure -> program -> {round: milliseconds}
times = collections.defaultdict(dict)
for path in (work / "times").iterdir():
    measure, program = path.name.split("@")
    times[measure][program] = {int(r): float(v) for r, v in (l.split() for l in path.open())}
# The window starts: mapped, first drawn, reminders shown; round 0 warmed the caches up.
for path in (work / "shown").iterdir():
    measure, program = path.name.split("@")
    people = measure.split("-")[1]
    rows = {int(r): (float(m), float(d), float(f)) for r, m, d, f in (l.split() for l in path.open())}
    rows.pop(0, None)
    if program == "floor-text":
        times[f"first-drawing-{people}"]["floor"] = {r: v[1] for r, v in rows.items()}
    elif program == "floor":
        times[f"reminders-shown-{people}"]["floor"] = {r: v[2] for r, v in rows.items()}
    else:
        times[f"first-drawing-{people}"][program] = {r: v[1] for r, v in rows.items()}
        times[f"reminders-shown-{people}"][program] = {r: v[2] for r, v in rows.items()}
        times[f"window-mapped-{people}"][program] = {r: v[0] for r, v in rows.items()}
times["start-up-bare-window"] = {"floor": times.pop("start-up-bare", {}).get("floor", {})}

goals = {"first-drawing-1000": 1.2, "reminders-shown-1000": 1.3, "reminders-shown-100000": 1.5,
         "year-calendar-10000": 2, "year-calendar-100000": 2, "name-list-10000": 2,
         "name-list-100000": 2, "text-mode": 0.5}
order = ["text-mode", "start-up", "first-drawing-1000", "reminders-shown-1000",
         "first-drawing-100000", "reminders-shown-100000", "window-mapped-1000",
         "window-mapped-100000"]
order += sorted(m for m in times if m not in order)
programs = ["natalium"] + (["main"] if any("main" in p for p in times.values()) else [])
lost = []
def row(measure):
    cells = [f"{measure:<24}"]
    by = times[measure]
    floor = by.get("floor")
    rounds = set().union(*(set(v) for v in by.values()))
    for program in programs + ["floor"]:
        missing = rounds - set(by.get(program, {}))
        if by.get(program) is not None and missing:
            lost.append(f"{measure}: {program} lacks rounds {sorted(missing)}")
    for program in programs:
        values = by.get(program)
        if not values:
            cells.append(f"{'-':>17} {'':13}")
            if program == "natalium":
                cells.append(f"{statistics.median(floor.values()):9.1f} {min(floor.values()):7.1f}"
                             if floor else f"{'-':>17}")
            continue
        med, low = statistics.median(values.values()), min(values.values())
        cells.append(f"{med:9.1f} {low:7.1f}")
        if floor:
            paired = [values[r] / floor[r] for r in values if r in floor and floor[r] > 0]
            cells.append(f"{statistics.median(paired):6.2f} {low / min(floor.values()):6.2f}")
        else:
            cells.append(f"{'':13}")
        if program == "natalium":
            cells.append(f"{statistics.median(floor.values()):9.1f} {min(floor.values()):7.1f}"
                         if floor else f"{'-':>17}")
    goal = goals.get(measure)
    cells.append(f"{'<= ' + str(goal) if goal else ''}")
    return " ".join(cells)
print()
header = f"{'measure (ms)':<24} {'natalium med':>9} {'min':>7} {'ratio':>6} {'r.min':>6} {'floor med':>9} {'min':>7}"
if "main" in programs:
    header += f" {'main med':>9} {'min':>7} {'ratio':>6} {'r.min':>6}"
print(header + " goal")
for measure in order:
    if measure in times:
        print(row(measure))
print("ratio: the median of the paired rounds' ratios; r.min: the best time over the floor's best")
if same:
    print(f"command-line RTF at 10,000 people byte-identical to the second build's: {same}")
if lost:
    print("LOST ROUNDS:\n  " + "\n  ".join(lost))
    sys.exit(1)
PY
for script in text_mode.sh export_ics.sh; do
  if [ -x "$here/$script" ]; then
    "$here/$script" "$build"
    [ -z "$base" ] || { echo "-- the same for the second build:"; "$here/$script" "$base"; }
  else
    echo "($script is not there yet: its rows are left out)"
  fi
done
