#!/usr/bin/env bash
# Installs what the build and the tests need, builds once, then runs the test
# rings from the fastest to the slowest, stopping at the first failing ring.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
echo "== layering"
/usr/bin/python3 scripts/check-includes.py
bash scripts/build.sh
export QTWEBENGINE_DISABLE_SANDBOX=1
cd build
echo "== unit"
ctest -L unit --output-on-failure --timeout 120 -j "$(nproc)"
cd ..
echo "== windows"
bash scripts/test-windows.sh
echo "== fuzz"
FUZZ_SECONDS=20 bash tests/fuzz/run.sh
cd build
echo "== pages"
QT_QPA_PLATFORM=offscreen ctest -L pages --output-on-failure --timeout 180 --no-tests=ignore
echo "== integration"
dbus-run-session -- ctest -L integration --output-on-failure --timeout 180 --no-tests=ignore
echo "== end to end"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest -L e2e --output-on-failure --timeout 300 --no-tests=ignore
