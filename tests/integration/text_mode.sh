#!/usr/bin/env bash
# natalium --reminders on a prepared data folder, compared line for line with the expected view.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

data="$XDG_DATA_HOME/Natalium"
config="$XDG_CONFIG_HOME/Natalium"
mkdir -p "$data" "$config"
cat > "$config/Natalium.conf" <<'CONF'
[Options]
Taal=English
Messages=English
Vooraf=30
Achteraf=10
CONF

# The program runs on a fixed day, so that the view cannot change under the test at midnight.
# Three days before the turn of the year: the window reaches into the next year.
today=2026-12-29
at_today() { faketime "$today 12:00:00" "$@"; }
if [ -n "${ASAN_OPTIONS:-}" ]; then
  # libfaketime is preloaded ahead of the sanitizer's runtime, which it lets pass.
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
day() { date -d "$today $1 days" +%d-%m; }
weekday() { LC_ALL=C date -d "$today $1 days" +%A; }
birth() { # offset, age -> dd-mm-yyyy of the birth (age 0: unknown, year 3000)
  local dm; dm=$(day "$1")
  local y; y=$(date -d "$today $1 days" +%Y)
  if [ "$2" = 0 ]; then echo "$dm-3000"; else echo "$dm-$((y - $2))"; fi
}
{
  printf '%s Maria Jansen\r\n' "$(birth -3 52)"
  printf '%s Kees\r\n' "$(birth -1 0)"
  printf '%s Peter de Vries\r\n' "$(birth 0 40)"
  printf '%s Sophie\r\n' "$(birth 1 7)"
  printf '%s Tom Bakker\r\n' "$(birth 5 0)"
  printf '%s Opa Willem\r\n' "$(birth 12 81)"
  printf '%s Too Late\r\n' "$(birth -11 30)"
  printf '%s Too Early\r\n' "$(birth 31 30)"
} > "$data/Natalium.dat"
before=$(sha256sum "$data/Natalium.dat")

expected=$(cat <<EXPECTED
Three days ago ($(weekday -3)) Maria Jansen turned 52 
Yesterday ($(weekday -1)) Kees had a birthday 
Today ($(weekday 0)) Peter de Vries turns 40 
Tomorrow ($(weekday 1)) Sophie turns seven 
In five days ($(weekday 5)) Tom Bakker has a birthday 
In 12 days ($(weekday 12)) Opa Willem turns 81 
EXPECTED
)

fail() { echo "FAIL: $*" >&2; exit 1; }

actual=$(at_today "$natalium" --reminders 2>stderr.txt) || fail "exit status $? ($(cat stderr.txt))"
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "view differs"
fi
# Every line ends in its blank and a line feed; nothing else is on standard output.
raw=$(at_today "$natalium" --reminders 2>/dev/null | od -c | tail -n 2 | head -n 1)
[[ "$raw" == *"  \\n"* ]] || fail "last line does not end in blank + LF: $raw"
[ "$(sha256sum "$data/Natalium.dat")" = "$before" ] || fail "the data file was changed"
[ ! -e "$data/Natalium!.dat" ] || fail "a backup was written"

# No colours when standard output is not a terminal; ANSI colours when it is.
if printf '%s' "$actual" | grep -q $'\x1b'; then fail "escape codes in a pipe"; fi
if command -v script >/dev/null; then
  coloured=$(script -qec "faketime '$today 12:00:00' $natalium --reminders" /dev/null 2>/dev/null)
  [[ "$coloured" == *$'\x1b[31m'"Today"* ]] || fail "no red line on a terminal"
  [[ "$coloured" == *$'\x1b[34m'"Three days ago"* ]] || fail "no blue line on a terminal"
fi

# Without a display the plain command falls back to the text mode with a note.
fallback=$(at_today "$natalium" 2>stderr.txt) || fail "fallback exit status"
[ "$fallback" = "$expected" ] || fail "fallback view differs"
grep -q "no display" stderr.txt || fail "no note about the missing display"

# Automatic mode with nothing due: nothing printed, status 0.
printf '%s Far Away\r\n' "$(birth 100 20)" > "$data/Natalium.dat"
out=$(at_today "$natalium" a --reminders 2>/dev/null) || fail "automatic mode status"
[ -z "$out" ] || fail "automatic mode printed: $out"
# Without a display too, and then not even the note about the display.
out=$(at_today "$natalium" a 2>stderr.txt) || fail "automatic mode status without a display"
[ -z "$out" ] && [ ! -s stderr.txt ] || fail "automatic mode without a display said: $out $(cat stderr.txt)"
# Not automatic: the no-birthdays line.
out=$(at_today "$natalium" --reminders 2>/dev/null) || fail "status with nothing due"
[ "$out" = "No birthdays" ] || [ "$out" = "No Birthdays" ] || fail "no-birthdays line: '$out'"

# A date that cannot be read: named once on standard error, left out, every other reminder
# printed, and status 1. The file stays as it was.
printf '31-02-1980 Broken\r\n%s Fine\r\n' "$(birth 0 40)" > "$data/Natalium.dat"
before=$(sha256sum "$data/Natalium.dat")
status=0
at_today "$natalium" --reminders >out.txt 2>stderr.txt || status=$?
[ "$status" = 1 ] || fail "a broken date gave status $status"
[ "$(grep -c "31-02-1980" stderr.txt)" = 1 ] || fail "the broken date is not named once: $(cat stderr.txt)"
grep -q "Line 1 of " stderr.txt || fail "the broken line is not named: $(cat stderr.txt)"
[ "$(cat out.txt)" = "Today ($(weekday 0)) Fine turns 40 " ] || fail "the other reminders: $(cat out.txt)"
[ "$(sha256sum "$data/Natalium.dat")" = "$before" ] || fail "the data file was changed"
# A FIFO in the place of the list or of the settings never holds the start-up up, and stays.
rm -f "$data/Natalium.dat" && mkfifo "$data/Natalium.dat"
mv "$config/Natalium.conf" "$config/saved.conf" && mkfifo "$config/Natalium.conf"
status=0
timeout 20 faketime "$today 12:00:00" "$natalium" --reminders >out.txt 2>stderr.txt || status=$?
[ "$status" = 1 ] || fail "a FIFO as the list gave status $status ($(cat stderr.txt))"
[ -p "$data/Natalium.dat" ] && [ -p "$config/Natalium.conf" ] || fail "a FIFO was replaced"
grep -q "Natalium.dat is not a regular file" stderr.txt || fail "the list FIFO: $(cat stderr.txt)"
grep -q "Natalium.conf is not a regular file" stderr.txt || fail "the settings FIFO: $(cat stderr.txt)"
rm -f "$data/Natalium.dat" "$config/Natalium.conf"
echo "text mode: all checks passed"
