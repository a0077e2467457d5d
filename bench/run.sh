#!/usr/bin/env bash
# Natalium's speed goals, measured side by side with hyperfine:
#   1. natalium --reminders on 100,000 people against Debian's `birthday -W 30` on the same
#      people (both files written from one generated list);
#   2. `natalium a` with 1,000 people and nothing due, offscreen, which ends at its first
#      refresh, against the least Qt program that shows one window and quits after its first
#      paint (built here). The goal: at most 1.5 times the floor.
# Usage: bench/run.sh [build folder]   (default: build; build it first with ./build.sh test)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
natalium="$build/program/natalium"
[ -x "$natalium" ] || { echo "no $natalium: build first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }
command -v birthday >/dev/null || { echo "birthday is missing: apt-get install birthday" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
"$natalium" a >/dev/null 2>&1 || true # first start: vocabulary file in place
hyperfine -N --warmup 3 --runs 20 --export-json "$work/startup.json" \
  "$natalium a" \
  "$work/floor-build/startup_floor"

python3 - "$work/reminders.json" "$work/startup.json" <<'PY'
import json, sys
rem = json.load(open(sys.argv[1]))["results"]
start = json.load(open(sys.argv[2]))["results"]
print()
print(f"reminders: natalium {rem[0]['mean']*1000:.1f} ms, birthday {rem[1]['mean']*1000:.1f} ms "
      f"-> natalium takes {rem[0]['mean']/rem[1]['mean']:.2f} x the time of birthday (goal: below 1)")
print(f"start-up:  natalium a {start[0]['mean']*1000:.1f} ms, floor {start[1]['mean']*1000:.1f} ms "
      f"-> {start[0]['mean']/start[1]['mean']:.2f} x the floor (goal: at most 1.5)")
PY
