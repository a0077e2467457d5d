#!/usr/bin/env bash
# Import speed: `natalium --import` of 100,000 contacts from a vCard file into an empty list
# (read, merge, sort and the normal save), against `natalium --reminders` reading the same
# 100,000 people from Natalium.dat. Usage: bench/import.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
natalium="$build/program/natalium"
[ -x "$natalium" ] || { echo "no $natalium: build first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

mkdir -p "$work/list/config" "$work/list/data/Natalium" "$work/import/config" "$work/import/data/Natalium"
python3 "$here/generate_people.py" 100000 "$work/list/data/Natalium/Natalium.dat" "$work/birthdays"
# The same people as vCard 3.0 cards, as an address book exports them.
python3 - "$work/birthdays" "$work/cards.vcf" <<'PY'
import sys
with open(sys.argv[1]) as src, open(sys.argv[2], "w", newline="") as out:
    for line in src:
        name, date = line.rstrip("\n").split("=", 1)
        day, month, year = date.split()[0].split("/")
        out.write(f"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:{name}\r\nN:{name};;;;\r\n"
                  f"BDAY:{year}-{month}-{day}\r\nEND:VCARD\r\n")
PY
list_env=(env "XDG_CONFIG_HOME=$work/list/config" "XDG_DATA_HOME=$work/list/data")
import_env=(env "XDG_CONFIG_HOME=$work/import/config" "XDG_DATA_HOME=$work/import/data")
"${list_env[@]}" "$natalium" --reminders >/dev/null 2>&1      # first start: vocabulary in place
"${import_env[@]}" "$natalium" --reminders >/dev/null 2>&1 || true
hyperfine -N --warmup 1 --runs 10 --export-json "$work/import.json" \
  --prepare "sh -c ': > $work/import/data/Natalium/Natalium.dat; rm -f $work/import/data/Natalium/Natalium!*.dat'" \
  "${import_env[*]} $natalium --import $work/cards.vcf" \
  "${list_env[*]} $natalium --reminders"
python3 - "$work/import.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(f"\nimport of 100,000 cards: {r[0]['mean']*1000:.0f} ms; reading the same list from "
      f"Natalium.dat: {r[1]['mean']*1000:.0f} ms -> {r[0]['mean']/r[1]['mean']:.1f} x")
PY
