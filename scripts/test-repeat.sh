#!/usr/bin/env bash
# Runs one ring N times in a row in a fresh clone of this checkout's commit
# (what is committed: not the working tree's changes) and prints each failing
# run with the names of the tests that failed. The clone, with a log of each
# run in repeat-logs/, stays in a new folder under ${TMPDIR:-/tmp}. Each windows
# run starts from a new Wine prefix, as CI does.
#   bash scripts/test-repeat.sh RING N    (RING as for scripts/test-ring.sh)
set -euo pipefail
usage="usage: $0 unit|windows|fuzz|pages|integration|e2e RUNS"
ring="${1:?$usage}"
runs="${2:?$usage}"
here="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$here" rev-parse HEAD)"
clone="$(mktemp -d "${TMPDIR:-/tmp}/ardesia-repeat-XXXXXX")"
git clone --quiet --no-checkout "$here" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
cd "$clone"
echo "$ring, $runs runs of $(git log -1 --format='%h %s') in $clone"
# The native rings share the one build scripts/test.sh makes; the windows ring
# builds its own, against a copy of this checkout's cross libraries and
# WebView2 SDK when they are there (else setup-windows.sh makes them).
if [ "$ring" = windows ]; then
  mkdir -p build-win
  for part in deps nuget; do
    if [ -d "$here/build-win/$part" ]; then cp -RL "$here/build-win/$part" build-win/; fi
  done
else
  bash scripts/setup-debian.sh
  bash scripts/build.sh >/dev/null
fi
mkdir -p repeat-logs
green=0
for run in $(seq 1 "$runs"); do
  log="repeat-logs/$ring-$run.log"
  start=$SECONDS
  # Every run in a new Wine prefix, as on a fresh machine.
  rm -rf build-win/wineprefix
  if bash scripts/test-ring.sh "$ring" >"$log" 2>&1; then
    green=$((green + 1))
    echo "run $run: green in $((SECONDS - start)) s"
    continue
  fi
  echo "run $run: FAILED in $((SECONDS - start)) s ($clone/$log)"
  # ctest lists the tests that failed at the end; without that list (a build,
  # the fuzzers, the installer) the end of the log says what went wrong.
  failed="$(sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true)"
  if [ -n "$failed" ]; then echo "$failed"; else tail -n 15 "$log" | sed 's/^/    /'; fi
done
echo "$ring: $green of $runs runs green"
[ "$green" -eq "$runs" ]
