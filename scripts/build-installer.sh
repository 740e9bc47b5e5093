#!/usr/bin/env bash
# Builds the Windows installer from a stand-in program folder, to prove that
# packaging/windows/ardesia.nsi compiles: a small Windows program cross-built
# with mingw-w64 as ardesia.exe and QtWebEngineProcess.exe, placeholder Qt
# runtime files laid out as windeployqt lays them out, and the "icone-barra"
# folder drawn by the cross-built icone_barra (so it needs the windows ring's
# build). Any makensis warning fails the build. Prints the installer's path
# and size. Needs makensis and mingw-w64 (scripts/setup-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in makensis x86_64-w64-mingw32-gcc; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup-windows.sh" >&2; exit 1; }
done

icone_barra=build-win/cmake/src/icone_barra.exe
[ -f "$icone_barra" ] || { echo "$icone_barra is missing: run scripts/test-windows.sh" >&2; exit 1; }

version="$(sed -n 's/^project(ardesia VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
out=build-win/installer
stage="$out/stage"
installer="$out/ardesia-$version-x64.exe"

rm -rf "$stage"
mkdir -p "$stage/icone-barra" "$stage/platforms" "$stage/resources" \
         "$stage/translations/qtwebengine_locales"
x86_64-w64-mingw32-gcc -std=c11 -Wall -Wextra -Werror -municode -mwindows -O2 -s \
  tests/installer/stand_in_program.c -o "$stage/ardesia.exe"
cp "$stage/ardesia.exe" "$stage/QtWebEngineProcess.exe"
for file in Qt6Core.dll Qt6WebEngineCore.dll platforms/qwindows.dll \
            resources/qtwebengine_resources.pak translations/qtwebengine_locales/it.pak; do
  echo "stand-in for $file" >"$stage/$file"
done
# The jump-list icons, drawn by the Windows build of the program's own tool.
WINEPREFIX="${WINEPREFIX:-$PWD/build-win/wineprefix}" bash scripts/wine-run.sh "$icone_barra" \
  "Z:${PWD//\//\\}\\${stage//\//\\}\\icone-barra"
for icon in giochi classifiche profilo notifiche; do
  [ -s "$stage/icone-barra/$icon.ico" ] || { echo "icone_barra did not write $icon.ico" >&2; exit 1; }
done

makensis -WX -V2 -DSTAGE="$PWD/$stage" -DVERSION="$version" -DOUTFILE="$PWD/$installer" \
  packaging/windows/ardesia.nsi
echo "$installer $(stat -c %s "$installer") bytes"
