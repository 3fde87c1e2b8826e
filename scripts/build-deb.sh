#!/usr/bin/env bash
# Builds the Debian package: a Release tree in build-deb/, packed by CPack into
# build-deb/quorvel_<version>_amd64.deb. Install it with
#   sudo apt-get install ./build-deb/quorvel_<version>_amd64.deb
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
bash "$src/scripts/install-deps.sh"

build="$src/build-deb"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package="$build/quorvel_${version}_$(dpkg --print-architecture).deb"
test -f "$package"
echo "Package: $package"
