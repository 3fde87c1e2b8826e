#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and
# benchmarking Quorvel needs. Does nothing when all are present.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  # the makers' marks are SVGs, drawn by Qt SVG
  qt6-svg-dev
  libvips-dev libexiv2-dev
  # lossless frames (a JPEG's coded blocks through libjpeg-turbo's libjpeg API)
  # and the frame's colours converted into the photo's ICC profile
  libjpeg62-turbo-dev liblcms2-dev
  # HEIC/HEIF photos: libvips reads them through libheif, which decodes HEVC
  # with libde265 (and encodes with x265, for the test photos)
  libheif1 libde265-0 libheif-dev
  # RAW camera files whose previews are small: decoded by LibRaw
  libraw-dev
  # offline place names: the geonames cities and their translations, ICU for
  # the Chinese script conversion
  libgeonames-dev libgeonames0 libgeonames-common libicu-dev
  # icons, manual pages, the Debian package
  librsvg2-bin help2man gzip dpkg-dev file
  # run
  qt6-qpa-plugins libxkbcommon-x11-0 fonts-noto-cjk qt6-translations-l10n
  # the format and spelling checks of .ci/run
  clang-format codespell
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev libvips-tools
  # the tests' DNG files are written with libtiff
  libtiff-dev
  # the exiv2 program: the reference for the lens names read from maker notes
  exiv2
  xvfb xauth xdotool imagemagick bc time
  desktop-file-utils appstream
  # regenerating the built-in logo wordmarks (tools/logo-gen)
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
