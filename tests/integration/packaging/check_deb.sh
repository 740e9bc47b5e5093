#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack, unpacks it into a
# throw-away root and checks what it would install.
# Usage: check_deb.sh <build folder>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$work"/out/*.deb)"
[ -f "$deb" ] || fail "no .deb made"

dpkg -x "$deb" "$work/root"
expected="./usr/bin/ardesia
./usr/lib/ardesia/libardesia.so
./usr/share/applications/it.ardesia.desktop.desktop
./usr/share/icons/hicolor/128x128/apps/it.ardesia.desktop.png
./usr/share/icons/hicolor/256x256/apps/it.ardesia.desktop.png"
actual="$(cd "$work/root" && find . -type f | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "file list:
$actual"
[ -x "$work/root/usr/bin/ardesia" ] || fail "the program is not executable"
# The installed launcher finds the program where the package put it.
"$work/root/usr/bin/ardesia" --diagnostica >"$work/report.txt" 2>&1 ||
  { cat "$work/report.txt" >&2; fail "the installed program does not run"; }

entry="$work/root/usr/share/applications/it.ardesia.desktop.desktop"
for line in "Exec=ardesia %u" "Icon=it.ardesia.desktop" "MimeType=x-scheme-handler/ardesia;" \
            "Actions=quiz;classifiche;profilo;notifications;" \
            'Exec="ardesia" "ardesia://notifications/"'; do
  grep -qxF "$line" "$entry" || fail "desktop entry lacks: $line"
done

[ "$(dpkg-deb -f "$deb" Package)" = "ardesia" ] || fail "package name"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6webenginecore6 libqt6webenginecore6-bin libqt6dbus6 libx11-6; do
  grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "ok: $(basename "$deb")"
