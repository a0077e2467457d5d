#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR/fuzz for SECONDS each, on a copy of its seed corpus
# (tests/fuzz/corpus/<target>/), and fails when any of them finds a crash or a broken invariant.
# Crashing inputs are kept in BUILD_DIR/fuzz-artifacts/<target>/.
#   tests/fuzz/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
seconds=$2
corpus_root=$(cd "$(dirname "$0")" && pwd)/corpus

shopt -s nullglob
targets=("$build_dir"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build_dir/fuzz (configure with CC=clang CXX=clang++ -DNATALIUM_FUZZ=ON" \
       "and build the target 'fuzzers')" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/natalium-fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=()
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name"
  artifacts="$build_dir/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$corpus_root/$name" ]; then
    cp -r "$corpus_root/$name/." "$corpus/"
  fi
  echo "== $name: $seconds s"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$work/$name.log" 2>&1; then
    grep -E "^(stat::number_of_executed_units|Done )" "$work/$name.log" || true
  else
    failed+=("$name")
    echo "!! $name failed; log tail and crashing inputs in $artifacts/:" >&2
    tail -n 40 "$work/$name.log" >&2
    cp "$work/$name.log" "$artifacts/last-run.log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
echo "all fuzz targets ran $seconds s without a crash"
