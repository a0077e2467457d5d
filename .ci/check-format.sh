#!/usr/bin/env bash
# Every C and C++ source file of the repository is formatted as .clang-format says:
#   .ci/check-format.sh            checks the files git knows (or, outside git, all under
#                                  src, tests and bench)
#   .ci/check-format.sh FILE...    checks the given files
# Fails (listing each difference) when any file is not formatted. Fix with `clang-format -i`.
# Ends with status 2, saying so, when clang-format itself is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format is not installed, so nothing was checked" \
       "(install it with: ./build.sh deps test, or apt-get install clang-format)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.c')
else
  mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \
                         -o -name '*.hpp' -o -name '*.c' \) | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "check-format: no source files found" >&2; exit 1; }

if ! "$clang_format" --dry-run -Werror "${files[@]}"; then
  echo "check-format: the files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
