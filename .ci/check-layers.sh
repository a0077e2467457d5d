#!/usr/bin/env bash
# The layers in one direction: src/core, src/platform and src/services include no Qt header and nothing of
# src/gui, and inside src/core and src/gui each folder includes only from the folders below it
# (check-folder-order.sh). Prints every offending line (file:line: text) and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Qt's own headers: <QString>, <QtCore/QString>, <QtWidgets>, and the lower-case <qstring.h>.
qt='#[[:space:]]*include[[:space:]]*[<"](Qt[A-Za-z0-9]*[/>"]|Q[A-Z][A-Za-z0-9]*[>"]|q[a-z0-9_]*\.h[>"])'
gui='#[[:space:]]*include[[:space:]]*[<"](\.\./)*(src/)?gui/'

found=0
for layer in src/core src/platform src/services; do
  if grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
       -e "$qt" -e "$gui" "$layer"; then
    found=1
  fi
done
if [ "$found" -ne 0 ]; then
  echo "check-layers: src/core, src/platform and src/services must not include Qt headers or gui/ files" >&2
  exit 1
fi
echo "check-layers: src/core, src/platform and src/services are free of Qt and gui/"

# Inside src/core and inside src/gui, the folders in one order too.
"$(dirname "$0")/check-folder-order.sh"
