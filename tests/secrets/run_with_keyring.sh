#!/usr/bin/env bash
# Runs the Secret Service checks: against GNOME Keyring, unlocked with a test password on a
# private session bus in the fresh XDG folders of tests/isolated-run, and on desktops without
# any Secret Service (no session bus at all; a bus that has none and can start none). The
# keyring daemon and the buses are stopped here, by their process ids.
#   run_with_keyring.sh TEST_PROGRAM PROGRAM_FOLDER [GTEST_FILTER]
# With GTEST_FILTER only the tests it names run, against GNOME Keyring alone (disabled ones
# included: they need the keyring, so a plain run of their program leaves them out).
set -euo pipefail
check=$1
program_folder=$2
keyring_filter=${3:-}
scratch=${NATALIUM_TEST_SCRATCH:?run through tests/isolated-run}
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (package dbus)"
command -v gnome-keyring-daemon >/dev/null || fail "gnome-keyring-daemon is missing (package gnome-keyring)"

export NATALIUM_PROGRAM_FOLDER="$program_folder/"
export XDG_CACHE_HOME="$scratch/cache"
mkdir -p "$XDG_CACHE_HOME"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL

pids=()
stop_all() {
  [ ${#pids[@]} -eq 0 ] && return 0
  kill "${pids[@]}" 2>/dev/null || true
  for _ in $(seq 50); do
    local alive=0 pid
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && return 0
    sleep 0.1
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
}
trap stop_all EXIT

start_bus() { # config-file: sets DBUS_SESSION_BUS_ADDRESS; remembers the pid
  dbus-daemon --config-file="$1" --fork --print-address=3 --print-pid=4 \
    3>"$scratch/bus.address" 4>"$scratch/bus.pid"
  pids+=("$(cat "$scratch/bus.pid")")
  DBUS_SESSION_BUS_ADDRESS=$(cat "$scratch/bus.address")
}

if [ -z "$keyring_filter" ]; then
# No session bus at all.
DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
  "$check" --gtest_filter=SecretStore.NoSecretServiceIsToldInWords

# A session bus that has no Secret Service and no service files to start one from.
cat >"$scratch/bare-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$scratch</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
start_bus "$scratch/bare-bus.conf"
DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS \
  "$check" --gtest_filter=SecretStore.NoSecretServiceIsToldInWords
fi

# GNOME Keyring on a bus of its own, its login keyring made and unlocked with a test password.
cat >"$scratch/keyring-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$scratch</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
start_bus "$scratch/keyring-bus.conf"
export DBUS_SESSION_BUS_ADDRESS
printf 'test-keyring-password' |
  gnome-keyring-daemon --unlock --components=secrets --control-directory="$scratch/keyring" >/dev/null
# The daemon goes to the background and claims its bus name; the bus tells its process id.
keyring_pid=
for _ in $(seq 100); do
  keyring_pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.freedesktop.secrets 2>/dev/null | awk '{print $2}' || true)
  [ -n "$keyring_pid" ] && break
  sleep 0.05
done
[ -n "$keyring_pid" ] || fail "gnome-keyring-daemon did not appear on the session bus"
pids+=("$keyring_pid")
if [ -n "$keyring_filter" ]; then
  "$check" --gtest_also_run_disabled_tests --gtest_filter="$keyring_filter"
  echo "with GNOME Keyring: all checks passed"
  exit 0
fi
"$check" --gtest_filter=SecretStore.APasswordIsStoredFoundAndForgottenPerAccount
echo "secret store: all checks passed"
