#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a distribution would: lintian
# (pedantic) has nothing to say, the program and its services module are hardened, the package
# installs with apt-get, the installed program runs from /usr (as text, and with a window under
# Xvfb, which loads the windows module from /usr/lib/natalium), and purging the package leaves
# nothing of it behind; the user's data stay where they are.
#   tests/package/deb_check.sh BUILD_DIR
# Needs root (or sudo), the Debian package archive for the dependencies, and the test tools of
# `./build.sh deps test` (lintian, devscripts, xvfb, xdotool, dbus, weston).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
fail() { echo "FAIL: $*" >&2; exit 1; }
apt() { "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

for tool in lintian hardening-check Xvfb xdotool weston faketime; do
  command -v "$tool" >/dev/null || fail "$tool is missing: ./build.sh deps test installs it"
done
if dpkg-query -W -f='${Status}' natalium 2>/dev/null | grep -q "install ok installed"; then
  fail "a natalium package is installed already; remove it first"
fi

log=$(mktemp "${TMPDIR:-/tmp}/natalium-cpack.XXXXXX")
if ! (cd "$build" && rm -f natalium_*.deb && cpack -G DEB >"$log" 2>&1); then
  cat "$log" >&2
  rm -f "$log"
  fail "cpack could not build the package"
fi
rm -f "$log"
shopt -s nullglob
debs=("$build"/natalium_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made no single natalium_*.deb"
deb=${debs[0]}
case $(basename "$deb") in
  natalium_2.34a-1_*.deb) ;;
  *) fail "unexpected package name $(basename "$deb")" ;;
esac

scratch=$(mktemp -d "${TMPDIR:-/tmp}/natalium-deb.XXXXXX")
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  apt purge -y -qq natalium >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# ---------------------------------------------------------------- the package file
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
# libqt6gui6 holds Qt's X11 display plugin, loaded by name and so unseen by dpkg-shlibdeps.
for needed in xdg-utils cups-client libqt6gui6 libqt6svg6 libc6 libqt6widgets6 libchm1 libebook-1.2-21 \
  libxml2 libsecret-1-0; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
grep -q "qt6-qpa-plugins" <<<"$depends" && fail "qt6-qpa-plugins holds neither the X11 nor the Wayland plugin"
grep -qE "(^|, )qt6-wayland( |,|$)" <<<"$(field Recommends)" || fail "qt6-wayland is not recommended"
grep -qE "(^|, )evolution-data-server( |,|$)" <<<"$(field Suggests)" ||
  fail "evolution-data-server (the desktop's address books) is not suggested"
long=$(field Description | awk 'length($0) > 80')
[ -z "$long" ] || fail "description lines longer than 80 columns: $long"
members=$(ar t "$deb" | tr '\n' ' ')
[[ "$members" == *"data.tar.xz "* ]] || fail "the files are not compressed with xz: $members"
# No maintainer scripts: nothing is on the linker's path, so nothing runs ldconfig.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "unexpected control files: $control"
# Every file carries the time of the newest Debian changelog entry: the same sources give the
# same package.
epoch=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog.Debian" -STimestamp)
times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4 "T" $5}' | sort -u)
[ "$times" = "$(TZ=UTC date -d "@$epoch" +%FT%T)" ] || fail "file times are not the changelog's: $times"
dpkg-deb -x "$deb" "$scratch/unpacked"
for doc in copyright changelog.gz changelog.Debian.gz; do
  [ -f "$scratch/unpacked/usr/share/doc/natalium/$doc" ] || fail "no /usr/share/doc/natalium/$doc"
done
grep -q "^License: GPL-3+" "$scratch/unpacked/usr/share/doc/natalium/copyright" || fail "copyright"
grep -q "<project_license>GPL-3.0-or-later</project_license>" \
  "$scratch/unpacked/usr/share/metainfo/natalium.metainfo.xml" || fail "no licence in the metainfo"

# lintian, pedantic: no error and no warning; every other tag that stays has its override.
if ! lintian --pedantic --fail-on error,warning,info,pedantic "$deb" >"$scratch/lintian.txt" 2>&1; then
  cat "$scratch/lintian.txt" >&2
  fail "lintian has something to say about the package"
fi

# The program and its modules are hardened: stack protector, fortified functions, read-only
# relocations bound at start, and PIE for the program. Two of hardening-check's verdicts cannot
# be "yes" on Debian 12 and are checked another way:
# - control flow integrity: the code is compiled with -fcf-protection (its functions begin with
#   endbr64), but the linker marks a binary only when every object in it is marked, and
#   Debian 12's C start files (Scrt1.o, crti.o, crtn.o) are not; /usr/bin/ls says "no" too;
# - fortified functions in the services module: its only calls of them are the memcpy and
#   memmove inside std::string, whose sizes the compiler cannot know, so there is nothing to
#   fortify; its sources are compiled with _FORTIFY_SOURCE all the same.
harden() {
  local binary=$scratch/unpacked/usr/lib/natalium/$1
  shift
  hardening-check --nocfprotection "$@" "$binary" >"$scratch/hardening.txt" ||
    { cat "$scratch/hardening.txt" >&2; fail "$(basename "$binary") is not hardened"; }
  local landing_pads
  landing_pads=$(objdump -d --no-show-raw-insn "$binary" | grep -c 'endbr64' || true)
  [ "$landing_pads" -ge 10 ] || fail "$(basename "$binary") was not compiled with -fcf-protection"
}
harden natalium
harden libnatalium_windows.so
harden libnatalium_services.so --nofortify
harden libnatalium_calendar.so --nofortify
python3 - "$build/compile_commands.json" <<'PY' || fail "the services module is not compiled with _FORTIFY_SOURCE=2"
import json, sys
commands = [c["command"] for c in json.load(open(sys.argv[1])) if "/src/services/" in c["file"]]
sys.exit(0 if commands and all("-D_FORTIFY_SOURCE=2" in c for c in commands) else 1)
PY

# ---------------------------------------------------------------- installed
cp "$deb" "$scratch/"
chmod 755 "$scratch"
chmod 644 "$scratch"/*.deb # apt's sandbox user reads it
apt install -y -qq --no-install-recommends "$scratch/$(basename "$deb")" >/dev/null

[ "$(command -v natalium)" = /usr/bin/natalium ] || fail "natalium is not on the PATH"
[ -f /usr/share/applications/natalium.desktop ] || fail "no menu entry"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM NATALIUM_PROGRAM_FOLDER
export LC_ALL=C.UTF-8
[ "$(natalium --version)" = "Natalium, version 2.34a" ] || fail "natalium --version"
natalium --reminders >"$scratch/reminders.txt" || fail "natalium --reminders"
[ -s "$XDG_DATA_HOME/Natalium/Natalium.dat" ] || fail "the installed program did not start a list"
cp "$XDG_DATA_HOME/Natalium/Natalium.dat" "$scratch/before.dat"

# A window on an X server: the windows module and Qt's X11 plugin come from the package and its
# dependencies. No window manager runs, so top-level windows are what xdotool finds.
# -noreset: the program first checks that the display answers with a connection it closes again;
# on a server without other clients that was the last one, and a resetting Xvfb turned away
# whoever connected in that moment (xdotool, now and then), as no desktop's X server would.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$scratch/display")"
show_window() {
  natalium >"$scratch/natalium.log" 2>&1 &
  local pid=$! window=
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Natalium, version 2\.34a' | head -n 1) || true
  local modules
  modules=$(grep -o '/usr/lib/natalium/libnatalium_windows\.so' "/proc/$pid/maps" | head -n 1) || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$window" ] || { cat "$scratch/natalium.log" >&2; echo "no main window on the X server" >&2; return 1; }
  [ -n "$modules" ] || { echo "the windows module was not loaded from /usr/lib/natalium" >&2; return 1; }
}
export -f show_window
export scratch
# A session bus as on a desktop: the program and Qt's accessibility bridge look for one.
dbus-run-session -- bash -c show_window 2>>"$scratch/window.log" ||
  { cat "$scratch/window.log" >&2; fail "the installed program showed no window"; }
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
unset DISPLAY

# The same installed program on a Wayland desktop (a headless weston of its own, with Qt's
# Wayland plugin from the recommended qt6-wayland): a start, a timed message, a second start.
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/isolated-run" "$here/integration/wayland_session.sh" /usr/bin/natalium "$here/data" \
  >"$scratch/wayland.log" 2>&1 || { cat "$scratch/wayland.log" >&2; fail "the installed program under weston"; }

# ---------------------------------------------------------------- purged
apt purge -y -qq natalium >/dev/null
status=$(dpkg-query -W -f='${db:Status-Abbrev}' natalium 2>/dev/null || true)
[ -z "$status" ] || [ "${status:0:2}" = "un" ] || [ "${status:0:2}" = "pn" ] ||
  fail "purging left the package in the state '$status'"
for path in /usr/bin/natalium /usr/lib/natalium /usr/share/doc/natalium \
            /usr/share/applications/natalium.desktop /usr/share/metainfo/natalium.metainfo.xml; do
  [ ! -e "$path" ] || fail "purging left $path behind"
done
cmp -s "$scratch/before.dat" "$XDG_DATA_HOME/Natalium/Natalium.dat" || fail "purging touched the user's list"
echo "package $(basename "$deb") passes lintian, is hardened, installs, shows its window and purges cleanly"
