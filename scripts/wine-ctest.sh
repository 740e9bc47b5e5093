#!/usr/bin/env bash
# Runs ctest in a cross build folder under one warmed-up Wine: a persistent
# wine server and a finished wineboot first, or the first test hangs on Wine's
# background processes holding ctest's pipe, and a desktop kept up for the
# whole run (scripts/wine-desktop.sh). Extra arguments go to ctest.
set -euo pipefail
build="$1"
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
ARDESIA_WINE_TIMEOUT=300 bash "$(dirname "$0")/wine-run.sh" wineboot --init >/dev/null 2>&1
source "$(dirname "$0")/wine-desktop.sh"
keep_wine_desktop "$build"
cd "$build"
# ARDESIA_TEST_JOBS tests run side by side (default: the core count), each
# once: a test that fails is a fault to find. Every test takes seconds at
# most: two minutes is a hang.
ctest --output-on-failure --timeout 120 -j "${ARDESIA_TEST_JOBS:-$(nproc)}" "$@"
