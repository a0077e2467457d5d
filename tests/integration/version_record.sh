#!/usr/bin/env bash
# The program's version is recorded in the settings ("Versie") only at a start that shows the
# main window: not in the text mode, not at a quiet automatic start with nothing due, and at a
# windowed start after an update with the stored third word kept.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
conf=$XDG_CONFIG_HOME/Natalium/Natalium.conf
fail() { echo "FAIL: $*" >&2; exit 1; }
versie() { sed -n 's/^Versie=//p' "$conf" 2>/dev/null || true; }

mkdir -p "$XDG_DATA_HOME/Natalium" "$XDG_CONFIG_HOME/Natalium"
printf '%s Far Away\r\n' "$(date -d '+150 days' +%d-%m)-1970" >"$XDG_DATA_HOME/Natalium/Natalium.dat"
printf '[Options]\nTaal=English\nMessages=English\n' >"$conf"

"$natalium" --reminders >/dev/null
[ -z "$(versie)" ] || fail "the text mode recorded a version"

QT_QPA_PLATFORM=offscreen timeout 20 "$natalium" a >/dev/null 2>&1 || fail "the quiet automatic start failed"
[ -z "$(versie)" ] || fail "a quiet automatic start recorded a version"

# After an update: a windowed start records the new version, keeping the third word.
printf '[Defaults]\nVersie=versie 2.33a beta\n' >>"$conf"
QT_QPA_PLATFORM=offscreen "$natalium" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ "$(versie)" = "version 2.34a beta" ] && break
  sleep 0.1
done
[ "$(versie)" = "version 2.34a beta" ] || fail "the windowed start recorded '$(versie)'"
kill "$pid"
echo "version recorded at windowed starts only"
