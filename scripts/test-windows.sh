#!/usr/bin/env bash
# The windows ring: cross-builds the Windows program (ardesia.exe), its
# adapters, the stand-in WebView2 engine and the tests with mingw-w64, then
# runs them under Wine (inside Xvfb, for the tests that need a desktop), then
# builds and checks the Store package, then runs the installer test. Installs
# what it needs and builds the cross libraries once (build-win/deps).
# ARDESIA_TEST_JOBS tests run at a time
# (default: the core count), and as many compiles unless ARDESIA_BUILD_JOBS
# says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-windows.sh
build=build-win/cmake
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "${ARDESIA_BUILD_JOBS:-${ARDESIA_TEST_JOBS:-$(nproc)}}"
export WINEPREFIX="$PWD/build-win/wineprefix"
xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/wine-ctest.sh "$build" "$@"
# The Store package: the program folder, its logos and manifest, packed and checked.
bash scripts/build-msix.sh
# The installer: built by makensis, then installed, updated and uninstalled under Wine.
bash scripts/test-installer.sh
