#!/usr/bin/env bash
# Renders the application icon (an SVG) into the PNG sizes of the hicolor
# icon theme: OUT/<N>x<N>/apps/<name>.png for each size. The build runs it;
# it can also be run by hand to look at the renders.
#   tools/icons/render-icons.sh assets/icons/io.github.quorvel.Quorvel.svg /tmp/icons
set -euo pipefail
svg=$1
out=$2
name=$(basename "$svg" .svg)
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio "$svg" \
    --output "$out/${size}x${size}/apps/$name.png.tmp"
  mv "$out/${size}x${size}/apps/$name.png.tmp" "$out/${size}x${size}/apps/$name.png"
done
