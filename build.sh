#!/usr/bin/env bash
# Sets Natalium up on Debian 12 and runs it or its tests:
#   ./build.sh run [args...]   install what is missing, configure, build, start Natalium
#   ./build.sh test            install what is missing, configure, build, run every test
# Environment: BUILD_DIR (default build), NATALIUM_WERROR=ON, NATALIUM_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")"

action=${1:-run}
[ $# -gt 0 ] && shift

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev libqt6svg6 qt6-translations-l10n libcurl4-openssl-dev libchm-dev fp-utils
  googletest libgtest-dev fonts-dejavu-core
  xvfb xauth libx11-dev libxdamage-dev imagemagick xdotool xdg-utils libglib2.0-bin
  openssl python3 hyperfine birthday clang libclang-rt-14-dev clang-format
  cups cups-client printer-driver-cups-pdf poppler-utils libreoffice-writer-nogui
  libical-dev libcanberra-dev python3-icalendar python3-dateutil dbus python3-dbus python3-gi
  desktop-file-utils appstream man-db libchm-bin librsvg2-bin dpkg-dev
  iputils-ping libssl-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja \
  -DNATALIUM_WERROR="${NATALIUM_WERROR:-OFF}" \
  -DNATALIUM_SANITIZE="${NATALIUM_SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

case "$action" in
  run)
    exec "$build_dir/program/natalium" "$@"
    ;;
  test)
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
    ;;
  *)
    echo "usage: $0 run [args...] | test [ctest args...]" >&2
    exit 2
    ;;
esac
