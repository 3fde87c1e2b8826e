#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DQUORVEL_SANITIZE=ON) and runs the whole test suite under them.
#   scripts/test-sanitized.sh [ctest arguments...]
# Build folder: $QUORVEL_ASAN_BUILD_DIR (default build-asan). Prints how long
# the build and the tests took. Built file by file (no unity build), which
# also shows that every file compiles on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh

build=${QUORVEL_ASAN_BUILD_DIR:-build-asan}
started=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=ON \
  -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_UNITY_BUILD=OFF ${QUORVEL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
built=$(date +%s)

# Leaks are reported at exit of every test program. Thread-local storage is
# not scanned (its scan crashes LeakSanitizer with this glibc), and the
# allocations that libraries keep for the life of the process are listed in
# scripts/lsan.supp; full stacks (fast_unwind_on_malloc=0) let those match
# through Qt and the system libraries, at about four times the test time.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0:use_tls=0:fast_unwind_on_malloc=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 "$@") || status=$?
finished=$(date +%s)
echo "sanitized build: $(( (built - started) / 60 )) min $(( (built - started) % 60 )) s," \
  "tests: $(( (finished - built) / 60 )) min $(( (finished - built) % 60 )) s, ctest exit $status"
exit $status
