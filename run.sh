#!/usr/bin/env bash
# Installs what is missing, builds Quorvel (Release) and starts it.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
bash "$src/scripts/install-deps.sh"

build="$src/build-release"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target quorvel quorvel-batch image-tool

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Quorvel needs a graphical display, and this session has none (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi

# Quorvel finds its custom logos in its data folder ($QUORVEL_HOME, by default
# ~/.local/share/quorvel) whatever folder it starts in, so photos named on the
# command line may be relative to this one.
exec "$build/bin/quorvel" "$@"
