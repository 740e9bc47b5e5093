# Sourced by the Wine runners. keep_wine_desktop DIR: builds and starts
# tests/windows/wine_desktop_keeper.c in the prefix of WINEPREFIX (its wine
# server already running), holding one hidden window until the wine server is
# ended, so Wine's desktop never ends and restarts between two test programs.
# Returns once the window exists.
keep_wine_desktop() {
  local dir="$1" root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  x86_64-w64-mingw32-gcc -std=c11 -Wall -Wextra -Werror -municode -O2 -s \
    "$root/tests/windows/wine_desktop_keeper.c" -o "$dir/wine_desktop_keeper.exe"
  local ready="$dir/wine_desktop_keeper.ready"
  rm -f "$ready"
  # No inherited output: a ring's runner waits for its pipes to close.
  ARDESIA_WINE_TIMEOUT=7200 bash "$root/scripts/wine-run.sh" "$dir/wine_desktop_keeper.exe" \
    7200000 "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 &
  # Making the prefix's first window waits for the desktop to start (seconds).
  for _ in $(seq 600); do
    [ -f "$ready" ] && return 0
    sleep 0.1
  done
  echo "Wine's desktop did not start within a minute" >&2
  return 1
}
