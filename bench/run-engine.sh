#!/usr/bin/env bash
# Measures Quorvel's engine through quorvel-batch on twenty generated
# 6000 x 4000 photos (three of them need turning), beside libvips' own
# command-line tools doing the same work on the same files:
#   import        quorvel-batch --info   vs  two vipsthumbnail -s 300x processes
#   bottom frame  quorvel-batch export   vs  vips embed to the same canvas at Q92, one after another,
#                                        and vs  two such vips embed processes, each taking half the files
#   blurred frame quorvel-batch export   vs  the bottom frame
#   HEIC import   quorvel-batch --info   vs  two vipsthumbnail -s 300x processes,
#                 on twenty 4032 x 3024 HEICs (a phone's 12 MP) made from the seed
#   long edge     quorvel-batch --long-edge 2048 export  vs  vipsthumbnail --size 2048 + vips embed
# and the peak memory of quorvel-batch; then on six 6000 x 4000 photos coded 4:2:0 as cameras code them:
#   kept bottom frame       quorvel-batch export (the photos' JPEG data kept)  vs  two vips embed processes
#   re-encoded bottom frame quorvel-batch --lossless off, one photo needing a turn  vs  two vips embed processes
# each less its import. Usage: bench/run-engine.sh [photos] [lossless]   ("lossless": only the six-photo rows)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
count="${1:-20}"
only="${2:-}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target quorvel-batch image-tool imagetool_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out-bottom" "$work/out-blur" "$work/out-vips" "$work/thumbs" "$work/heic" "$work/heic-thumbs" "$work/out-long" "$work/out-vlong"
"$build/bin/imagetool_bench" --make-photos "$work/seed" >/dev/null
for i in $(seq 1 "$count"); do
  if [ "$i" -le 3 ]; then src="$work/seed/orientation6.jpg"; else src="$work/seed/upright.jpg"; fi
  cp "$src" "$work/in/photo$(printf %02d "$i").jpg"
done
photos=("$work"/in/*.jpg)
# One HEIC encoded once (x265 is slow), copied; libvips' heifsave writes no
# embedded thumbnail, so both sides decode the whole picture.
vips thumbnail "$work/seed/upright.jpg" "$work/phone.v" 4032 --height 3024 --crop centre
vips heifsave "$work/phone.v" "$work/phone.heic" --Q 80
for i in $(seq 1 "$count"); do
  cp "$work/phone.heic" "$work/heic/IMG_$(printf %04d "$i").HEIC"
done
heics=("$work"/heic/*.HEIC)
half=$(( ${#photos[@]} / 2 ))

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
peak() { # peak resident memory in MB of a command, its time in seconds on stdout
  local t0 t1
  t0=$(now)
  /usr/bin/time -f "%M" -o "$work/mem" "$@" >"$work/last-stdout"
  t1=$(now)
  printf '%s %s\n' "$(elapsed "$t0" "$t1")" "$(( $(cat "$work/mem") / 1024 ))"
}

sync
# Warm the page cache so that both sides read from memory.
cat "${photos[@]}" >/dev/null

# Six 4:2:0 photos: all upright for the kept frames; for the re-encoded ones
# the first needs a turn.
mkdir -p "$work/kept-in" "$work/turn-in" "$work/out-kept" "$work/out-reenc" "$work/out-vips420"
for i in 1 2 3 4 5 6; do
  cp "$work/seed/upright420.jpg" "$work/kept-in/photo$i.jpg"
  if [ "$i" -eq 1 ]; then src="$work/seed/orientation6-420.jpg"; else src="$work/seed/upright420.jpg"; fi
  cp "$src" "$work/turn-in/photo$i.jpg"
done
kept=("$work"/kept-in/*.jpg)
turned=("$work"/turn-in/*.jpg)
cat "${kept[@]}" "${turned[@]}" >/dev/null
two_embeds() { # seconds for two vips embed loops, each on half the files, to the bottom frame's canvas at Q92
  local t0 files=("$@") n=$(( $# / 2 ))
  t0=$(now)
  ( for p in "${files[@]:0:$n}"; do vips embed "$p" "$work/out-vips420/a.jpg[Q=92]" 0 0 6000 4540 --extend white; done ) &
  ( for p in "${files[@]:$n}"; do vips embed "$p" "$work/out-vips420/b.jpg[Q=92]" 0 0 6000 4540 --extend white; done ) &
  wait
  elapsed "$t0" "$(now)"
}
read -r t_kimport m_kimport < <(peak "$build/bin/quorvel-batch" --info "${kept[@]}")
read -r t_kept m_kept < <(peak "$build/bin/quorvel-batch" --out "$work/out-kept" "${kept[@]}")
tail -1 "$work/last-stdout" >"$work/kept-summary"
t_kembed=$(two_embeds "${kept[@]}")
read -r t_timport m_timport < <(peak "$build/bin/quorvel-batch" --info "${turned[@]}")
read -r t_reenc m_reenc < <(peak "$build/bin/quorvel-batch" --lossless off --out "$work/out-reenc" "${turned[@]}")
t_tembed=$(two_embeds "${turned[@]}")
x_kept=$(echo "$t_kept - $t_kimport" | bc -l)
x_reenc=$(echo "$t_reenc - $t_timport" | bc -l)
if [ "$only" = "lossless" ]; then
  ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
  printf '6 photos of 6000 x 4000, 4:2:0, %s processors; %s\n\n' "$(nproc)" "$(cat "$work/kept-summary")"
  printf '%-40s %9s %9s %8s %7s %8s\n' "work" "quorvel s" "ref s" "ratio" "target" "peak MB"
  printf '%-40s %9.2f %9.2f %8s %7s %8s\n' "kept bottom frame vs 2x vips embed" "$x_kept" "$t_kembed" "$(ratio "$x_kept" "$t_kembed")" "<=0.7" "$m_kept"
  printf '%-40s %9.2f %9.2f %8s %7s %8s\n' "re-encoded (1 turned) vs 2x vips embed" "$x_reenc" "$t_tembed" "$(ratio "$x_reenc" "$t_tembed")" "<=1.15" "$m_reenc"
  printf 'imports: %.2f s and %.2f s; load average at the end: %s\n' "$t_kimport" "$t_timport" "$(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

two_thumbnailers() { # seconds for two vipsthumbnail processes, each on half the files, writing into $1
  local into="$1" t0
  shift
  local files=("$@")
  t0=$(now)
  vipsthumbnail -s 300x -o "$into/%s.jpg" "${files[@]:0:$half}" &
  vipsthumbnail -s 300x -o "$into/%s.jpg" "${files[@]:$half}" &
  wait
  elapsed "$t0" "$(now)"
}

read -r t_import m_import < <(peak "$build/bin/quorvel-batch" --info "${photos[@]}")
t_vthumb=$(two_thumbnailers "$work/thumbs" "${photos[@]}")
cat "${heics[@]}" >/dev/null
read -r t_heic m_heic < <(peak "$build/bin/quorvel-batch" --info "${heics[@]}")
t_vheic=$(two_thumbnailers "$work/heic-thumbs" "${heics[@]}")

read -r t_bottom m_bottom < <(peak "$build/bin/quorvel-batch" --template templateBottomNormal --out "$work/out-bottom" "${photos[@]}")
read -r t_blur m_blur < <(peak "$build/bin/quorvel-batch" --template templateGaussianBlur --out "$work/out-blur" "${photos[@]}")

embed_each() { # the bottom template's canvas (the bar is 9% of the width) for each file, one after another
  local p
  for p in "$@"; do
    vips embed "$p" "$work/out-vips/$(basename "$p")[Q=92]" 0 0 6000 4540 --extend white
  done
}
t0=$(now)
embed_each "${photos[@]}"
t_embed=$(elapsed "$t0" "$(now)")

t0=$(now)
embed_each "${photos[@]:0:$half}" &
embed_each "${photos[@]:$half}" &
wait
t_embed2=$(elapsed "$t0" "$(now)")

read -r t_long m_long < <(peak "$build/bin/quorvel-batch" --template templateBottomNormal --long-edge 2048 --out "$work/out-long" "${photos[@]}")
t0=$(now)
for p in "${photos[@]}"; do
  # The bottom frame of a 2048 x 1365 picture: 2048 x 1550 (2048 * 4540 / 6000).
  vipsthumbnail --size 2048 -o "$work/out-vlong/%s.v" "$p"
  vips embed "$work/out-vlong/$(basename "${p%.jpg}").v" "$work/out-vlong/$(basename "$p")[Q=92]" 0 0 2048 1550 --extend white
done
t_vlong=$(elapsed "$t0" "$(now)")

# An export run of quorvel-batch imports first: the export's own share is the
# run less the import measured above.
x_bottom=$(echo "$t_bottom - $t_import" | bc -l)
x_blur=$(echo "$t_blur - $t_import" | bc -l)
x_long=$(echo "$t_long - $t_import" | bc -l)
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
printf '%s photos of 6000 x 4000 (3 need turning), %s processors\n\n' "${#photos[@]}" "$(nproc)"
printf '%-34s %9s %9s %8s %7s %8s\n' "work" "quorvel s" "ref s" "ratio" "target" "peak MB"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "import (--info) vs 2x vipsthumbnail" "$t_import" "$t_vthumb" "$(ratio "$t_import" "$t_vthumb")" "<=1.2" "$m_import"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "bottom export vs vips embed" "$x_bottom" "$t_embed" "$(ratio "$x_bottom" "$t_embed")" "<=1.5" "$m_bottom"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "bottom export vs 2x vips embed" "$x_bottom" "$t_embed2" "$(ratio "$x_bottom" "$t_embed2")" "<=1.15" "$m_bottom"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "blurred export vs bottom export" "$x_blur" "$x_bottom" "$(ratio "$x_blur" "$x_bottom")" "<=1.3" "$m_blur"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "HEIC import vs 2x vipsthumbnail" "$t_heic" "$t_vheic" "$(ratio "$t_heic" "$t_vheic")" "<=1.2" "$m_heic"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "long edge 2048 vs thumbnail+embed" "$x_long" "$t_vlong" "$(ratio "$x_long" "$t_vlong")" "<=1.5" "$m_long"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "6 x 4:2:0 kept vs 2x vips embed" "$x_kept" "$t_kembed" "$(ratio "$x_kept" "$t_kembed")" "<=0.7" "$m_kept"
printf '%-34s %9.2f %9.2f %8s %7s %8s\n' "6 x 4:2:0 re-encoded vs 2x embed" "$x_reenc" "$t_tembed" "$(ratio "$x_reenc" "$t_tembed")" "<=1.15" "$m_reenc"
printf '%-34s %s\n' "kept run's summary" "$(cat "$work/kept-summary")"
printf '%-34s %9.2f\n' "whole bottom run (import + export)" "$t_bottom"
printf 'load average at the end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
