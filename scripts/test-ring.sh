#!/usr/bin/env bash
# Runs one test ring: unit, windows, fuzz, pages, integration or e2e. The
# native rings test the build in build/ (scripts/build.sh makes it); the
# windows ring makes its own cross build. ARDESIA_TEST_JOBS: how many tests
# run side by side (default: the core count).
set -euo pipefail
cd "$(dirname "$0")/.."
ring="${1:-}"
jobs="${ARDESIA_TEST_JOBS:-$(nproc)}"
export QTWEBENGINE_DISABLE_SANDBOX=1
case "$ring" in
  unit)
    cd build && ctest -L unit --output-on-failure --timeout 120 -j "$jobs" ;;
  windows)
    bash scripts/test-windows.sh ;;
  fuzz)
    FUZZ_SECONDS=20 bash tests/fuzz/run.sh ;;
  # The rings below run one test at a time, whatever ARDESIA_TEST_JOBS says:
  # their tests share one session bus, one display and the test site's port.
  pages)
    cd build && QT_QPA_PLATFORM=offscreen ctest -L pages --output-on-failure --timeout 180 \
                  --no-tests=ignore ;;
  integration)
    cd build && dbus-run-session -- ctest -L integration --output-on-failure --timeout 180 \
                  --no-tests=ignore ;;
  e2e)
    cd build && xvfb-run -a -s "-screen 0 1920x1080x24" \
                  ctest -L e2e --output-on-failure --timeout 300 --no-tests=ignore ;;
  *)
    echo "usage: $0 unit|windows|fuzz|pages|integration|e2e" >&2
    exit 2 ;;
esac
