#!/usr/bin/env bash
# Builds the image library benchmark and prints its table of ratios.
# Usage: bench/run-imagetool.sh [runs]   (BUILD_DIR overrides the build folder)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target imagetool_bench image-tool >/dev/null
"$build/bin/imagetool_bench" "${1:-5}"
