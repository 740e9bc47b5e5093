#!/usr/bin/env bash
# Runs one Windows program under Wine: a private prefix (WINEPREFIX, by default
# build-win/wineprefix), no Wine chatter, no Mono or Gecko installer prompts,
# and a hard time limit so a hung program never holds ctest.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/build-win/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# /usr/lib/wine/wine64 directly: the `wine` wrapper looks for a 32-bit Wine.
exec timeout --kill-after=5 "${ARDESIA_WINE_TIMEOUT:-120}" /usr/lib/wine/wine64 "$@"
