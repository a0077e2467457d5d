#!/usr/bin/env bash
# Sets Natalium up on Debian 12 and runs it or its tests:
#   ./build.sh run [args...]   install what building and running Natalium needs, configure,
#                              build the program, start it
#   ./build.sh test [args...]  install that and the test tools too, configure, build everything,
#                              run every test (the arguments go to ctest)
#   ./build.sh deps run|test   only install the packages of `run` or of `test`
#   ./build.sh packages run|test   print those packages, one a line, and install nothing
# Environment: BUILD_DIR (default build), NATALIUM_WERROR=ON, NATALIUM_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")"

action=${1:-run}
[ $# -gt 0 ] && shift

# What building and running the program needs, and nothing more.
run_packages=(
  g++ cmake ninja-build pkg-config              # compiler, build
  dpkg-dev file                                  # Debian's hardening flags; the package (CPack)
  qt6-base-dev libqt6svg6 qt6-translations-l10n  # the windows, SVG images, Qt's Dutch texts
  qt6-wayland                                    # Qt on a Wayland desktop (X11 is in libqt6gui6)
  libcurl4-openssl-dev libssl-dev libical-dev libcanberra-dev libchm-dev libblkid-dev
  libebook1.2-dev                                # the desktop's address books
  libxml2-dev libxml2                            # the answers of CardDAV and CalDAV servers
  libsecret-1-dev libsecret-1-0                  # server passwords in the Secret Service
  fp-utils librsvg2-bin                          # help files (chmcmd), icons (rsvg-convert)
  fonts-dejavu-core                              # the font the windows fall back to
  xdg-utils cups-client iputils-ping             # links and mail, printers, the update check
)
# What the tests, the CI checks, the package check and the benchmarks add to that.
test_packages=(
  googletest libgtest-dev                        # core tests
  xvfb xauth xdotool libx11-dev libxdamage-dev   # windows on a real X server; bench/window_shown
  weston                                         # a headless Wayland compositor for the windows
  qt6-gtk-platformtheme                          # GNOME's light and dark style, to try the windows
  imagemagick desktop-file-utils appstream man-db libglib2.0-bin libchm-bin
  e2fsprogs faketime tzdata strace openssl python3 python3-icalendar python3-dateutil dbus python3-dbus python3-gi
  cups printer-driver-cups-pdf poppler-utils libreoffice-writer-nogui  # real printing
  evolution-data-server                          # the desktop's address-book services
  python3-radicale xandikos curl                 # CardDAV/CalDAV servers and another client
  python3-caldav python3-recurring-ical-events   # an independent reader of a published calendar
  gnome-keyring                                  # a real Secret Service for the password tests
  clang libclang-rt-14-dev clang-format          # fuzzers, the format check
  lintian devscripts                             # the package check: lintian, hardening-check
  hyperfine birthday                             # bench/run.sh
)

install_packages() {
  local wanted=("$@") missing=() p status
  for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Wait for another apt or an unattended upgrade to finish rather than fail at once.
  local lock=(-o DPkg::Lock::Timeout=600)
  "${sudo_cmd[@]}" apt-get "${lock[@]}" update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

packages_for() {
  local handle=$1
  case "$2" in
    run) "$handle" "${run_packages[@]}" ;;
    test) "$handle" "${run_packages[@]}" "${test_packages[@]}" ;;
    *)
      echo "usage: $0 deps|packages run|test" >&2
      exit 2
      ;;
  esac
}
print_packages() { printf '%s\n' "$@"; }

build_dir=${BUILD_DIR:-build}
configure() {
  cmake -S . -B "$build_dir" -G Ninja \
    -DNATALIUM_WERROR="${NATALIUM_WERROR:-OFF}" \
    -DNATALIUM_SANITIZE="${NATALIUM_SANITIZE:-OFF}" "$@" >/dev/null
}

case "$action" in
  deps)
    packages_for install_packages "${1:-}"
    ;;
  packages)
    packages_for print_packages "${1:-}"
    ;;
  run)
    packages_for install_packages run
    # A new build folder leaves the tests out (they need the test tools); one that
    # `./build.sh test` made keeps them, and only the program is built here.
    if [ -f "$build_dir/CMakeCache.txt" ]; then configure; else configure -DNATALIUM_TESTS=OFF; fi
    cmake --build "$build_dir" --target natalium -j "$(nproc)"
    exec "$build_dir/program/natalium" "$@"
    ;;
  test)
    packages_for install_packages test
    configure -DNATALIUM_TESTS=ON
    cmake --build "$build_dir" -j "$(nproc)"
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
    ;;
  *)
    echo "usage: $0 run [args...] | test [ctest args...] | deps run|test | packages run|test" >&2
    exit 2
    ;;
esac
