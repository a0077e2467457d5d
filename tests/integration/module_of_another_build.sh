#!/usr/bin/env bash
# A start at log-on with a birthday due hands the session its check read to the windows module
# only when the module comes from the same build: beside a module of another build (the program
# replaced before the module in an upgrade, or the other way round) the module gets no session
# and reads everything itself, instead of reading a session laid out differently.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }
program=$(cd "$(dirname "$natalium")" && pwd)
modules="$program/../test-modules"
[ -f "$modules/same/libnatalium_windows.so" ] || fail "the stand-in modules are not built"

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data" "$config"
printf '[Options]\nTaal=English\nMessages=English\nVooraf=30\nAchteraf=10\n' > "$config/Natalium.conf"
printf '%s-%s Peter de Vries\r\n' "$(date +%d-%m)" "$(($(date +%Y) - 40))" > "$data/Natalium.dat"
# The words as a first start leaves them: without them the check leaves everything to the window.
cp "$program/Default.ini" "$data/Natalium.ini"

# The program's folder as links, with the stand-in module of `kind` in place of the real one.
start_beside() {
  local kind=$1 folder="$NATALIUM_TEST_SCRATCH/program-$1"
  rm -rf "$folder"
  mkdir -p "$folder"
  cp -as "$program/." "$folder/"
  ln -sf "$modules/$kind/libnatalium_windows.so" "$folder/libnatalium_windows.so"
  NATALIUM_PROGRAM_FOLDER="$folder/" "$natalium" a
}

same=$(start_beside same) || fail "exit status $? beside the module of the same build"
[ "$same" = $'auto 1, session handed over\ndue 1' ] || fail "beside the same build: $same"

other=$(start_beside other) || fail "exit status $? beside a module of another build"
[ "$other" = "auto 1, session none" ] || fail "beside another build: $other"

# Without a birthday due the check ends the start before any module is loaded.
printf '%s-1980 Nobody Due\r\n' "$(date -d '+180 days' +%d-%m)" > "$data/Natalium.dat"
none=$(start_beside same) || fail "exit status $? with nothing due"
[ -z "$none" ] || fail "a module was run with nothing due: $none"
echo "PASS"
