#!/usr/bin/env bash
# Installs the mingw-w64 cross compilers, Wine and NSIS, then builds the
# libraries the Windows build links statically into build-win/deps (once:
# later runs find them there). libsodium and utf8proc come from Debian's own
# source packages, GoogleTest from /usr/src/googletest (built by CMake), and
# nlohmann-json is header-only.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

HOST=x86_64-w64-mingw32
DEPS="$PWD/build-win/deps"
STAMP="$DEPS/.built-1"

packages=(mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
          wine wine64 nsis cmake ninja-build dpkg-dev autoconf automake libtool
          autotools-dev googletest nlohmann-json3-dev xvfb xauth)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The WebView2 SDK and the Windows SDK's packaging tools (MakeAppx) from
# NuGet, by the .NET SDK's own client: the versions pinned in
# third_party/*/*.csproj, into build-win/nuget.
if ! command -v dotnet >/dev/null 2>&1; then
  echo "setup-windows: the .NET SDK (dotnet) is needed to restore the WebView2 SDK" >&2
  exit 1
fi
mkdir -p build-win
export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1
for project in webview2/webview2 msix/msix-tools; do
  name="${project#*/}"
  if ! dotnet restore "third_party/$project.csproj" --packages build-win/nuget \
         -p:MSBuildProjectExtensionsPath="$PWD/build-win/$name-restore/" >build-win/restore.log 2>&1; then
    cat build-win/restore.log >&2
    echo "setup-windows: restoring third_party/$project.csproj from NuGet failed (above)" >&2
    exit 1
  fi
done

[ -f "$STAMP" ] && exit 0

# `apt-get source` needs deb-src entries: the system's own suites, as sources.
enable_deb_src() {
  if apt-get source --print-uris libsodium >/dev/null 2>&1; then return; fi
  local list=/etc/apt/sources.list.d/ardesia-deb-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee "$list.sources" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee "$list.list" >/dev/null
  fi
  $SUDO apt-get update -qq
}
enable_deb_src

rm -rf "$DEPS"
mkdir -p "$DEPS/src" "$DEPS/include" "$DEPS/lib"
cd "$DEPS/src"
apt-get source -qq libsodium utf8proc >/dev/null 2>&1

# libsodium: regenerate its build files for this autoconf, and take config
# scripts new enough to know the mingw-w64 host.
(
  cd libsodium-*/
  ./autogen.sh -s >/dev/null 2>&1
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess build-aux/
  ./configure -q --host=$HOST --prefix="$DEPS" --disable-shared --enable-minimal \
    --disable-dependency-tracking >/dev/null
  make -s -j"${ARDESIA_BUILD_JOBS:-${ARDESIA_TEST_JOBS:-$(nproc)}}" >/dev/null 2>&1
  make -s install >/dev/null
)

# utf8proc is one C file.
(
  cd utf8proc-*/
  $HOST-gcc-posix -O2 -DUTF8PROC_STATIC -c utf8proc.c -o utf8proc.o
  $HOST-ar rcs "$DEPS/lib/libutf8proc.a" utf8proc.o
  cp utf8proc.h "$DEPS/include/"
)

# Header-only, linked in so that /usr/include never joins the mingw include path.
ln -sfn /usr/include/nlohmann "$DEPS/include/nlohmann"

touch "$STAMP"
