#!/usr/bin/env bash
# Runs ctest in a cross build folder under one warmed-up Wine: a persistent
# wine server, a finished wineboot and the prefix's first windows first, or
# the first tests hang on Wine's background processes. Extra arguments go to
# ctest.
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
# One program makes the prefix's first windows (the desktop, the common
# controls) before many start together: in a new prefix, the first of the
# ring's programs that did so sometimes never finished exiting. What it
# answers is not a test result; the ring below runs the same tests.
timeout 60 /usr/lib/wine/wine64 tests/windows_tests.exe --gtest_filter='WindowSubclassTest.*' \
  >/dev/null 2>&1 || true
# ARDESIA_TEST_JOBS tests run side by side (default: the core count), each
# once: a test that fails is a fault to find. Every test takes seconds at
# most: a minute is a hang.
ctest --output-on-failure --timeout 60 -j "${ARDESIA_TEST_JOBS:-$(nproc)}" "$@"
