#!/usr/bin/env bash
# Times the preview of 6000 x 4000 photos in the real PhotoService (offscreen):
# selection to the sharp picture handed to the view, and a frame text edit to
# the laid-out frame, over ten selections of ten copies of the image library
# benchmark's photo; beside `vipsthumbnail --size 1600x1600` on the same file.
# The view is 900 x 700 device pixels (the preview of the window's first
# size). The last line reads "preview/vipsthumbnail1600 R", R the ratio of the
# medians. Usage: bench/run-preview.sh [selections]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
count="${1:-10}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target preview_bench image-tool imagetool_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bin/imagetool_bench" --make-photos "$work/seed" >/dev/null
mkdir -p "$work/in" "$work/thumbs"
for i in $(seq 1 "$count"); do
  cp "$work/seed/upright.jpg" "$work/in/photo$(printf %02d "$i").jpg"
done
photos=("$work"/in/*.jpg)
# Both sides read from memory.
cat "${photos[@]}" >/dev/null

"$build/bin/preview_bench" 900 700 "${photos[@]}" | tee "$work/preview.txt"
ours=$(awk '/^preview ms/ {print $3}' "$work/preview.txt")

times=()
for p in "${photos[@]}"; do
  t0=$(date +%s.%N)
  vipsthumbnail --size 1600x1600 -o "$work/thumbs/%s.jpg" "$p"
  t1=$(date +%s.%N)
  times+=("$(echo "($t1 - $t0) * 1000" | bc -l)")
done
ref=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int(NR/2)+1]}')
printf 'vipsthumbnail --size 1600x1600: median %.1f ms of %s runs (load average %s)\n' \
  "$ref" "${#times[@]}" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'preview/vipsthumbnail1600 %.2f\n' "$(echo "$ours / $ref" | bc -l)"
