#!/usr/bin/env bash
# Runs ctest in a cross build folder under one warmed-up Wine: a persistent
# wine server and a finished wineboot first, or the first test hangs on Wine's
# background processes holding ctest's pipe. Extra arguments go to ctest.
set -euo pipefail
build="$1"
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
timeout 300 /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
cd "$build"
# About one Wine start in a thousand ends at once with no output at all (the
# program never ran), and now and then a finished test's process never exits:
# a failing test is run once more. A test that really fails fails twice, and
# the same tests run natively without a second chance. Every test takes
# seconds at most: a minute is a hang.
ctest --output-on-failure --timeout 60 -j "$(nproc)" --repeat until-pass:2 "$@"
