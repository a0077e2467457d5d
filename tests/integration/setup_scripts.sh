#!/usr/bin/env bash
# The set-up on a machine that has nothing yet: `./build.sh run` asks for what building and
# running Natalium needs and for none of the test tools, also among what apt pulls in with them;
# `./build.sh test` adds the test tools; CI installs every package before its first check; and
# the format check says so plainly when clang-format is missing instead of failing the files.
# Arguments: the natalium program of the build, the test data folder.
set -euo pipefail
source_dir=$(cd "$2/../.." && pwd)
scratch=$NATALIUM_TEST_SCRATCH
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of build.sh: with nothing beside it, it could neither configure nor build anything.
cp "$source_dir/build.sh" "$scratch/build.sh"
run=$("$scratch/build.sh" packages run) || fail "build.sh cannot list the packages of run"
test=$("$scratch/build.sh" packages test) || fail "build.sh cannot list the packages of test"
for tool in cups printer-driver-cups-pdf libreoffice-writer-nogui poppler-utils clang clang-format \
            hyperfine birthday xdotool xvfb googletest libgtest-dev imagemagick lintian devscripts; do
  ! grep -qx -- "$tool" <<<"$run" || fail "./build.sh run installs the test tool $tool"
  grep -qx -- "$tool" <<<"$test" || fail "./build.sh test does not install $tool"
done
for needed in g++ cmake qt6-base-dev libcurl4-openssl-dev fp-utils librsvg2-bin dpkg-dev file; do
  grep -qx -- "$needed" <<<"$run" || fail "./build.sh run does not install $needed"
done
while read -r package; do
  grep -qx -- "$package" <<<"$test" || fail "./build.sh test does not install $package of run"
done <<<"$run"

# What apt would install for `run` on an empty machine: resolved against an empty package
# database, so every name must exist and nothing below may come in as a dependency.
policy=$(apt-cache policy cmake 2>/dev/null || true)
if grep -q 'Candidate: [0-9]' <<<"$policy"; then
  : >"$scratch/empty-status"
  mapfile -t run_list <<<"$run"
  simulated=$(apt-get -s -o Dir::State::status="$scratch/empty-status" -o Debug::NoLocking=1 \
                install --no-install-recommends "${run_list[@]}" 2>&1) ||
    { echo "$simulated" >&2; fail "apt cannot install the packages of run on an empty machine"; }
  installed=$(awk '/^Inst /{print $2}' <<<"$simulated")
  [ -n "$installed" ] || fail "apt's simulation installed nothing: $simulated"
  for unwanted in cups-daemon libreoffice-core clang-14 xserver-xvfb googletest lintian; do
    ! grep -qx -- "$unwanted" <<<"$installed" || fail "./build.sh run pulls in $unwanted"
  done
else
  echo "apt has no package lists here: the simulation on an empty machine is left out"
fi

# CI installs the packages before the first check that needs one of them (clang-format).
ci=$source_dir/.ci/run
deps_line=$(grep -n '^\./build\.sh deps test' "$ci" | head -n 1 | cut -d: -f1 || true)
format_line=$(grep -n 'check-format\.sh' "$ci" | head -n 1 | cut -d: -f1 || true)
[ -n "$deps_line" ] && [ -n "$format_line" ] && [ "$deps_line" -lt "$format_line" ] ||
  fail ".ci/run checks the format before it installs clang-format"

status=0
message=$(CLANG_FORMAT=/nonexistent/clang-format "$source_dir/.ci/check-format.sh" 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "check-format without clang-format ended with $status: $message"
grep -q "clang-format is not installed" <<<"$message" || fail "check-format did not say why: $message"
! grep -q "not formatted" <<<"$message" || fail "check-format blamed the files: $message"
echo "set-up scripts ok"
