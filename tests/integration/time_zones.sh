#!/usr/bin/env bash
# natalium --reminders at the same local wall-clock time in time zones far apart (UTC-10 to
# UTC+14, with a half-hour daylight-saving step among them), on the days their clocks change
# and at 23:59 on 31 December: the output must be the same, byte for byte, in every zone.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
if [ -n "${ASAN_OPTIONS:-}" ]; then
  # libfaketime is preloaded ahead of the sanitizer's runtime, which it lets pass.
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
work=${NATALIUM_TEST_SCRATCH:-$(mktemp -d)}

zones=(UTC Pacific/Kiritimati America/Adak Europe/Amsterdam Australia/Lord_Howe)
for zone in "${zones[@]}"; do
  [ -f "/usr/share/zoneinfo/$zone" ] || fail "no time zone data for $zone (package tzdata)"
done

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

# The local days on which the clocks change, as the zone data tell them: those of 2026, and
# Kiritimati's last one, when it skipped 31 December 1994 to go from UTC-10 to UTC+14.
change_days() { # zone, first year, last year
  zdump -v -c "$2,$(($3 + 1))" "$1" | awk '$NF ~ /^gmtoff=/ && $0 !~ /NULL/ {
    printf "%s %s %s\n", $(NF-3), $(NF-6), $(NF-5) }' |
    while read -r year month day; do date -d "$day $month $year" +%F; done
}
days=()
for zone in America/Adak Europe/Amsterdam Australia/Lord_Howe; do
  mapfile -t found < <(change_days "$zone" 2026 2026 | sort -u)
  [ "${#found[@]}" -ge 2 ] || fail "no clock changes found for $zone in 2026: ${found[*]}"
  days+=("${found[@]}")
done
mapfile -t found < <(change_days Pacific/Kiritimati 1994 1994 | sort -u)
[ "${#found[@]}" -ge 2 ] || fail "no clock change found for Pacific/Kiritimati in 1994"
days+=("${found[@]}" 2026-12-31)
mapfile -t days < <(printf '%s\n' "${days[@]}" | sort -u)

# Around each day: birthdays three days back, yesterday, today, tomorrow and at the turn of
# the year, one of them of unknown age.
write_list() { # day
  local d=$1
  birth() { # offset, age (0: unknown) -> dd-mm-yyyy
    local dm y
    dm=$(date -d "$d $1 days" +%d-%m)
    y=$(date -d "$d $1 days" +%Y)
    if [ "$2" = 0 ]; then echo "$dm-3000"; else echo "$dm-$((y - $2))"; fi
  }
  {
    printf '%s Maria\r\n' "$(birth -3 52)"
    printf '%s Kees\r\n' "$(birth -1 0)"
    printf '%s Peter\r\n' "$(birth 0 40)"
    printf '%s Sophie\r\n' "$(birth 1 7)"
    printf '01-01-1990 Nieuwjaar\r\n31-12-1985 Oudjaar\r\n'
  } > "$data/Natalium.dat"
}

# Wall-clock times: just after midnight, inside the hour that repeats or is skipped somewhere,
# after every change, and a minute before midnight. A time a zone skips is not on its clocks
# that day, so that zone sits it out.
times=(00:00:30 01:30:00 03:30:00 23:59:00)
compared=0
for d in "${days[@]}"; do
  write_list "$d"
  for t in "${times[@]}"; do
    reference=
    for zone in "${zones[@]}"; do
      TZ=$zone date -d "$d $t" >/dev/null 2>&1 || continue
      status=0
      TZ=$zone faketime "$d $t" "$natalium" --reminders >"$work/out.txt" 2>"$work/stderr.txt" || status=$?
      [ "$status" = 0 ] || fail "$zone, $d $t: exit status $status ($(cat "$work/stderr.txt"))"
      if [ -z "$reference" ]; then
        reference=$zone
        cp "$work/out.txt" "$work/reference.txt"
        # The reference itself is right: the day is the local day.
        grep -qx "Today ($(LC_ALL=C date -d "$d" +%A)) Peter turns 40 " "$work/reference.txt" ||
          fail "$zone, $d $t: not $d: $(cat "$work/reference.txt")"
        continue
      fi
      if ! cmp -s "$work/reference.txt" "$work/out.txt"; then
        diff "$work/reference.txt" "$work/out.txt" >&2 || true
        fail "$d $t: $zone differs from $reference"
      fi
      compared=$((compared + 1))
    done
  done
done
# Four zones against the reference at each time, but for the few times a zone skips.
[ "$compared" -ge $((${#days[@]} * ${#times[@]} * 4 - 8)) ] || fail "only $compared comparisons"
echo "time zones: ${#days[@]} days, $compared comparisons, all the same"
