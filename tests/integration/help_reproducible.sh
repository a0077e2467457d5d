#!/usr/bin/env bash
# The help files compiled in two different folders are the same file, and their context maps
# name pages as the file itself does, never by a folder of the machine that compiled them.
# Arguments: the natalium program of the build, the test data folder.
set -euo pipefail
build=$(cd "$(dirname "$1")/.." && pwd)
help_source=$(cd "$2/../../data/help" && pwd)
stamp=$build/data/help/natalium_chm_stamp
[ -x "$stamp" ] || { echo "SKIP: the help files are not built here"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }

compile() { # folder, language folder, project
  cmake -DCHMCMD="$(command -v chmcmd)" -DSOURCE_DIR="$help_source/$2" -DCOMMON_DIR="$help_source/common" \
        -DSTAGE_DIR="$1/stage" -DPROJECT="$3" -DOUTPUT="$1/$3.chm" -DSTAMP_TOOL="$stamp" \
        -P "$help_source/BuildChm.cmake" >/dev/null
}

one=$NATALIUM_TEST_SCRATCH/one
two=$NATALIUM_TEST_SCRATCH/second/folder/deeper
for project in en:Natalium_e nl:Natalium_n; do
  folder=${project%%:*}
  name=${project#*:}
  compile "$one" "$folder" "$name"
  # A different compile time: the second compile starts in the next second of the clock, not a
  # whole second later.
  ended=$(date +%s)
  while [ "$(date +%s)" = "$ended" ]; do sleep 0.02; done
  compile "$two" "$folder" "$name"
  cmp "$one/$name.chm" "$two/$name.chm" || fail "$name.chm differs between two builds"
  cmp "$one/$name.chm" "$build/program/$name.chm" || fail "$name.chm differs from the build's own"

  ! grep -q -a -F -e "$NATALIUM_TEST_SCRATCH" -e "$build" "$one/$name.chm" || fail "$name.chm names a build folder"
  extract_chmLib "$one/$name.chm" "$one/$name" >/dev/null
  mapped=$(tr '\0' '\n' <"$one/$name/#STRINGS" | grep . || true)
  [ "$(wc -l <<<"$mapped")" -ge 30 ] || fail "$name.chm maps too few pages"
  while read -r page; do
    case $page in
      /*.htm) [ -f "$one/$name$page" ] || fail "$name.chm maps $page, which it does not hold" ;;
      *) fail "$name.chm maps '$page', not a page of the file" ;;
    esac
  done <<<"$mapped"
done
echo "help files reproducible"
