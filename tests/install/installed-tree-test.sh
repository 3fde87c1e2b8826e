#!/usr/bin/env bash
# installed-tree-test.sh BUILD_DIR VERSION PHOTO
# Installs BUILD_DIR into a temporary prefix and checks that the installed
# programs work from an unrelated working folder without a display: they find
# their image library and fonts, print the project's version, and the desktop
# entry, AppStream metadata and manual pages are valid and complete.
set -euo pipefail
build=$1
version=$2
photo=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }

for f in bin/quorvel bin/quorvel-batch lib/quorvel/extlib/libimage-tool.so \
         share/applications/io.github.quorvel.Quorvel.desktop \
         share/metainfo/io.github.quorvel.Quorvel.metainfo.xml \
         share/icons/hicolor/scalable/apps/io.github.quorvel.Quorvel.svg \
         share/icons/hicolor/16x16/apps/io.github.quorvel.Quorvel.png \
         share/icons/hicolor/512x512/apps/io.github.quorvel.Quorvel.png \
         share/man/man1/quorvel.1.gz share/man/man1/quorvel-batch.1.gz \
         share/doc/quorvel/copyright share/doc/quorvel/changelog.gz share/doc/quorvel/LICENSE share/doc/quorvel/fonts/Inter-OFL.txt \
         share/doc/quorvel/marks/LICENSE.md share/doc/quorvel/marks/DISCLAIMER.md; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
# The installed programs must not lean on the build tree's library.
[ ! -e "$prefix/bin/extlib" ] || fail "bin/extlib is installed"

# Run from a folder that has nothing of Quorvel in it, with the data folder in
# the temporary tree and no display.
work="$tmp/somewhere else"
mkdir -p "$work" "$tmp/out-installed" "$tmp/out-build"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY
export QUORVEL_HOME="$tmp/home" QT_QPA_PLATFORM=offscreen

[ "$("$prefix/bin/quorvel" --version)" = "quorvel $version" ] || fail "quorvel --version: $("$prefix/bin/quorvel" --version)"
[ "$("$prefix/bin/quorvel-batch" --version)" = "quorvel-batch $version" ] || fail "quorvel-batch --version"

info=$("$prefix/bin/quorvel-batch" --info "$photo") || fail "quorvel-batch --info exited with $?"
grep -q '"Value":"Canon EOS 40D"' <<<"$info" || fail "--info did not read the camera model: $info"

"$prefix/bin/quorvel-batch" --out "$tmp/out-installed" "$photo" >"$tmp/batch.log" 2>&1 \
  || { cat "$tmp/batch.log"; fail "installed export"; }
"$build/bin/quorvel-batch" --out "$tmp/out-build" "$photo" >/dev/null 2>&1 || fail "build tree export"
installed=$(ls "$tmp/out-installed")
[ -n "$installed" ] || fail "the installed export wrote nothing"
# Same library, same fonts, same logos: the same bytes as from the build tree.
cmp "$tmp/out-installed/$installed" "$tmp/out-build/$installed" || fail "installed export differs from the build's"

desktop-file-validate "$prefix/share/applications/io.github.quorvel.Quorvel.desktop" || fail "desktop entry"
grep -qx 'Exec=quorvel %F' "$prefix/share/applications/io.github.quorvel.Quorvel.desktop" || fail "Exec line"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.quorvel.Quorvel.metainfo.xml" || fail "metainfo"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/io.github.quorvel.Quorvel.metainfo.xml" \
  || fail "metainfo release is not $version"

# The manual pages follow the programs' own help: every long option is in them.
for program in quorvel quorvel-batch; do
  page=$(gzip -dc "$prefix/share/man/man1/$program.1.gz")
  for section in 'SYNOPSIS' 'DESCRIPTION' 'EXIT STATUS' 'EXAMPLES' 'FILES'; do
    grep -q "^\.SH \"\?$section" <<<"$page" || fail "$program(1) has no $section section"
  done
  for option in $("$prefix/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$page" || fail "$program(1) does not mention $option"
  done
  grep -q "$version" <<<"$page" || fail "$program(1) does not carry version $version"
done
echo "installed tree OK"
