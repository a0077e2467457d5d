#!/usr/bin/env bash
# Peak memory and time of `natalium --reminders` on files far larger than any real one: a data
# file, a vocabulary file and a settings file of blank lines, each just within its limit and far
# over it (64 MiB for Natalium.dat, 4 MiB for Natalium.ini and Natalium.conf). A start must never
# abort on them, and its memory must stay well under the file's size.
# Usage: bench/oversized_files.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
natalium="$build/program/natalium"
[ -x "$natalium" ] || natalium="$build/bin/natalium"
[ -x "$natalium" ] || { echo "no natalium in $build: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"

# blank_lines FILE BYTES: BYTES line feeds.
blank_lines() { head -c "$2" /dev/zero | tr '\0' '\n' > "$1"; }

fresh() {
  rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  "$natalium" --reminders >/dev/null 2>&1 || true # first start: every file in place
  printf '15-06-1990 Anna                         \r\n' > "$data/Natalium.dat"
}

measure() { # measure LABEL FILE BYTES
  fresh
  blank_lines "$2" "$3"
  local before; before=$(md5sum < "$2")
  local status=0
  /usr/bin/time -v "$natalium" --reminders >/dev/null 2>"$work/time.txt" || status=$?
  local rss seconds
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
  local kept=changed
  [ "$(md5sum < "$2")" = "$before" ] && kept=unchanged
  printf '%-34s %6d MiB file  exit %3d  peak %7d KiB  %s  file %s\n' "$1" $(($3 / 1048576)) \
    "$status" "$rss" "$seconds" "$kept"
}

mib=1048576
measure "Natalium.dat, 100 MB blank lines" "$data/Natalium.dat" 100000000
measure "Natalium.dat, 64 MiB blank lines" "$data/Natalium.dat" $((64 * mib))
measure "Natalium.ini, 100 MB blank lines" "$data/Natalium.ini" 100000000
measure "Natalium.ini, 4 MiB blank lines" "$data/Natalium.ini" $((4 * mib))
measure "Natalium.conf, 100 MB blank lines" "$config/Natalium.conf" 100000000
measure "Natalium.conf, 4 MiB blank lines" "$config/Natalium.conf" $((4 * mib))
