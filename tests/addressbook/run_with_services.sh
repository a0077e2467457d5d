#!/usr/bin/env bash
# Runs the desktop address-book test against the real evolution-data-server services: on a
# private session bus of its own, in the fresh XDG folders of tests/isolated-run, so that the
# services see no address book but the one the test fills. The services are started by that
# bus when first asked for, and stopped here, by their process ids, with the bus.
#   run_with_services.sh TEST_PROGRAM PROGRAM_FOLDER
set -euo pipefail
check=$1
program_folder=$2
scratch=${NATALIUM_TEST_SCRATCH:?run through tests/isolated-run}
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || fail "$tool is missing (package dbus)"
done
for service in evolution-source-registry evolution-addressbook-factory; do
  [ -x "/usr/libexec/$service" ] || fail "/usr/libexec/$service is missing (package evolution-data-server)"
done

if [ -n "${ASAN_OPTIONS:-}" ]; then
  # GLib has no frame pointers: only the slow unwinder reaches the frames that the leak
  # suppressions of evolution-data-server's own memory name.
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi
export XDG_CACHE_HOME="$scratch/cache"
mkdir -p "$XDG_CACHE_HOME"
export NATALIUM_PROGRAM_FOLDER="$program_folder/"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# Where nothing answers: no session bus at all, and a program folder without the module.
DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
  "$check" --gtest_filter=DesktopAddressBook.NoServiceIsReported
mkdir -p "$scratch/no-module"
NATALIUM_PROGRAM_FOLDER="$scratch/no-module/" \
  "$check" --gtest_filter=DesktopAddressBook.MissingModuleIsReported

# The private session bus; the services' files go to the XDG folders above.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$scratch/bus.address" 4>"$scratch/bus.pid"
bus_pid=$(cat "$scratch/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$scratch/bus.address")
export DBUS_SESSION_BUS_ADDRESS

bus_call() { # method, arguments...
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    "org.freedesktop.DBus.$1" "${@:2}"
}
running() { # pid: alive and not a zombie waiting for its parent
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
stop_services() {
  # Every other connection left on the bus is a service it started for the test: the source
  # registry, the address-book factory and its backends, the settings service.
  local name pid pids=()
  for name in $(bus_call ListNames 2>/dev/null | tr -d '[]' || true); do
    case $name in
      :*)
        pid=$(bus_call GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '{print $2}' || true)
        [ -z "$pid" ] || [ "$pid" = "$$" ] || pids+=("$pid")
        ;;
    esac
  done
  pids+=("$bus_pid")
  kill "${pids[@]}" 2>/dev/null || true
  for _ in $(seq 100); do
    local alive=0
    for pid in "${pids[@]}"; do running "$pid" && alive=1; done
    [ "$alive" = 0 ] && return 0
    sleep 0.1
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
}
trap stop_services EXIT

"$check" --gtest_filter=DesktopAddressBook.ReadsEveryContactAsAVCard
echo "desktop address book: all checks passed"
