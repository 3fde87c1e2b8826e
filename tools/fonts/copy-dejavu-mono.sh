#!/bin/sh
# Copies the DejaVu Sans Mono face (the monospace face of the film strip
# layout) and its licence from Debian's fonts-dejavu-core package into
# assets/fonts/. Run once while developing; the copies are committed.
#   sudo apt-get install fonts-dejavu-core
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
src=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
licence=/usr/share/doc/fonts-dejavu-core/copyright
for f in "$src" "$licence"; do
    [ -r "$f" ] || { echo "missing $f: install fonts-dejavu-core" >&2; exit 1; }
done
cp "$src" "$here/assets/fonts/DejaVuSansMono.ttf"
cp "$licence" "$here/assets/fonts/DejaVuSansMono-LICENSE.txt"
echo "copied $(basename "$src") and its licence into assets/fonts/"
