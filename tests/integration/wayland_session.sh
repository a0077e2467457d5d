#!/usr/bin/env bash
# The program on a Wayland desktop, under a headless weston of the test's own: a start whose
# countdown closes it, a timed message shown as a pop-up over its window, a second start
# that hands over (with its activation token) while the first runs, and closing that stores the
# window's size but keeps its stored place, which a Wayland client cannot know; and the Print
# menu, opened by a window test under the same compositor, as a pop-up at its button.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
if ! command -v weston >/dev/null; then
  echo "SKIP: weston is not installed, so there is no Wayland compositor to test under" \
       "(apt install weston, or ./build.sh deps test)"
  exit 77
fi
export LC_ALL=C.UTF-8
unset DISPLAY
# Under the sanitizers, leaks are not checked here (memory errors still are): Qt's Wayland plugin
# in Debian 12 leaves protocol objects of libwayland-client behind at exit, and a library it
# loads and unloads again leaves a block whose stack no longer names any module, so no
# suppression could be narrow. The other tests check our own code for leaks.
# libfaketime (below) is preloaded ahead of the sanitizer's runtime, which it lets pass.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0:verify_asan_link_order=0"

fail() { echo "FAIL: $*" >&2; [ -s "${log:-/dev/null}" ] && tail -n 40 "$log" >&2; exit 1; }
weston_pid="" first="" program=""
cleanup() {
  [ -n "$program" ] && kill -9 "$program" 2>/dev/null || true
  [ -n "$first" ] && kill -9 "$first" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
}
trap cleanup EXIT

# XDG_RUNTIME_DIR is the test's own (isolated-run): the compositor's socket goes there.
socket=natalium-test-$$
weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
  --width=1280 --height=1024 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$XDG_RUNTIME_DIR/weston.log" >&2; fail "weston did not start"; }

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data" "$config"
# First start: the vocabulary file in place, so no window asks anything later.
QT_QPA_PLATFORM= "$natalium" --reminders >/dev/null 2>&1 || true
cat > "$config/Natalium.conf" <<CONF
[Options]
Taal=English
Messages=English
ShortDate=2
Timer Aan=1
Duur=15
Geluid Aan=0
Notify=0

[Defaults]
Top=123
Left=45
Width=640
Height=380
CONF
# A birthday today keeps the window up at a log-on start; a birth year still to come is
# reported in a timed message over the window.
printf '%s-1986 Peter de Vries\r\n15-06-2999 Toekomst\r\n' "$(date +%d-%m)" > "$data/Natalium.dat"

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
log="$XDG_RUNTIME_DIR/first.log"
# The first start's clock runs ten times as fast: its countdown of 15 s ends in 1.5 s, still
# ample for the second start below (a fraction of a second, also under the sanitizers).
# faketime waits for the program it starts and ends with its status.
WAYLAND_DEBUG=client faketime -f "+0 x10" "$natalium" a >/dev/null 2>"$log" &
first=$!
for _ in $(seq 300); do
  holder=$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null) || true
  parent=""
  [ -z "$holder" ] || read -r _ _ _ parent _ <"/proc/$holder/stat" 2>/dev/null || true
  if [ "$parent" = "$first" ] && grep -q 'xdg_toplevel@[0-9]*\.set_app_id("natalium")' "$log"; then
    program=$holder
    break
  fi
  kill -0 "$first" 2>/dev/null || fail "the first start ended before its window opened"
  sleep 0.1
done
[ -n "$program" ] || fail "the first start holds no lock of its own"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("natalium")' "$log" ||
  fail "no window with the app id natalium"

# The second start hands over and ends at once; the first goes on.
started=$SECONDS status=0
XDG_ACTIVATION_TOKEN=test-token-42 timeout 10 "$natalium" >/dev/null 2>"$XDG_RUNTIME_DIR/second.log" || status=$?
[ "$status" = 0 ] || cat "$XDG_RUNTIME_DIR/second.log" >&2
[ "$status" = 0 ] || fail "the second start ended with status $status"
[ $((SECONDS - started)) -le 8 ] || fail "the second start took $((SECONDS - started)) s"
kill -0 "$program" 2>/dev/null || fail "the first instance is gone after the second start"

# The countdown closes the first.
status=0
for _ in $(seq 300); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
wait "$first" || status=$?
first="" program=""
[ "$status" = 0 ] || fail "the program ended with status $status"

# The timed message is a pop-up of the main window (the first toplevel), placed by the program
# over the middle of that window: a toplevel, even one tied to the window, goes wherever the
# compositor puts new windows (weston: anywhere on the screen).
main=$(grep -o 'xdg_surface@[0-9]*\.get_toplevel' "$log" | head -n 1 | cut -d. -f1)
[ -n "$main" ] || fail "no toplevel in the protocol log"
placed=$(awk -v main="$main" '
  match($0, /xdg_surface@[0-9]+\.set_window_geometry\(/) {
    split($0, a, /[@.(), ]+/)
    for (i = 1; i < length(a); i++) if (a[i] == "xdg_surface" && "xdg_surface@" a[i + 1] == main) {
      s = substr($0, RSTART + RLENGTH); gsub(/[^0-9,-]/, "", s); geometry = s }
  }
  /xdg_positioner@[0-9]+\.set_anchor_rect\(/ { s = $0; sub(/.*set_anchor_rect\(/, "", s); gsub(/[^0-9,-]/, "", s); anchor = s }
  /xdg_positioner@[0-9]+\.set_size\(/ { s = $0; sub(/.*set_size\(/, "", s); gsub(/[^0-9,-]/, "", s); size = s }
  /\.get_popup\(new id xdg_popup@[0-9]+, / && index($0, ", " main ", ") { print geometry ";" anchor ";" size; exit }
' "$log")
[ -n "$placed" ] || fail "the timed message is no pop-up of the main window"
IFS=';,' read -r _ _ main_w main_h x y _ _ w h <<<"$placed"
# Its middle near the window's middle (the window's title bar shifts the client area down).
dx=$(( x + w / 2 - main_w / 2 )) dy=$(( y + h / 2 - main_h / 2 ))
[ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] ||
  fail "the timed message ($w x $h at $x,$y) is not over the middle of its $main_w x $main_h window"

grep -qx 'Top=123' "$config/Natalium.conf" || fail "the stored Top changed: $(grep -E '^(Top|Left)=' "$config/Natalium.conf" | tr '\n' ' ')"
grep -qx 'Left=45' "$config/Natalium.conf" || fail "the stored Left changed: $(grep -E '^(Top|Left)=' "$config/Natalium.conf" | tr '\n' ' ')"
grep -qE '^Width=[0-9]+$' "$config/Natalium.conf" || fail "no width stored"
grep -qE '^Height=[0-9]+$' "$config/Natalium.conf" || fail "no height stored"
# The tool bar's Print menu, opened by the window test under this compositor (which offers the
# program no input device to hold a menu by): a pop-up of the main window, at its button.
placement="$(dirname "$natalium")/../bin/tst_WindowPlacement"
# The window tests come with a build, not with an installed program (the package check runs
# this script on /usr/bin/natalium): there the menu is not checked. In a build it must be.
if [ -f "$(dirname "$natalium")/../CMakeCache.txt" ] || [ -x "$placement" ]; then
  [ -x "$placement" ] || fail "no window test at $placement to open the Print menu with"
  log="$XDG_RUNTIME_DIR/menu.log"
  mkdir -p "$XDG_RUNTIME_DIR/menu-test/config" "$XDG_RUNTIME_DIR/menu-test/data" "$XDG_RUNTIME_DIR/menu-test/home"
  XDG_CONFIG_HOME="$XDG_RUNTIME_DIR/menu-test/config" XDG_DATA_HOME="$XDG_RUNTIME_DIR/menu-test/data" \
    HOME="$XDG_RUNTIME_DIR/menu-test/home" NATALIUM_PROGRAM_FOLDER="$(dirname "$natalium")/" \
    WAYLAND_DEBUG=client timeout 60 "$placement" printMenuOpensAtItsButton >"$log" 2>&1 ||
    fail "the Print menu's window test failed under weston"
  main=$(grep -o 'xdg_surface@[0-9]*\.get_toplevel' "$log" | head -n 1 | cut -d. -f1)
  [ -n "$main" ] || fail "no toplevel in the Print menu test's protocol log"
  grep -q "\.get_popup(new id xdg_popup@[0-9]*, $main, " "$log" ||
    fail "the Print menu is no pop-up of the main window"
else
  echo "wayland session: no window test beside $natalium; the Print menu is not checked"
fi

echo "wayland session: all checks passed"
