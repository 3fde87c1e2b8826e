#!/usr/bin/env bash
# Builds the gazetteer benchmark and prints its table: index build, Chinese
# names, one lookup.
# Usage: bench/run-places.sh [extra Google Benchmark options]   (BUILD_DIR overrides the build folder)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target places_bench >/dev/null
"$build/bin/places_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
