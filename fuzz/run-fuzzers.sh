#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for the given number of seconds, one after another.
#
#   fuzz/run-fuzzers.sh SECONDS [TARGET...]
#
# Build folder: $QUORVEL_FUZZ_BUILD_DIR (default build-fuzz). The corpus grows in
# <build>/fuzz/corpus/<target> across runs; crashes, leaks and timeouts land in
# <build>/fuzz/findings/<target>/. Reproduce one with
#   <build>/fuzz/<target> <build>/fuzz/findings/<target>/crash-...
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:?usage: fuzz/run-fuzzers.sh SECONDS [TARGET...]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_compress_image fuzz_auto_rotate fuzz_blurred_export fuzz_info_rows fuzz_logo_file fuzz_place_name
           fuzz_batch_args fuzz_still_formats fuzz_heif fuzz_heif_header fuzz_presets fuzz_name_overrides
           fuzz_settings fuzz_layouts)
fi

build=${QUORVEL_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVEL_FUZZ=ON -DQUORVEL_SANITIZE=ON -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" --target "${targets[@]}" || exit 1
# Absolute: the logo file target works in a folder of its own.
build=$(cd "$build" && pwd)

# Photos make the image seeds (the big damaged one would slow every mutation
# down; its kind of damage is covered by the smaller broken files).
seeds_for() {
  case "$1" in
    fuzz_compress_image|fuzz_auto_rotate|fuzz_blurred_export)
      find "$root/tests/data" -type f \( -iname '*.jpg' -o -iname '*.png' \) -size -600k ;;
    fuzz_info_rows) find "$root/fuzz/seeds/info_rows" -type f ;;
    fuzz_logo_file) find "$root/fuzz/seeds/logo_file" -type f ;;
    fuzz_place_name) find "$root/fuzz/seeds/place_name" -type f ;;
    fuzz_batch_args) find "$root/fuzz/seeds/batch_args" -type f ;;
    fuzz_still_formats) find "$root/fuzz/seeds/still_formats" -type f ;;
    fuzz_heif) find "$root/fuzz/seeds/heif" -type f \( -name "*.heic" -o -name "*.avif" \) ;;
    fuzz_heif_header)
      find "$root/fuzz/seeds/heif" "$root/fuzz/seeds/heif_header" -type f \( -name "*.heic" -o -name "*.avif" \) ;;
    fuzz_presets) find "$root/fuzz/seeds/presets" -type f ;;
    fuzz_name_overrides) find "$root/fuzz/seeds/name_overrides" -type f ;;
    fuzz_settings) find "$root/fuzz/seeds/settings" -type f ;;
    fuzz_layouts) find "$root/assets/layouts" -type f -name "*.json" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

summary=()
for target in "${targets[@]}"; do
  corpus="$build/fuzz/corpus/$target"
  findings="$build/fuzz/findings/$target"
  log="$build/fuzz/$target.log"
  mkdir -p "$corpus" "$findings"
  while IFS= read -r seed; do cp -n "$seed" "$corpus/" 2>/dev/null; done < <(seeds_for "$target")
  max_len=4096
  case "$target" in
    fuzz_compress_image|fuzz_auto_rotate|fuzz_still_formats|fuzz_heif) max_len=600000 ;;
    fuzz_heif_header) max_len=65536 ;;
    fuzz_layouts) max_len=16384 ;;
  esac
  echo "== $target for ${seconds}s"
  started=$(date +%s)
  "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
    -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
  status=$?
  elapsed=$(( $(date +%s) - started ))
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  if [ -z "$executions" ]; then
    executions=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  fi
  found=$(find "$findings" -type f | wc -l)
  line="$target: ${elapsed}s, ${executions:-?} executions, corpus $(ls "$corpus" | wc -l), exit $status, findings $found"
  echo "$line"
  if [ "$status" -ne 0 ]; then
    grep -m3 -E 'ERROR: |fuzz check failed|runtime error' "$log" | sed 's/^/    /'
  fi
  summary+=("$line")
done
echo
echo "Summary:"
printf '  %s\n' "${summary[@]}"
