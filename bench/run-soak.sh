#!/usr/bin/env bash
# Memory soak over many photos in one process:
#   1. quorvel-batch exporting COUNT generated photos (default 200), with its
#      resident memory sampled every half second: the peak of the first and of
#      the last quarter of the run, and the peak of a run over a quarter of the
#      photos, should be about the same.
#   2. the window's import path (PhotoService, worker pool, first preview)
#      importing the same photos twice in one process (bench/soak).
# Usage: bench/run-soak.sh [COUNT] [WIDTHxHEIGHT]   (default 200 3000x2000)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-faults}"
count="${1:-200}"
size="${2:-3000x2000}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target quorvel-batch soak_import image-tool >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bin/soak_import" --make "$work/in" "$count" "$size"
photos=("$work"/in/*.jpg)
quarter=$(( count / 4 ))
export QT_QPA_PLATFORM=offscreen

# Runs quorvel-batch over the given photos, sampling VmRSS; prints
# "seconds peak_first_quarter peak_last_quarter peak_overall" (MB).
sampled_batch() {
  local out="$1"; shift
  rm -rf "$out"; mkdir -p "$out"
  local samples="$work/samples"; : > "$samples"
  local t0; t0=$(date +%s.%N)
  "$build/bin/quorvel-batch" --naming filename_no --out "$out" "$@" >/dev/null 2>"$work/batch.err" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null >> "$samples" || true
    sleep 0.5
  done
  wait "$pid" || { echo "quorvel-batch failed:"; cat "$work/batch.err"; return 1; }
  local t1; t1=$(date +%s.%N)
  local n; n=$(wc -l < "$samples")
  local q=$(( n / 4 > 0 ? n / 4 : 1 ))
  printf '%.1f %d %d %d\n' "$(echo "$t1 - $t0" | bc -l)" \
    "$(head -n "$q" "$samples" | sort -n | tail -1 | awk '{print int($1/1024)}')" \
    "$(tail -n "$q" "$samples" | sort -n | tail -1 | awk '{print int($1/1024)}')" \
    "$(sort -n "$samples" | tail -1 | awk '{print int($1/1024)}')"
}

echo "quorvel-batch, $size photos (resident memory, MB):"
read -r s1 f1 l1 p1 < <(sampled_batch "$work/out-quarter" "${photos[@]:0:$quarter}")
echo "  $quarter photos: ${s1}s, peak $p1 (first quarter of the run $f1, last quarter $l1)"
read -r s2 f2 l2 p2 < <(sampled_batch "$work/out-all" "${photos[@]}")
echo "  $count photos: ${s2}s, peak $p2 (first quarter of the run $f2, last quarter $l2)"
written=$(find "$work/out-all" -type f | wc -l)
echo "  files written: $written of $count"

echo "window import path, $count photos twice in one process:"
/usr/bin/time -f "  whole process: peak %M kB, %e s" "$build/bin/soak_import" --rounds 2 "${photos[@]}" 2>&1 | sed 's/^/  /'
# Every import starts a fresh worker pool, and glibc gives new threads malloc
# arenas of their own until it has 8 per core: resident memory creeps up over
# the first imports without anything leaking. With two arenas that creep is
# gone, so a growth that stays here would be a real leak.
echo "the same, 6 imports, with MALLOC_ARENA_MAX=2:"
MALLOC_ARENA_MAX=2 "$build/bin/soak_import" --rounds 6 "${photos[@]}" 2>&1 | sed 's/^/  /'
