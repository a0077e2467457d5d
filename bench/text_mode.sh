#!/usr/bin/env bash
# The text mode and the log-on check against their floor, side by side:
#   - `natalium --reminders` on 100,000 and 1,000,000 generated people against text_floor (built
#     here from bench/text_floor: the least program that reads Natalium.dat and Natalium.ini and
#     prints the same sentences); the outputs are checked byte for byte first. Goal: at most 1.5
#     times the floor's time and peak memory at both sizes;
#   - `natalium a` (offscreen) on a list with nothing due against `natalium --reminders` on the
#     same list. Goal: at most 1.2 times its time.
# Rounds are interleaved (every program runs once per round, in turn) and ratios are taken per
# round, so a machine that gets busier for a while weighs on both sides alike. Times with
# hyperfine -N, peak memory (maximum resident set size) with /usr/bin/time.
# Usage: bench/text_mode.sh [build folder] [build folder to compare with, e.g. of main]
#   ROUNDS (default 10) and SIZES (default "100000 1000000") may be set in the environment.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
natalium="$build/program/natalium"
[ -x "$natalium" ] || { echo "no $natalium: build first" >&2; exit 1; }
before=
if [ -n "${2:-}" ]; then
  before="$(cd "$2" && pwd)/program/natalium"
  [ -x "$before" ] || { echo "no $before" >&2; exit 1; }
fi
command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time" >&2; exit 1; }
rounds=${ROUNDS:-10}
sizes=${SIZES:-100000 1000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=offscreen

"${CXX:-c++}" -std=c++20 -O2 -o "$work/text_floor" "$here/text_floor/main.cpp"

# One list: its own settings and data folders; the first start puts the vocabulary in place.
prepare() { # name people [--none-due today]
  local dir="$work/$1"
  mkdir -p "$dir/config" "$dir/data/Natalium" "$dir/runtime"
  chmod 700 "$dir/runtime"
  python3 "$here/generate_people.py" "$2" "$dir/data/Natalium/Natalium.dat" "$dir/birthdays" "${@:3}"
  XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime" \
    "$natalium" --reminders >/dev/null 2>&1 || true
}

# measure NAME DIR LABEL=COMMAND...: ROUNDS interleaved rounds; writes NAME.tsv (label, round,
# seconds, kB).
measure() {
  local name=$1 dir="$work/$2"
  shift 2
  export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime"
  : >"$work/$name.tsv"
  local round entry label command seconds kb
  for round in $(seq "$rounds"); do
    for entry in "$@"; do
      label=${entry%%=*}
      command=${entry#*=}
      hyperfine -N --runs 1 --style none --export-json "$work/one.json" "$command" >/dev/null 2>&1
      seconds=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$work/one.json")
      /usr/bin/time -o "$work/peak.txt" -f %M $command >/dev/null 2>&1 || true
      kb=$(tail -n 1 "$work/peak.txt")
      printf '%s\t%s\t%s\t%s\n' "$label" "$round" "$seconds" "$kb" >>"$work/$name.tsv"
    done
  done
}

for people in $sizes; do
  echo "== --reminders, $people people" >&2
  prepare "p$people" "$people"
  export XDG_CONFIG_HOME="$work/p$people/config" XDG_DATA_HOME="$work/p$people/data"
  "$work/text_floor" "$work/p$people/data/Natalium" >"$work/floor.txt"
  for program in "$natalium" $before; do
    "$program" --reminders >"$work/natalium.txt"
    cmp -s "$work/floor.txt" "$work/natalium.txt" ||
      { echo "$program --reminders and the floor differ at $people people" >&2; exit 1; }
  done
  echo "   $(wc -l <"$work/floor.txt") identical lines" >&2
  entries=("natalium=$natalium --reminders" "floor=$work/text_floor $work/p$people/data/Natalium")
  [ -n "$before" ] && entries+=("main=$before --reminders")
  measure "reminders$people" "p$people" "${entries[@]}"

  echo "== natalium a with nothing due, $people people" >&2
  prepare "quiet$people" "$people" --none-due "$(date +%F)"
  entries=("natalium=$natalium a" "floor=$natalium --reminders")
  [ -n "$before" ] && entries+=("main=$before a" "mainfloor=$before --reminders")
  measure "auto$people" "quiet$people" "${entries[@]}"
done

python3 - "$work" $sizes <<'PY'
import statistics, sys
from collections import defaultdict
work, sizes = sys.argv[1], sys.argv[2:]
def load(name):
    runs = defaultdict(dict)
    for line in open(f"{work}/{name}.tsv"):
        label, rnd, seconds, kb = line.split("\t")
        runs[label][int(rnd)] = (float(seconds), int(kb))
    return runs
def row(title, runs, program, floor, index, unit):
    rounds = sorted(set(runs[program]) & set(runs[floor]))
    a = [runs[program][r][index] for r in rounds]
    b = [runs[floor][r][index] for r in rounds]
    ratios = [x / y for x, y in zip(a, b)]
    fmt = (lambda v: f"{v * 1000:.0f} ms") if unit == "time" else (lambda v: f"{v / 1024:.1f} MB")
    print(f"{title:<46} {fmt(statistics.median(a)):>10} {fmt(statistics.median(b)):>10} "
          f"{statistics.median(ratios):>7.2f} {min(ratios):>6.2f}")
print(f"{'measure':<46} {'Natalium':>10} {'floor':>10} {'median':>7} {'min':>6}")
for people in sizes:
    r = load(f"reminders{people}")
    for program, name in (("natalium", "natalium"), ("main", "main's natalium")):
        if program not in r:
            continue
        row(f"{name} --reminders, {people}: time", r, program, "floor", 0, "time")
        row(f"{name} --reminders, {people}: memory", r, program, "floor", 1, "memory")
    a = load(f"auto{people}")
    row(f"natalium a nothing due / --reminders, {people}", a, "natalium", "floor", 0, "time")
    if "main" in a:
        row(f"main's a nothing due / --reminders, {people}", a, "main", "mainfloor", 0, "time")
PY
