#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it with apt-get, runs the installed
# program and removes the package again; the user's data stay where they are.
#   tests/package/deb_check.sh BUILD_DIR
# Needs root (or sudo) and the Debian package archive for the dependencies.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
fail() { echo "FAIL: $*" >&2; exit 1; }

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
depends=$(dpkg-deb -f "$deb" Depends)
for needed in xdg-utils cups-client qt6-qpa-plugins libc6 libqt6widgets6 libchm1; do
  grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/natalium-deb.XXXXXX")
cleanup() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq natalium >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
cp "$deb" "$scratch/"
chmod 755 "$scratch"
chmod 644 "$scratch"/*.deb # apt's sandbox user reads it
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "$scratch/$(basename "$deb")" >/dev/null

[ "$(command -v natalium)" = /usr/bin/natalium ] || fail "natalium is not on the PATH"
[ -f /usr/share/applications/natalium.desktop ] || fail "no menu entry"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM NATALIUM_PROGRAM_FOLDER
[ "$(LC_ALL=C.UTF-8 natalium --version)" = "Natalium, version 2.34a" ] || fail "natalium --version"
LC_ALL=C.UTF-8 natalium --reminders >"$scratch/reminders.txt" || fail "natalium --reminders"
[ -s "$XDG_DATA_HOME/Natalium/Natalium.dat" ] || fail "the installed program did not start a list"
cp "$XDG_DATA_HOME/Natalium/Natalium.dat" "$scratch/before.dat"

"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq natalium >/dev/null
[ ! -e /usr/bin/natalium ] && [ ! -e /usr/lib/natalium ] || fail "removing left the program behind"
cmp -s "$scratch/before.dat" "$XDG_DATA_HOME/Natalium/Natalium.dat" || fail "removing touched the user's list"
echo "package $(basename "$deb") installs, runs and removes cleanly"
