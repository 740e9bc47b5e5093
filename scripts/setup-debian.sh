#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, run and test Ardesia.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config git ca-certificates \
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools \
  qt6-webchannel-dev libqt6webenginecore6-bin libqt6svg6 libgl-dev \
  nlohmann-json3-dev libsodium-dev libutf8proc-dev libx11-dev libxcb1-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  xvfb xauth dbus dbus-x11 dunst xdotool x11-utils trayer libnss3-tools openssl \
  minisign python3 python3-websocket python3-xlib python3-jeepney fonts-dejavu-core imagemagick \
  libglib2.0-bin xdg-utils clang-14 libclang-rt-14-dev \
  python3-gi gir1.2-glib-2.0 dpkg-dev \
  >/dev/null
# The Wayland leg of the integration ring: a headless compositor and Qt's
# wayland platform.
$SUDO apt-get install -y -qq --no-install-recommends \
  weston=10.0.1-1+b1 qt6-wayland=6.4.2-1 \
  >/dev/null
# The headless browser behind the stand-in WebView2 engine's DevTools mode
# (the windows ring), pinned: its DevTools protocol is what that mode speaks.
$SUDO apt-get install -y -qq --no-install-recommends \
  chromium=156.0.8078.159-1~deb12u1 chromium-common=156.0.8078.159-1~deb12u1 >/dev/null
