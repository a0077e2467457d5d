#!/usr/bin/env bash
# The calendar export against its floor, side by side: `natalium --export-ics` of 100,000 and
# 1,000,000 generated people against ics_floor (built here from bench/ics_floor: the least
# program that writes the same calendar, streaming); the two files are checked to be the same
# bytes but for their DTSTAMP first. Goals: peak memory under 20 MB at 100,000 people and at most
# 1.5 times the peak of `natalium --reminders` on the same list at 1,000,000; time at most 3
# times the floor's. Rounds are interleaved and ratios taken per round (see text_mode.sh).
# Usage: bench/export_ics.sh [build folder] [build folder to compare with, e.g. of main]
#   ROUNDS (default 5) and SIZES (default "100000 1000000") may be set in the environment; the
#   build compared with runs only up to BEFORE_MAX people (default 100000: today's main needs
#   about 8 KB a person).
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
rounds=${ROUNDS:-5}
sizes=${SIZES:-100000 1000000}
before_max=${BEFORE_MAX:-100000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

"${CXX:-c++}" -std=c++20 -O2 -o "$work/ics_floor" "$here/ics_floor/main.cpp"

for people in $sizes; do
  dir="$work/p$people"
  mkdir -p "$dir/config" "$dir/data/Natalium"
  python3 "$here/generate_people.py" "$people" "$dir/data/Natalium/Natalium.dat" "$dir/birthdays"
  export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
  "$natalium" --reminders >/dev/null 2>&1 || true # the vocabulary in place
  echo "== --export-ics, $people people" >&2
  "$work/ics_floor" "$dir/data/Natalium/Natalium.dat" "$work/floor.ics"
  programs=("$natalium")
  [ -n "$before" ] && [ "$people" -le "$before_max" ] && programs+=("$before")
  for program in "${programs[@]}"; do
    "$program" --export-ics "$work/natalium.ics"
    cmp -s <(grep -v '^DTSTAMP:' "$work/floor.ics") <(grep -v '^DTSTAMP:' "$work/natalium.ics") ||
      { echo "$program --export-ics and the floor differ at $people people" >&2; exit 1; }
  done
  rm -f "$work/natalium.ics"
  entries=("natalium=$natalium --export-ics $work/out.ics"
         "floor=$work/ics_floor $dir/data/Natalium/Natalium.dat $work/out.ics"
         "reminders=$natalium --reminders")
  [ "${#programs[@]}" -gt 1 ] && entries+=("main=$before --export-ics $work/out.ics")
  : >"$work/export$people.tsv"
  for round in $(seq "$rounds"); do
    for entry in "${entries[@]}"; do
      label=${entry%%=*}
      command=${entry#*=}
      hyperfine -N --runs 1 --style none --export-json "$work/one.json" "$command" >/dev/null 2>&1
      seconds=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$work/one.json")
      /usr/bin/time -o "$work/peak.txt" -f %M $command >/dev/null 2>&1 || true
      printf '%s\t%s\t%s\t%s\n' "$label" "$round" "$seconds" "$(tail -n 1 "$work/peak.txt")" \
        >>"$work/export$people.tsv"
      rm -f "$work/out.ics"
    done
  done
done

python3 - "$work" $sizes <<'PY'
import statistics, sys
from collections import defaultdict
work, sizes = sys.argv[1], sys.argv[2:]
print(f"{'measure':<46} {'Natalium':>10} {'floor':>10} {'median':>7} {'min':>6}")
for people in sizes:
    runs = defaultdict(dict)
    for line in open(f"{work}/export{people}.tsv"):
        label, rnd, seconds, kb = line.split("\t")
        runs[label][int(rnd)] = (float(seconds), int(kb))
    def row(title, program, floor, index):
        rounds = sorted(set(runs[program]) & set(runs[floor]))
        a = [runs[program][r][index] for r in rounds]
        b = [runs[floor][r][index] for r in rounds]
        ratios = [x / y for x, y in zip(a, b)]
        fmt = (lambda v: f"{v * 1000:.0f} ms") if index == 0 else (lambda v: f"{v / 1024:.1f} MB")
        print(f"{title:<46} {fmt(statistics.median(a)):>10} {fmt(statistics.median(b)):>10} "
              f"{statistics.median(ratios):>7.2f} {min(ratios):>6.2f}")
    for program, name in (("natalium", "natalium"), ("main", "main's natalium")):
        if program in runs:
            row(f"{name} --export-ics, {people}: time", program, "floor", 0)
            row(f"{name} --export-ics, {people}: memory", program, "floor", 1)
            row(f"{name} --export-ics / --reminders, {people}: memory", program, "reminders", 1)
PY
