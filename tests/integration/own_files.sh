#!/usr/bin/env bash
# The exports of the command line never write over the program's own files, under whatever name
# the user gives them: the list and its previous versions, the vocabulary, the working file, the
# settings, the files of the program folder; also through a link, a link to a file not yet made,
# or a hard link. Each is refused with a message and status 1 and stays as it was.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
cd "$NATALIUM_TEST_SCRATCH"
natalium=$1
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

program=$(dirname "$(readlink -f "$natalium")")
data="$XDG_DATA_HOME/Natalium"
moved="$HOME/elders"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data/Temp" "$moved/Temp" "$config"
settings() { # the data folder the settings name, the interface language
  printf '[Options]\nTaal=%s\nNameOfFile=%s/Natalium.dat\n' "$2" "$1" > "$config/Natalium.conf"
}
for folder in "$data" "$moved"; do
  printf '05-03-1980 Anna\r\n17-03-1990 Bert\r\n' > "$folder/Natalium.dat"
  printf 'previous\r\n' > "$folder/Natalium!.dat"
  cp "$program/Default.ini" "$folder/Natalium.ini"
  printf 'kept\n' > "$folder/Natalium_old.ini"
  printf '{\\rtf1 working}' > "$folder/Temp/Tmp.rtf"
done
ln -s "$data/Natalium.dat" "$HOME/link.ics"
ln -s "$moved/Natalium!!.dat" "$HOME/not-yet.rtf"
ln "$data/Natalium.ini" "$HOME/hard.rtf"
ln -s "$HOME/link.ics" "$HOME/link-to-link.rtf"

fail() { echo "FAIL: $*" >&2; exit 1; }
# The program folder holds the large binaries: they are compared by inode, size and time (any
# write or replacement changes one of them) rather than hashed twice for every case.
snapshot() {
  (cd / && find "$data" "$moved" "$config" "$HOME" -maxdepth 2 \( -type f -o -type l \) \
     -print0 | sort -z | xargs -0 sha256sum 2>/dev/null; ls -l "$HOME" "$moved" "$data"
   ls -li --full-time "$program")
}

refused() { # expected message part, option, target
  local want=$1 option=$2 target=$3 before after status=0
  before=$(snapshot)
  "$natalium" "$option" "$target" >out.txt 2>err.txt || status=$?
  after=$(snapshot)
  [ "$status" = 1 ] || fail "$option $target: status $status, expected 1 ($(cat err.txt))"
  grep -qF -- "$want" err.txt || fail "$option $target: no refusal on stderr: $(cat err.txt)"
  [ "$before" = "$after" ] || {
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "$option $target: a file was changed"
  }
}

english="is one of Natalium's own files and is not overwritten"
settings "$data" English
for option in --export-ics --year-calendar --name-list; do
  for target in "$data/Natalium.dat" "$data/Natalium!.dat" "$data/Natalium!!.dat" \
                "$data/Natalium.ini" "$data/Natalium_old.ini" "$data/Temp/Tmp.rtf" \
                "$config/Natalium.conf" "$data/../Natalium/Natalium.dat" \
                "$program/Default.dat" "$program/SendMail" "$program/new.ics" \
                "$HOME/link.ics" "$HOME/link-to-link.rtf" "$HOME/hard.rtf"; do
    refused "$english" "$option" "$target"
  done
done

# The settings moved the data folder: its files are the ones Save writes, and the default
# folder's stay the program's own as well.
settings "$moved" Dutch
dutch="is een van de eigen bestanden van Natalium en wordt niet overschreven"
for option in --export-ics --name-list; do
  for target in "$moved/Natalium.dat" "$HOME/not-yet.rtf" "$moved/Temp/Tmp.rtf" \
                "$data/Natalium.dat"; do
    refused "$dutch" "$option" "$target"
  done
done
[ ! -e "$moved/Natalium!!.dat" ] || fail "the link to a file not yet made created it"

# Any other file is written as before.
"$natalium" --export-ics "$HOME/birthdays.ics" 2>err.txt || fail "export: $(cat err.txt)"
grep -q "BEGIN:VCALENDAR" "$HOME/birthdays.ics" || fail "no calendar written"
"$natalium" --name-list "$HOME/names.rtf" 2>err.txt || fail "name list: $(cat err.txt)"
grep -q "Anna" "$HOME/names.rtf" || fail "no name list written"
echo "own files refused"
