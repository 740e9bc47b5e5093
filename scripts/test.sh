#!/usr/bin/env bash
# Installs what the build and the tests need, builds once, then runs the test
# rings from the fastest to the slowest, stopping at the first failing ring.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
echo "== layering"
/usr/bin/python3 scripts/check-includes.py
bash scripts/build.sh
for ring in unit windows fuzz pages integration e2e; do
  echo "== $ring"
  bash scripts/test-ring.sh "$ring"
done
