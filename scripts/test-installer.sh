#!/usr/bin/env bash
# Builds the program's installer (build-installer.sh) and runs it under Wine
# in a prefix of its own: a silent install of the real program, which without
# WebView2 Runtime says so in Italian and on the stand-in engine registers its
# scheme, takes its hot keys, shows its tray icon and hands a later launch
# over; then,
# with installers of the same folder whose ardesia.exe is a stand-in that
# notes its starts and stays as long as asked (tests/installer/), an update
# while the program runs (the installer waits for it), two whose copy fails
# (one after an update stopped between its renames), one that gives up when
# the program stays open, one while another program holds a file of it, then
# the silent uninstall. Every Wine call is bounded.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

bash scripts/build-installer.sh
version="$(sed -n 's/^project(ardesia VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
out="$PWD/build-win/installer"
real_installer="$out/ardesia-$version-x64.exe"
real_stage="$out/real-stage"
rm -rf "$real_stage" && cp -r "$out/stage" "$real_stage"
# The same folder with the stand-in program, in an installer of the same
# version, and one of a later version that waits 2 s instead of a minute for
# the program to close; built while the first steps run.
stand_in_stage="$out/stage"
# The test's own small Windows programs: helper NAME [flags] builds
# tests/installer/NAME.c into $out/NAME.exe.
helper() {
  local name="$1"
  shift
  x86_64-w64-mingw32-gcc -std=c11 -Wall -Wextra -Werror -municode -O2 -s \
    "tests/installer/$name.c" -o "$out/$name.exe" "$@"
}
helper stand_in_program -mwindows
mv "$out/stand_in_program.exe" "$stand_in_stage/ardesia.exe"
installer="$out/ardesia-stand-in-x64.exe"
impatient="$out/ardesia-impatient-x64.exe"
makensis -WX -V1 -DSTAGE="$stand_in_stage" -DVERSION="$version" -DOUTFILE="$installer" \
  packaging/windows/ardesia.nsi
makensis -WX -V1 -DSTAGE="$stand_in_stage" -DVERSION=99.0.0 -DWAIT_SECONDS=2 \
  -DOUTFILE="$impatient" packaging/windows/ardesia.nsi &
impatient_build=$!
# A member answering the program's message box.
helper answer_dialog
answer_dialog="$out/answer_dialog.exe"
# Whether another program holds the global hot keys.
helper hotkeys_taken
hotkeys_taken="$out/hotkeys_taken.exe"
# Whether the running program's icon is in the notification area.
helper tray_icon_shown -lshell32
tray_icon_shown="$out/tray_icon_shown.exe"
# Another program keeping a file open, unshared.
helper file_holder
file_holder="$out/file_holder.exe"
# The windows ring's stand-in WebView2 engine (tests/windows/webview2_stand_in/).
stand_in_engine="$PWD/build-win/cmake/tests/WebView2Loader.dll"
[ -f "$stand_in_engine" ] || { echo "$stand_in_engine is missing: run scripts/test-windows.sh" >&2; exit 1; }

export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all
# No .desktop files for the Start menu shortcut in this machine's real menu.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export ARDESIA_WINE_TIMEOUT=60
wine() { bash scripts/wine-run.sh "$@"; }
windows_path() { echo "Z:${1//\//\\}"; }
fail() { echo "installer test: $*" >&2; exit 1; }

wineserver -k 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  wine wineboot --init >/dev/null 2>&1
  # One virtual desktop: no X11 window manager to wait for under Xvfb.
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wineserver -k
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
source scripts/wine-desktop.sh
keep_wine_desktop "$out"

user="$(id -un)"
home="$WINEPREFIX/drive_c/users/$user"
[ -d "$home" ] || fail "no folder for $user in $WINEPREFIX"
program_dir="$home/AppData/Local/Programs/Ardesia"
win_program="C:\\users\\$user\\AppData\\Local\\Programs\\Ardesia"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ardesia.lnk"
data_dir="$home/AppData/Roaming/it.ardesia.desktop"
starts="$out/starts.log"
ARDESIA_STAND_IN_LOG="$(windows_path "$starts")"
export ARDESIA_STAND_IN_LOG

new_dir="$program_dir.nuova"
old_dir="$program_dir.vecchia"

starts() { if [ -f "$starts" ]; then wc -l <"$starts"; else echo 0; fi; }
wait_for_start() {
  for _ in $(seq 100); do [ "$(starts)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "the program did not start"
}
start_program() {
  local count
  count=$(($(starts) + 1))
  wine "$win_program\\ardesia.exe" || fail "the program does not start"
  wait_for_start "$count"
}
# Every file of the folder with its checksum.
folder_digest() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
no_leftovers() {
  [ ! -e "$new_dir" ] && [ ! -e "$old_dir" ] || fail "$1 left a folder beside the program"
}
held_ready="$out/held.ready"
hold() { # file: held open by another program until release (30 s at most)
  rm -f "$held_ready"
  wine "$file_holder" 30000 "$(windows_path "$held_ready")" "$(windows_path "$1")" &
  holder=$!
  for _ in $(seq 100); do [ -f "$held_ready" ] && return 0; sleep 0.1; done
  fail "the file holder did not start"
}
release() {
  rm -f "$held_ready"
  wait "$holder" || fail "the file holder failed"
}
run_installer() { # expected exit status, installer, arguments
  local expected="$1" status=0
  shift
  wine "$@" || status=$?
  [ "$status" -eq "$expected" ] || fail "$(basename "$1") ${*:2} exited with $status, not $expected"
}

# The user's registry, exported in one Wine call (each call costs a second or two).
registry="$out/registry.txt"
read_registry() {
  wine regedit /E "$(windows_path "$out/registry.reg")" 'HKEY_CURRENT_USER\Software' ||
    fail "cannot export the registry"
  iconv -f UTF-16 -t UTF-8 "$out/registry.reg" | tr -d '\r' >"$registry"
}
has_key() { grep -qixF "[HKEY_CURRENT_USER\\$1]" "$registry"; }
value_line() { # key, value name: prints the value's line, fails when absent
  awk -v key="[HKEY_CURRENT_USER\\$1]" -v name="\"$2\"=" '
    /^\[/ { inside = (tolower($0) == tolower(key)) }
    inside && index($0, name) == 1 { print; found = 1 }
    END { exit !found }' "$registry"
}
import_registry() { wine regedit /S "$(windows_path "$1")" || fail "cannot import $1"; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\it.ardesia.desktop'
run_key='Software\Microsoft\Windows\CurrentVersion\Run'
approved_key='Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
scheme_key='Software\Classes\ardesia'

# A clean start: nothing left from an earlier run.
rm -rf "$program_dir" "$new_dir" "$old_dir" "$shortcut" "$data_dir" "$starts"
printf 'REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\%s]\r\n[-HKEY_CURRENT_USER\\%s]\r\n' \
  "$uninstall_key" "$scheme_key" >"$out/clean.reg"
import_registry "$out/clean.reg"

# Silent: a passive install would start the program, which under Wine (no
# WebView2 Runtime) waits on its message box.
echo "silent install of the program"
run_installer 0 "$real_installer" /S
diff -rq --exclude=Ardesia.ico --exclude=disinstalla.exe "$real_stage" "$program_dir" >/dev/null ||
  fail "the installed folder is not the program's"
for file in Ardesia.ico disinstalla.exe; do
  [ -f "$program_dir/$file" ] || fail "$file was not installed"
done
[ -z "$(find "$program_dir" -iname 'qt*')" ] || fail "the installed program carries Qt files"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
read_registry
value_line "$uninstall_key" DisplayVersion | grep -qF "\"$version\"" ||
  fail "the uninstall entry does not name $version"
value_line "$uninstall_key" UninstallString | grep -qF 'disinstalla.exe' ||
  fail "the uninstall entry names no uninstaller"
no_leftovers "the install"

echo "the installed program without WebView2 Runtime"
dialog_text="$out/dialog.txt"
rm -f "$dialog_text"
run_installer 3 "$answer_dialog" 30000 "$(windows_path "$dialog_text")" "$win_program\\ardesia.exe"
grep -qF "Ardesia ha bisogno di Microsoft Edge WebView2 Runtime" "$dialog_text" ||
  fail "the installed program did not say that WebView2 Runtime is needed"

echo "the installed program on the stand-in WebView2 engine"
cp "$stand_in_engine" "$program_dir/WebView2Loader.dll"
wine "$win_program\\ardesia.exe" &
running=$!
registered=0
for _ in $(seq 30); do
  read_registry
  if has_key "$scheme_key\\shell\\open\\command"; then registered=1; break; fi
  sleep 1
done
[ "$registered" = 1 ] || fail "the running program did not register the ardesia scheme"
key="[HKEY_CURRENT_USER\\$scheme_key\\shell\\open\\command]" awk '
  /^\[/ { inside = (tolower($0) == tolower(ENVIRON["key"])) }
  inside && index($0, "@=") == 1 { print }' "$registry" |
  grep -qiF 'Programs\\Ardesia\\ardesia.exe' ||
  fail "the ardesia scheme does not start the installed program"
run_installer 0 "$hotkeys_taken"
run_installer 0 "$tray_icon_shown" 30000
# A later launch with a link goes to the running program and ends at once.
run_installer 0 "$win_program\\ardesia.exe" "ardesia://notifiche"
kill -0 "$running" 2>/dev/null || fail "the running program ended on a later launch"
wine taskkill /f /im ardesia.exe >/dev/null 2>&1 || fail "cannot stop the program"
wait "$running" || true

echo "passive install over it, with the stand-in"
run_installer 0 "$installer" /passive
wait_for_start 1
no_leftovers "the install"

echo "update while the program runs"
# A file of the old version that the new one no longer ships.
echo "old" >"$program_dir/vecchio.dll"
wine "$win_program\\ardesia.exe" --resta 4000 &
wait_for_start 2
run_installer 0 "$installer" /passive
wait_for_start 3
wait $!
[ ! -e "$program_dir/vecchio.dll" ] || fail "a file of the old version stayed"
no_leftovers "the update"

# An update whose copy fails ends with exit code 2 and the installed version
# as it was, whole, and working. Another program holds a file of the folder
# the new version is written into.
failed_copy_keeps_program() {
  mkdir -p "$new_dir"
  hold "$new_dir/ardesia.exe"
  run_installer 2 "$impatient" /passive
  release
  [ -d "$program_dir" ] && [ "$(folder_digest "$program_dir")" = "$installed" ] ||
    fail "$1 changed the program"
  read_registry
  value_line "$uninstall_key" DisplayVersion | grep -qF "\"$version\"" ||
    fail "$1 changed the installation"
  start_program
}
wait "$impatient_build" || fail "the impatient installer did not build"
installed="$(folder_digest "$program_dir")"

echo "update whose copy fails"
failed_copy_keeps_program "the update whose copy failed"

echo "update after one stopped between its renames, whose copy fails"
mv "$program_dir" "$old_dir"
failed_copy_keeps_program "the update after a stopped one"
[ ! -e "$old_dir" ] || fail "the installed program stayed aside"
rm -rf "$new_dir"

echo "update that gives up while the program stays open"
wine "$win_program\\ardesia.exe" --resta 30000 &
running=$!
wait_for_start 6
run_installer 2 "$impatient" /passive
wine taskkill /f /im ardesia.exe >/dev/null 2>&1 || fail "cannot stop the program"
wait "$running" || true
[ -f "$program_dir/ardesia.exe" ] || fail "the update that gave up removed the program"
read_registry
value_line "$uninstall_key" DisplayVersion | grep -qF "\"$version\"" ||
  fail "the update that gave up changed the installation"

echo "update while another program holds a file of it"
# Windows then refuses to rename the program folder and the installed version
# stays; Wine renames it, and the new version takes its place. Never a mix.
installed="$(folder_digest "$program_dir")"
hold "$program_dir/Ardesia.ico"
before="$(starts)"
status=0
wine "$impatient" /passive || status=$?
release
read_registry
case "$status" in
  0)
    diff -rq --exclude=Ardesia.ico --exclude=disinstalla.exe "$out/stage" "$program_dir" >/dev/null ||
      fail "the update left the program folder incomplete"
    [ -f "$program_dir/Ardesia.ico" ] && [ -f "$program_dir/disinstalla.exe" ] ||
      fail "the update left the program folder incomplete"
    value_line "$uninstall_key" DisplayVersion | grep -qF '"99.0.0"' ||
      fail "the update does not name its version"
    wait_for_start "$((before + 1))"
    echo "  (the new version took its place)"
    ;;
  2)
    [ "$(folder_digest "$program_dir")" = "$installed" ] || fail "the failed update changed the program"
    value_line "$uninstall_key" DisplayVersion | grep -qF "\"$version\"" ||
      fail "the failed update changed the installation"
    start_program
    echo "  (the installed version stayed)"
    ;;
  *) fail "the update exited with $status" ;;
esac

echo "silent uninstall"
# What the program writes for itself, and the member's data.
command="\\\"${win_program//\\/\\\\}\\\\ardesia.exe\\\""
{
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\%s]\r\n"Ardesia"="%s --nascosta"\r\n\r\n' "$run_key" "$command"
  printf '[HKEY_CURRENT_USER\\%s]\r\n"Ardesia"=hex:02,00,00,00,00,00,00,00,00,00,00,00\r\n\r\n' \
    "$approved_key"
  printf '[HKEY_CURRENT_USER\\%s]\r\n"URL Protocol"=""\r\n\r\n' "$scheme_key"
  printf '[HKEY_CURRENT_USER\\%s\\shell\\open\\command]\r\n@="%s \\"%%1\\""\r\n' \
    "$scheme_key" "$command"
} >"$out/program.reg"
import_registry "$out/program.reg"
mkdir -p "$data_dir"
echo '{}' >"$data_dir/preferenze.json"
read_registry
if ! value_line "$run_key" Ardesia >/dev/null || ! value_line "$approved_key" Ardesia >/dev/null ||
   ! has_key "$scheme_key"; then
  fail "the program's own registry entries could not be made"
fi
# What an update could not remove beside the program.
mkdir -p "$old_dir"
echo "left" >"$old_dir/resto.dll"
# The uninstaller goes on from a copy of itself in the temporary folder.
run_installer 0 "$program_dir/disinstalla.exe" /S
for _ in $(seq 300); do [ -e "$program_dir" ] || [ -e "$old_dir" ] || break; sleep 0.1; done
[ ! -e "$program_dir" ] || fail "the program folder is still there"
no_leftovers "the uninstall"
for _ in $(seq 10); do read_registry; has_key "$uninstall_key" || break; sleep 0.5; done
! has_key "$uninstall_key" || fail "the uninstall entry is still there"
[ ! -e "$shortcut" ] || fail "the Start menu shortcut is still there"
! value_line "$run_key" Ardesia >/dev/null || fail "the Run value is still there"
! value_line "$approved_key" Ardesia >/dev/null || fail "the StartupApproved value is still there"
! has_key "$scheme_key" || fail "the ardesia scheme is still registered"
[ -f "$data_dir/preferenze.json" ] || fail "the member's data went with the program"
rm -rf "$data_dir" "$starts"
echo "installer test passed"
