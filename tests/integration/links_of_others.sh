#!/usr/bin/env bash
# Two users on one machine. The user keeps the calendar file in a shared folder such as /tmp
# (and exports there); another user puts links there, named as the user's files, that lead to
# the user's own documents. Every write of the user's then refuses the link with a message, and
# nothing of the user's is replaced; a link the user made there is followed as before. Both
# users are real: two fresh uids made with setpriv, which needs root (skipped otherwise).
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$(readlink -f "$1")
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
cd "$NATALIUM_TEST_SCRATCH"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
victim=4251
other=4252
as() { # uid, command...: runs the command as that user, in no group of root's
  local uid=$1
  shift
  setpriv --reuid="$uid" --regid="$uid" --clear-groups "$@"
}
[ "$(id -u)" = 0 ] || skip "a second user can only be made as root (setpriv --reuid)"
command -v setpriv >/dev/null || skip "setpriv is not installed"
as "$other" true 2>/dev/null || skip "setpriv cannot change the user here (no CAP_SETUID)"

# The scratch folder is root's alone; both users need to pass through it.
chmod 711 "$NATALIUM_TEST_SCRATCH"
shared="$NATALIUM_TEST_SCRATCH/shared"  # a folder like /tmp: everyone writes, sticky bit
home="$NATALIUM_TEST_SCRATCH/victim"
mkdir -p "$shared" "$home/config/Natalium" "$home/data/Natalium" "$home/runtime"
chmod 1777 "$shared"
as "$victim" test -x "$natalium" || skip "another user cannot run $natalium (its folders)"
as "$other" test -w "$shared" || skip "another user cannot reach $shared"

printf '05-03-1980 Anna\r\n17-03-1990 Bert\r\n' > "$home/data/Natalium/Natalium.dat"
printf '[Options]\nTaal=%s\nCalendarFile=%s\n' English "$shared/birthdays.ics" \
  > "$home/config/Natalium/Natalium.conf"
printf 'umask 022\n' > "$home/.profile"
printf 'my letter\n' > "$home/letter.rtf"
printf 'my agenda\n' > "$home/agenda.ics"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Carla\r\nBDAY:1985-06-07\r\nEND:VCARD\r\n' \
  > "$NATALIUM_TEST_SCRATCH/carla.vcf"
chmod 644 "$NATALIUM_TEST_SCRATCH/carla.vcf"
chown -R "$victim:$victim" "$home"
chmod 700 "$home" "$home/runtime"

victim_run() { # runs natalium as the user, in the user's own folders
  as "$victim" env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home/runtime" timeout 60 "$natalium" "$@"
}
documents() { # the user's documents: content, and the file itself (a replacement is a new inode)
  (cd "$home" && sha256sum .profile letter.rtf agenda.ics &&
     stat -c '%n %i %U %a %Y' .profile letter.rtf agenda.ics)
}

# The other user plants the links, named as the files the user writes there.
as "$other" ln -s "$home/.profile" "$shared/birthdays.ics"
as "$other" ln -s "$home/letter.rtf" "$shared/names.rtf"
as "$other" ln -s "$home/agenda.ics" "$shared/calendar.rtf"
as "$other" ln -s "$home" "$shared/home" # a folder on the way is no better
before=$(documents)

message="is a link that another user put in a shared folder. Natalium does not write through it"
for run in "--export-ics $shared/birthdays.ics" "--name-list $shared/names.rtf" \
           "--year-calendar $shared/calendar.rtf" "--export-ics $shared/home/agenda.ics"; do
  status=0
  # shellcheck disable=SC2086 # the option and its file
  victim_run $run >out.txt 2>err.txt || status=$?
  [ "$status" = 1 ] || fail "$run: status $status, expected 1 ($(cat err.txt))"
  grep -qF "$message" err.txt || fail "$run: no message about the link: $(cat err.txt)"
  [ "$(documents)" = "$before" ] || fail "$run: a file of the user's was replaced"
done

# The save of the list writes the calendar file of the settings: the list is saved, the link
# is refused with a message (here in Dutch) and .profile stays as it was.
printf '[Options]\nTaal=%s\nCalendarFile=%s\n' Dutch "$shared/birthdays.ics" \
  > "$home/config/Natalium/Natalium.conf"
chown "$victim:$victim" "$home/config/Natalium/Natalium.conf"
message="is een koppeling die een andere gebruiker in een gedeelde map heeft gezet"
victim_run --import "$NATALIUM_TEST_SCRATCH/carla.vcf" >out.txt 2>err.txt || true
grep -q "Carla" "$home/data/Natalium/Natalium.dat" || fail "import: the list was not saved"
grep -qF "$message" out.txt err.txt || fail "import: no message about the link: $(cat out.txt err.txt)"
[ "$(documents)" = "$before" ] || fail "import: a file of the user's was replaced"
[ "$(stat -c %u "$shared/birthdays.ics")" = "$other" ] || fail "the other user's link was touched"

# A link the user made there is the user's own choice, and followed.
as "$victim" ln -s "$home/agenda.ics" "$shared/mine.ics"
victim_run --export-ics "$shared/mine.ics" 2>err.txt || fail "own link: $(cat err.txt)"
grep -q "BEGIN:VCALENDAR" "$home/agenda.ics" || fail "own link: the calendar was not written"
[ -L "$shared/mine.ics" ] || fail "own link: the link was replaced"
[ "$(stat -c %u "$home/agenda.ics")" = "$victim" ] || fail "own link: the file changed owner"
echo "links of another user refused"
