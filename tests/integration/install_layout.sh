#!/usr/bin/env bash
# `cmake --install --strip` into a temporary prefix gives a desktop program: a working
# bin/natalium, a valid menu entry, icons in every size, valid AppStream metadata under the one
# application id, a manual page that renders without warnings, the licence and the changelogs,
# and no trace of the build folder (nor the compiler's notes) in any installed file.
# Arguments: the natalium program of the build, the test data folder.
set -euo pipefail
build=$(cd "$(dirname "$1")/.." && pwd)
source_dir=$(cd "$2/../.." && pwd)
prefix=$NATALIUM_TEST_SCRATCH/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

for file in bin/natalium lib/natalium/natalium lib/natalium/libnatalium_windows.so \
            lib/natalium/libnatalium_services.so lib/natalium/libnatalium_calendar.so \
            lib/natalium/Natalium_e.chm lib/natalium/Natalium_n.chm lib/natalium/Maker.ini \
            lib/natalium/Message.rtf lib/natalium/Bericht.rtf \
            share/applications/natalium.desktop share/icons/hicolor/scalable/apps/natalium.svg \
            share/metainfo/natalium.metainfo.xml share/man/man1/natalium.1.gz \
            share/doc/natalium/copyright share/doc/natalium/changelog.gz \
            share/doc/natalium/changelog.Debian.gz share/lintian/overrides/natalium; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/natalium.png
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
done

desktop-file-validate "$prefix/share/applications/natalium.desktop"
grep -qx 'Exec=natalium' "$prefix/share/applications/natalium.desktop" || fail "Exec is not natalium"
grep -qx 'TryExec=natalium' "$prefix/share/applications/natalium.desktop" || fail "no TryExec"
grep -qx 'Icon=natalium' "$prefix/share/applications/natalium.desktop" || fail "Icon is not natalium"
grep -qx 'Name\[nl\]=Natalium' "$prefix/share/applications/natalium.desktop" || fail "no Dutch name"
grep -qx 'Comment\[nl\]=.*' "$prefix/share/applications/natalium.desktop" || fail "no Dutch comment"
grep -qx 'Categories=Office;Calendar;' "$prefix/share/applications/natalium.desktop" || fail "categories"
# The id is the one name the menu entry, the icon and the package share, not a reverse domain.
metainfo=$prefix/share/metainfo/natalium.metainfo.xml
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo"
grep -q '<id>natalium</id>' "$metainfo" || fail "the AppStream id is not natalium"
grep -q '<launchable type="desktop-id">natalium.desktop</launchable>' "$metainfo" || fail "launchable"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "licence"
grep -q '<release version="2.34a"' "$metainfo" || fail "release"
grep -q '<keyword>birthday</keyword>' "$metainfo" || fail "no keywords"
# An address on the reserved example domain shows nothing to anyone.
! grep -q 'natalium\.example' "$metainfo" || fail "the metainfo names a placeholder address"
copyright=$prefix/share/doc/natalium/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not machine-readable"
for files in 'Files: \*' 'Files: data/help/\*' 'Files: data/desktop/natalium.svg data/icons/\*' \
             'Files: data/Default.dat .*'; do
  grep -qx "$files" "$copyright" || fail "the copyright file has no paragraph $files"
done
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file names no GPL-3"
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL-3"
fi
zcat "$prefix/share/doc/natalium/changelog.gz" | grep -q '^2\.34a ' || fail "the changelog lacks 2.34a"
zcat "$prefix/share/doc/natalium/changelog.Debian.gz" | head -n 1 | grep -q '^natalium (2\.34a-1) ' ||
  fail "the Debian changelog does not start with 2.34a-1"
for binary in natalium libnatalium_windows.so libnatalium_services.so libnatalium_calendar.so; do
  ! readelf -S "$prefix/lib/natalium/$binary" | grep -q '\.comment' ||
    fail "the stripped $binary keeps its .comment section"
done

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/natalium.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/natalium.1.gz" 2>/dev/null)
for option in --reminders --version --help XDG_DATA_HOME XDG_CONFIG_HOME Natalium.conf \
              libnatalium_services.so SendMail "EXIT STATUS"; do
  grep -q -- "$option" <<<"$page" || fail "the manual page does not mention $option"
done

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM NATALIUM_PROGRAM_FOLDER
[ "$(LC_ALL=C.UTF-8 "$prefix/bin/natalium" --version)" = "Natalium, version 2.34a" ] || fail "--version"
# Run from the installed folder, the program finds its templates there.
"$prefix/bin/natalium" --reminders >/dev/null
[ -s "$XDG_DATA_HOME/Natalium/Natalium.dat" ] || fail "the installed program did not start a list"
# The calendar library comes with the services module, found beside the installed program.
calendar=$("$prefix/bin/natalium" --export-ics -) || fail "--export-ics failed in the installed program"
grep -q "^BEGIN:VCALENDAR" <<<"$calendar" || fail "no calendar from the installed program"

# Sanitizer builds name their sources in the instrumentation; they are never shipped.
if ! grep -q '^NATALIUM_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  leaks=$(grep -r -l -a -F -e "$build" -e "$source_dir" "$prefix" || true)
  [ -z "$leaks" ] || fail "installed files name the build or source folder: $leaks"
fi
echo "install layout ok"
