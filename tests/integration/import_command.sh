#!/usr/bin/env bash
# natalium --import and the other options that take a FILE, from the command line: usage errors,
# files that are no birthday file, control characters in what is printed, and the refusal while
# a window runs (the window would save its own list over the import's).
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
testdata=$2
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$NATALIUM_TEST_SCRATCH"
window=""
holder=""
cleanup() {
  [ -n "$window" ] && kill -9 "$window" 2>/dev/null || true
  [ -n "$holder" ] && kill -9 "$holder" 2>/dev/null || true
}
trap cleanup EXIT

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data" "$config"
printf '[Options]\nTaal=English\nMessages=English\n' > "$config/Natalium.conf"
printf '01-02-1970 Existing One\r\n03-04-1980 Existing Two\r\n' > "$data/Natalium.dat"

unchanged() { # what the list was before; no backup made
  [ "$(sha256sum < "$data/Natalium.dat")" = "$before" ] || fail "$1: the list was changed"
  [ ! -e "$data/Natalium!.dat" ] || fail "$1: a backup was written"
}
before=$(sha256sum < "$data/Natalium.dat")

# A missing or empty FILE is a usage error that names the option; nothing starts.
for option in --import --export-ics --year-calendar --name-list; do
  for empty in no yes; do
    status=0
    if [ "$empty" = yes ]; then
      timeout 20 "$natalium" "$option" "" >out.txt 2>err.txt || status=$?
    else
      timeout 20 "$natalium" "$option" >out.txt 2>err.txt || status=$?
    fi
    [ "$status" = 2 ] || fail "$option (empty: $empty) gave status $status"
    grep -q -- "$option needs a FILE" err.txt || fail "$option (empty: $empty) said: $(cat err.txt)"
    [ ! -s out.txt ] || fail "$option (empty: $empty) printed: $(cat out.txt)"
  done
done
unchanged "usage errors"

# A binary file is no birthday file: refused, status 1, nothing of it echoed or written.
status=0
"$natalium" --import "$testdata/import/random.bin" >out.txt 2>err.txt || status=$?
[ "$status" = 1 ] || fail "a binary file gave status $status"
grep -q "is neither a vCard file nor a birthday file" err.txt || fail "binary file: $(cat err.txt)"
[ ! -s out.txt ] || fail "binary file printed a report: $(cat out.txt)"
unchanged "binary file"

# Control characters of the file reach neither the terminal nor the list.
status=0
"$natalium" --import "$testdata/import/controls.vcf" >out.txt 2>err.txt || status=$?
[ "$status" = 0 ] || fail "controls.vcf gave status $status ($(cat err.txt))"
grep -q "^[34] new, 0 changed, 0 unchanged, " out.txt || fail "controls.vcf report: $(cat out.txt)"
grep -q "9999-12-31 lies in the future" out.txt || fail "future date not reported: $(cat out.txt)"
# Tab, line feed and the list's CR LF aside, no C0 control, DEL or C1 control (C2 80..9F).
python3 - out.txt err.txt "$data/Natalium.dat" <<'PY' || fail "control characters were printed or stored"
import re, sys
for name in sys.argv[1:]:
    text = open(name, "rb").read().replace(b"\r\n", b"\n")
    if re.search(rb"[\x00-\x08\x0b-\x1f\x7f]|\xc2[\x80-\x9f]", text):
        sys.exit(name + " holds a control character")
PY
grep -q "Esc.\[2JName" "$data/Natalium.dat" || fail "the name was not stored"
printf '01-02-1970 Existing One\r\n03-04-1980 Existing Two\r\n' > "$data/Natalium.dat"
rm -f "$data/Natalium!.dat"

# While a window runs, the import is refused and nothing is written.
QT_QPA_PLATFORM=offscreen "$natalium" >/dev/null 2>&1 &
window=$!
for _ in $(seq 1 300); do
  [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] && break
  kill -0 "$window" 2>/dev/null || fail "the window ended by itself"
  sleep 0.1
done
[ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] || fail "no window"
before=$(sha256sum < "$data/Natalium.dat")
status=0
"$natalium" --import "$testdata/import/gnome.vcf" >out.txt 2>err.txt || status=$?
[ "$status" = 1 ] || fail "import beside a window gave status $status ($(cat out.txt))"
grep -q "Natalium is open" err.txt || fail "import beside a window said: $(cat err.txt)"
unchanged "import beside a window"
kill -9 "$window"
wait "$window" 2>/dev/null || true
window=""

# Once the window is gone the same import is done.
status=0
"$natalium" --import "$testdata/import/gnome.vcf" >out.txt 2>err.txt || status=$?
[ "$status" = 0 ] || fail "import without a window gave status $status ($(cat err.txt))"
grep -qx "2 new, 0 changed, 0 unchanged, 1 unreadable" out.txt || fail "import report: $(cat out.txt)"
grep -q "Peter de Vries" "$data/Natalium.dat" || fail "the import was not saved"

# The same file again, and a folder of contacts twice: the second time nothing is written.
stamps() { stat -c '%n %i %s %.9Y' "$data"/Natalium*; sha256sum "$data"/Natalium*; }
status=0
before=$(stamps)
"$natalium" --import "$testdata/import/gnome.vcf" >out.txt 2>err.txt || status=$?
[ "$status" = 0 ] || fail "a second import gave status $status ($(cat err.txt))"
grep -qx "0 new, 0 changed, 2 unchanged, 1 unreadable" out.txt || fail "again: $(cat out.txt)"
[ "$(stamps)" = "$before" ] || fail "a second import wrote: $(stamps)"
contacts="$NATALIUM_TEST_SCRATCH/contacts"
mkdir -p "$contacts"
card() { printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:%s\r\nBDAY:%s\r\nEND:VCARD\r\n' "$@"; }
card uid-one "Existing One" 1970-02-01 > "$contacts/one.vcf"
card uid-new "New Person" 1999-09-09 > "$contacts/new.vcf"
printf 'not a card\n' > "$contacts/broken.vcf"
printf 'notes\n' > "$contacts/notes.txt"
for round in first second; do
  status=0
  before=$(stamps)
  "$natalium" --import "$contacts" >out.txt 2>err.txt || status=$?
  [ "$status" = 0 ] || fail "$round folder import gave status $status ($(cat err.txt))"
  if [ "$round" = first ]; then
    grep -qx "1 new, 0 changed, 1 unchanged, 1 unreadable" out.txt || fail "folder: $(cat out.txt)"
    grep -qx "broken.vcf holds no vCard" out.txt || fail "folder reasons: $(cat out.txt)"
    # The person's identity (the card's UID), saved name, date, source folder and contact UID.
    grep -q "^uid-new	New Person	[^	]*	$(realpath "$contacts")	uid-new$" "$data/Natalium.uid" ||
      fail "no UIDs: $(cat "$data/Natalium.uid")"
  else
    grep -qx "0 new, 0 changed, 2 unchanged, 1 unreadable" out.txt || fail "folder again: $(cat out.txt)"
    [ "$(stamps)" = "$before" ] || fail "the folder imported again wrote: $(stamps)"
  fi
done
# Renamed in the address book: updated, not added.
card uid-new "Renamed Person" 1999-09-09 > "$contacts/new.vcf"
"$natalium" --import "$contacts" >out.txt 2>err.txt || fail "rename: $(cat err.txt)"
grep -qx "0 new, 1 changed, 1 unchanged, 1 unreadable" out.txt || fail "rename: $(cat out.txt)"
grep -q "Renamed Person" "$data/Natalium.dat" || fail "the rename was not saved"
! grep -q "New Person" "$data/Natalium.dat" || fail "the old name stayed"

# A window started while the lock is held by something that is no window (an import saving)
# waits for it instead of ending, then reads the list.
# -o: flock itself holds the lock, so that ending it lets go.
flock -o "$XDG_RUNTIME_DIR/natalium.lock" sleep 60 >/dev/null 2>&1 &
holder=$!
sleep 0.2
QT_QPA_PLATFORM=offscreen "$natalium" >/dev/null 2>&1 &
window=$!
sleep 0.2
kill -0 "$window" 2>/dev/null || fail "a window started during an import ended by itself"
# The import is done: the lock is let go, and the waiting window takes it.
pkill -P "$holder" sleep || true
kill "$holder" 2>/dev/null || true
for _ in $(seq 1 300); do
  [ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] && break
  kill -0 "$window" 2>/dev/null || fail "a window started during an import ended by itself"
  sleep 0.1
done
[ "$(head -n 1 "$XDG_RUNTIME_DIR/natalium.lock" 2>/dev/null)" = "$window" ] ||
  fail "a window started during an import never took over"
kill -9 "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
window=""
wait "$holder" 2>/dev/null || true
holder=""

# An import that finds the instance lock held by no window (another import) waits for it
# instead of calling Natalium open, and then imports.
printf '01-02-1970 Existing One\r\n' > "$data/Natalium.dat"
flock -o "$XDG_RUNTIME_DIR/natalium.lock" sleep 1 >/dev/null 2>&1 &
holder=$!
sleep 0.2
status=0
"$natalium" --import "$testdata/import/gnome.vcf" >out.txt 2>err.txt || status=$?
[ "$status" = 0 ] || fail "an import after another gave status $status ($(cat err.txt))"
grep -q "Peter de Vries" "$data/Natalium.dat" || fail "the import after another was not saved"
wait "$holder" 2>/dev/null || true
holder=""

# Two imports at once, each with a runtime folder of its own (a job started without the
# session's XDG_RUNTIME_DIR beside the session): the list's lock in the data folder keeps them
# apart, and both sets of people stay.
people() { # TAG COUNT: a birthday file of COUNT people named TAG 00000...
  python3 - "$1" "$2" <<'PY'
import sys
tag, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    print("%s %05d=%02d/%02d/%04d" % (tag, i, 1 + i % 28, 1 + i % 12, 1950 + i % 60))
PY
}
people Alpha 2000 > alpha.birthdays
people Gamma 1500 > gamma.birthdays
mkdir -p -m 700 runtime-alpha runtime-gamma
for pair in 1 2 3 4 5 6; do
  printf '01-02-1970 Existing One\r\n' > "$data/Natalium.dat"
  XDG_RUNTIME_DIR=$PWD/runtime-alpha "$natalium" --import alpha.birthdays >/dev/null 2>alpha.err &
  first=$!
  XDG_RUNTIME_DIR=$PWD/runtime-gamma "$natalium" --import gamma.birthdays >/dev/null 2>gamma.err &
  second=$!
  wait "$first" || fail "pair $pair: the first import failed: $(cat alpha.err)"
  wait "$second" || fail "pair $pair: the second import failed: $(cat gamma.err)"
  for tag in Existing Alpha Gamma; do
    want=$(case $tag in Existing) echo 1;; Alpha) echo 2000;; Gamma) echo 1500;; esac)
    got=$(grep -c "^[0-9-]* $tag " "$data/Natalium.dat" || true)
    [ "$got" = "$want" ] || fail "pair $pair: $got of $want $tag people in the list"
  done
done
echo "import command: all checks passed"
