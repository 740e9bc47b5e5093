#!/usr/bin/env bash
# Builds the Windows installer of the program the windows ring built
# (build-win/cmake): the program folder is ardesia.exe, WebView2Loader.dll
# from the WebView2 SDK, and the "icone-barra" folder drawn by the cross-built
# icone_barra. Any makensis warning fails the build, and so does an installer
# over 8 MB. Prints the installer's path and size. Needs makensis and Wine
# (scripts/setup-windows.sh).
#
# With STAGE_ONLY=1 it only lays out the program folder (build-win/installer/stage).
set -euo pipefail
cd "$(dirname "$0")/.."

command -v makensis >/dev/null || { echo "makensis is missing: run scripts/setup-windows.sh" >&2; exit 1; }
build=build-win/cmake
for file in ardesia.exe WebView2Loader.dll src/icone_barra.exe; do
  [ -f "$build/$file" ] || { echo "$build/$file is missing: run scripts/test-windows.sh" >&2; exit 1; }
done

version="$(sed -n 's/^project(ardesia VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
out=build-win/installer
stage="$out/stage"
installer="$out/ardesia-$version-x64.exe"
max_bytes=$((8 * 1024 * 1024))

rm -rf "$stage"
mkdir -p "$stage/icone-barra"
cp "$build/ardesia.exe" "$build/WebView2Loader.dll" "$stage/"
# The jump-list icons, drawn by the Windows build of the program's own tool.
WINEPREFIX="${WINEPREFIX:-$PWD/build-win/wineprefix}" bash scripts/wine-run.sh \
  "$build/src/icone_barra.exe" "Z:${PWD//\//\\}\\${stage//\//\\}\\icone-barra"
for icon in giochi classifiche profilo notifiche; do
  [ -s "$stage/icone-barra/$icon.ico" ] || { echo "icone_barra did not write $icon.ico" >&2; exit 1; }
done
[ "${STAGE_ONLY:-0}" = 1 ] && exit 0

makensis -WX -V2 -DSTAGE="$PWD/$stage" -DVERSION="$version" -DOUTFILE="$PWD/$installer" \
  packaging/windows/ardesia.nsi
size="$(stat -c %s "$installer")"
[ "$size" -le "$max_bytes" ] || { echo "$installer is $size bytes, over 8 MB" >&2; exit 1; }
echo "$installer $size bytes"
