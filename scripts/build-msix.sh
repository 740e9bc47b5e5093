#!/usr/bin/env bash
# Builds the Store edition's package of the program the windows ring built
# (build-win/cmake): the program folder of the installer (ardesia.exe,
# WebView2Loader.dll, icone-barra\), the logos of icons/msix/ in Assets\ and
# the manifest filled from packaging/msix/AppxManifest.xml, packed by
# packaging/msix/pack_msix.py (MakeAppx does not run under Wine 8:
# docs/windows.md) and checked by packaging/msix/check_msix.py. Prints the
# package's path and size. Unsigned: the Store signs it.
#
# The identity is the one Partner Center reserved for the app; the defaults
# are for tests and side-loading:
#   ARDESIA_MSIX_NAME       (default Ardesia.Desktop)
#   ARDESIA_MSIX_PUBLISHER  (default "CN=Ardesia Test", the test certificate's subject)
#   ARDESIA_MSIX_PUBLISHER_NAME (default Ardesia)
set -euo pipefail
cd "$(dirname "$0")/.."
python=/usr/bin/python3
build=build-win/cmake
out=build-win/msix
stage="$out/stage"

version="$(sed -n 's/^project(ardesia VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
# The runtime the WebView2 SDK targets, from its own header.
options_header="$(ls build-win/nuget/microsoft.web.webview2/*/build/native/include/WebView2EnvironmentOptions.h 2>/dev/null | head -n 1)"
[ -n "$options_header" ] || { echo "no WebView2 SDK in build-win/nuget: run scripts/setup-windows.sh" >&2; exit 1; }
runtime="$(sed -n 's/^#define CORE_WEBVIEW_TARGET_PRODUCT_VERSION L"\([0-9.]*\)".*/\1/p' "$options_header")"
[ -n "$runtime" ] || { echo "no target runtime version in $options_header" >&2; exit 1; }

# The installer's program folder, laid out by the same script.
STAGE_ONLY=1 bash scripts/build-installer.sh
rm -rf "$stage"
mkdir -p "$out"
cp -r build-win/installer/stage "$stage"
cp -r icons/msix "$stage/Assets"
"$python" packaging/msix/fill_manifest.py packaging/msix/AppxManifest.xml "$stage/AppxManifest.xml" \
  "IDENTITY_NAME=${ARDESIA_MSIX_NAME:-Ardesia.Desktop}" \
  "PUBLISHER=${ARDESIA_MSIX_PUBLISHER:-CN=Ardesia Test}" \
  "PUBLISHER_DISPLAY_NAME=${ARDESIA_MSIX_PUBLISHER_NAME:-Ardesia}" \
  "VERSION=$version.0" "WEBVIEW2_RUNTIME=$runtime"

package="$out/ardesia-$version-x64.msix"
"$python" packaging/msix/pack_msix.py "$stage" "$package"
"$python" packaging/msix/check_msix.py "$package" ardesia.exe WebView2Loader.dll \
  icone-barra/giochi.ico icone-barra/classifiche.ico icone-barra/profilo.ico icone-barra/notifiche.ico
echo "$package $(stat -c %s "$package") bytes"
