#!/usr/bin/env bash
# Draws the application icon (a record on a slate tile, in the product's amber
# on near-black) and writes icons/128x128.png, icons/128x128@2x.png, the
# multi-size icons/icon.ico and the Store package's logos in icons/msix/ (one
# file per logo at its own size: the package has no resource index that would
# pick among scaled copies). Needs ImageMagick's `convert`.
set -euo pipefail
cd "$(dirname "$0")/.."

AMBER='#d99a5b'
SLATE='#0e0906'
EDGE='#3b2a1c'
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Drawn once at 1024 px and scaled down, so every size is antialiased alike.
convert -size 1024x1024 xc:none \
  -fill "$SLATE" -stroke "$EDGE" -strokewidth 14 \
  -draw 'roundrectangle 40,40 984,984 210,210' \
  -fill none -stroke "$AMBER" -strokewidth 40 -draw 'circle 512,512 512,168' \
  -stroke "$AMBER" -strokewidth 10 -draw 'circle 512,512 512,236' \
  -draw 'circle 512,512 512,290' -draw 'circle 512,512 512,344' \
  -stroke none -fill "$AMBER" -draw 'circle 512,512 512,398' \
  -fill "$SLATE" -draw 'circle 512,512 512,486' \
  -fill "$AMBER" -draw 'circle 760,264 760,218' \
  "$work/icon-1024.png"

resize() { convert "$work/icon-1024.png" -filter Lanczos -resize "$1x$1" "PNG32:$2"; }
resize 128 icons/128x128.png
resize 256 icons/128x128@2x.png
for size in 16 24 32 48 64 128 256; do resize "$size" "$work/icon-$size.png"; done
convert "$work"/icon-{16,24,32,48,64,128,256}.png icons/icon.ico
mkdir -p icons/msix
for logo in StoreLogo:50 Square44x44Logo:44 Square71x71Logo:71 Square150x150Logo:150 \
            Square310x310Logo:310; do
  resize "${logo#*:}" "icons/msix/${logo%%:*}.png"
done
