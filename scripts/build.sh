#!/usr/bin/env bash
# Configures and builds everything into build/ (once; later runs are
# incremental), ARDESIA_BUILD_JOBS compiles at a time (default: ARDESIA_TEST_JOBS,
# else the core count).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "${ARDESIA_BUILD_JOBS:-${ARDESIA_TEST_JOBS:-$(nproc)}}"
