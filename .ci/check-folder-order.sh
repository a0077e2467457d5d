#!/usr/bin/env bash
# The folders inside src/core and inside src/gui in one direction: each may include only from
# its own folder and the folders below it in the orders here (bottom first). Prints every
# include that runs back up (file:line: text) and fails when there is one. An include that runs
# back up is also the only way two folders can include each other, so no circles pass either.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A order=(
  [core]="support messages model settings editing lists backup integration app"
  [gui]="support help dialogs editing messages lists backup integration settings app"
)

found=0
for layer in core gui; do
  rank=0
  declare -A level=()
  for folder in ${order[$layer]}; do
    level[$folder]=$rank
    rank=$((rank + 1))
  done
  # A folder missing from the order is an error of its own: it has no place yet.
  for dir in src/"$layer"/*/; do
    name=$(basename "$dir")
    if [ -z "${level[$name]+x}" ]; then
      echo "check-folder-order: src/$layer/$name has no place in the order of src/$layer" >&2
      found=1
    fi
  done
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    text=${rest#*:}
    from=$(echo "$file" | cut -d/ -f3)
    to=$(echo "$text" | sed -nE "s@.*#[[:space:]]*include[[:space:]]*\"$layer/([^/]+)/.*@\1@p")
    [ -n "$to" ] || continue
    [ -n "${level[$from]+x}" ] && [ -n "${level[$to]+x}" ] || continue
    if [ "${level[$to]}" -gt "${level[$from]}" ]; then
      echo "$hit"
      found=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' "#[[:space:]]*include[[:space:]]*\"$layer/" "src/$layer")
  unset level
done
if [ "$found" -ne 0 ]; then
  echo "check-folder-order: an include above runs back up the folders of src/core or src/gui" >&2
  exit 1
fi
echo "check-folder-order: the folders of src/core and src/gui include only downwards"
