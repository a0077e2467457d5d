#!/usr/bin/env bash
# natalium --check-update against a local HTTPS server: the printed lines and the exit status
# for no update, an update, a server that gives no answer and a server that cannot be trusted.
# Arguments: the natalium program, the test data folder. Runs in fresh XDG folders.
set -euo pipefail
natalium=$1
data=$2
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/root/ok" "$work/root/same" "$XDG_CONFIG_HOME/Natalium"
printf 'Birthday programs\r\nNatalium,Natalium235.deb,,1450,,Versie 2.35,Version 2.35\r\n' \
  > "$work/root/ok/versions.dat"
printf 'Birthday programs of the team\r\nNatalium,Natalium234.deb,a,1450,,Versie 2.34a,Version 2.34a\r\n' \
  > "$work/root/same/versions.dat"

# The server prints its port first.
mkfifo "$work/out"
python3 "$data/update/https_server.py" "$work/root" "$work/cert" > "$work/out" &
server_pid=$!
read -r _ port < "$work/out"
export SSL_CERT_FILE="$work/cert/cert.pem"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs --check-update with UpdateServer set to $1 and language $2; sets out and status.
check() {
  printf '[Options]\nTaal=%s\nUpdateServer=%s\n' "$2" "$1" > "$XDG_CONFIG_HOME/Natalium/Natalium.conf"
  set +e
  out=$("$natalium" --check-update 2>&1)
  status=$?
  set -e
}

check "https://127.0.0.1:$port/ok/" English
[ "$status" = 1 ] || fail "update advised: status $status"
expected='Update is advised

Your current version is version 2.34a
The latest version is 2.35
The Download Name is Natalium235.deb'
[ "$out" = "$expected" ] || fail "update advised: got
$out"

check "https://127.0.0.1:$port/same/" Dutch
[ "$status" = 0 ] || fail "no update: status $status"
expected='Een Update is niet nodig,
u heeft de nieuwste versie.
Uw huidige versie is versie 2.34a.'
[ "$out" = "$expected" ] || fail "no update: got
$out"

check "https://127.0.0.1:$port/close/" English
[ "$status" = 2 ] || fail "no answer: status $status"
[ "$out" = "No reaction from Server" ] || fail "no answer: got $out"

# A certificate nobody trusts: the trusted file holds another one.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$work/other.key" -out "$work/other.pem" 2>/dev/null
SSL_CERT_FILE="$work/other.pem" check "https://127.0.0.1:$port/ok/" English
[ "$status" = 2 ] || fail "untrusted: status $status"
[ "$out" = "The server's certificate is not trusted." ] || fail "untrusted: got $out"

# The setting is only read: nothing of the check is written into the settings file.
grep -qi '^UpdateServer=https://127.0.0.1' "$XDG_CONFIG_HOME/Natalium/Natalium.conf" \
  || fail "the settings file changed"
[ "$(grep -ci updateserver "$XDG_CONFIG_HOME/Natalium/Natalium.conf")" = 1 ] || fail "UpdateServer written twice"

# The same trusted certificate (made out to 127.0.0.1) reached under another name.
check "https://localhost:$port/ok/" Dutch
[ "$status" = 2 ] || fail "other name: status $status"
[ "$out" = "Het certificaat van de server hoort bij een andere naam." ] || fail "other name: got $out"

check "http://127.0.0.1:$port/ok/" English
[ "$status" = 2 ] || fail "http: status $status"
[ "$out" = "The address of the update server does not begin with https://." ] || fail "http: got $out"

"$natalium" --help | grep -q -- --check-update || fail "--help does not mention --check-update"
echo "check_update: all passed"
