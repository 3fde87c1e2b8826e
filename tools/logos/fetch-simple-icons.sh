#!/usr/bin/env bash
# Copies the makers' marks from the simple-icons npm package (CC0-1.0, one
# single-colour SVG per brand) into assets/camera/marks/: one SVG per maker,
# named after the maker, the package's licence and disclaimer, and SOURCES.md
# with the package version and each mark's source. The build never runs this;
# the files it writes are committed.
#
#   tools/logos/fetch-simple-icons.sh           # the version named in assets/camera/marks/VERSION
#   tools/logos/fetch-simple-icons.sh 16.37.0   # another version ("latest" for the newest)
#
# Needs npm and node. The package is unpacked in a temporary folder, never in
# the tree. A maker whose mark the package does not hold is reported and left
# out (its wordmark from tools/logo-gen stays the built-in logo).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/assets/camera/marks"
version=${1:-$(cat "$out/VERSION" 2>/dev/null || echo latest)}

# The makers of the camera logo catalog and of phones and action cameras
# whose photos are common, by their simple-icons slug.
makers=(nikon sony fujifilm leica panasonic dji apple google samsung xiaomi huawei oppo vivo oneplus
        honor kodak insta360 motorola canon olympus omsystem pentax ricoh sigma hasselblad gopro phaseone)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "simple-icons@$version" >/dev/null)
tar -xzf "$work"/simple-icons-*.tgz -C "$work"
package="$work/package"
version=$(node -p "require('$package/package.json').version")

mkdir -p "$out"
rm -f "$out"/*.svg
cp "$package/LICENSE.md" "$out/LICENSE.md"
cp "$package/DISCLAIMER.md" "$out/DISCLAIMER.md"
echo "$version" >"$out/VERSION"

found=()
missing=()
for slug in "${makers[@]}"; do
  svg="$package/icons/$slug.svg"
  if [ ! -f "$svg" ]; then
    missing+=("$slug")
    continue
  fi
  # A mark is drawing data only: paths in a 24 x 24 view box. Anything that
  # could reach outside the file (links, scripts, pictures, styles) is refused.
  if grep -qiE '<script|href|<image|<style|<foreignObject' "$svg"; then
    echo "refused $slug.svg: it holds more than paths" >&2
    exit 1
  fi
  # The title and the accessibility role mean nothing inside a frame; the
  # mark is drawn in black and recoloured by the program.
  sed -e 's| role="img"||' -e 's|<title>[^<]*</title>||' "$svg" >"$out/$slug.svg"
  found+=("$slug")
done

node - "$package" "$out/SOURCES.md" "$version" "${found[@]}" <<'JS'
const [pkg, target, version, ...slugs] = process.argv.slice(2);
const data = require(`${pkg}/data/simple-icons.json`);
const icons = Array.isArray(data) ? data : data.icons;
const { titleToSlug } = require(`${pkg}/sdk.js`);
const bySlug = new Map(icons.map((icon) => [icon.slug || titleToSlug(icon.title), icon]));
const lines = [
  '# Makers\' marks',
  '',
  `From the npm package simple-icons ${version} (https://simpleicons.org), released`,
  'under CC0-1.0 (LICENSE.md). The marks are trademarks of their owners; read',
  'DISCLAIMER.md. Fetched by tools/logos/fetch-simple-icons.sh.',
  '',
  '| file | brand | licence | source | brand guidelines |',
  '|---|---|---|---|---|',
];
for (const slug of slugs) {
  const icon = bySlug.get(slug) || {};
  // An icon with a licence of its own says so in the package's data.
  const licence = icon.license ? icon.license.type : 'CC0-1.0';
  lines.push(`| ${slug}.svg | ${icon.title || slug} | ${licence} | ${icon.source || ''} | ${icon.guidelines || ''} |`);
}
require('fs').writeFileSync(target, lines.join('\n') + '\n');
JS

echo "simple-icons $version: ${#found[@]} marks written to ${out#"$root"/}"
[ ${#missing[@]} -eq 0 ] || echo "not in this version (wordmarks stay): ${missing[*]}"
