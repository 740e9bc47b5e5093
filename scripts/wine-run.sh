#!/usr/bin/env bash
# Runs one Windows program under Wine: a private prefix (WINEPREFIX, by default
# build-win/wineprefix), no Wine chatter, no Mono or Gecko installer prompts,
# a fixed address space layout, and a hard time limit
# (ARDESIA_WINE_TIMEOUT seconds, default 120) so a hung program never holds
# its caller.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/build-win/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Debian's Wine has no preloader to reserve the addresses Windows programs
# need before anything else takes them; with a randomised layout the loader's
# heap now and then lies where Wine maps the shared user data (0x7ffe0000),
# and the program ends at once ("failed to map the shared user data", about
# one start in 2000). Programs Wine starts from this one inherit the layout.
fixed_layout=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed_layout=(setarch "$(uname -m)" -R); fi
# /usr/lib/wine/wine64 directly: the `wine` wrapper looks for a 32-bit Wine.
exec timeout --kill-after=5 "${ARDESIA_WINE_TIMEOUT:-120}" "${fixed_layout[@]}" \
  /usr/lib/wine/wine64 "$@"
