#!/usr/bin/env bash
# Makes the detection samples with qrencode and ImageMagick, programs other
# than ours. Each PICTURE comes with PICTURE.pbm: the true module matrix, as
# the picture shows it (turned with it), from qrencode's 1-pixel-a-module
# output. Needs qrencode and imagemagick (Debian). Run from this folder.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# matrix NAME TEXT LEVEL [TRANSFORM...]: the true matrix, turned as given.
matrix() {
  local name=$1 text=$2 level=$3
  shift 3
  qrencode -l "$level" -s 1 -m 0 -o "$work/$name-1px.png" "$text"
  convert "$work/$name-1px.png" "$@" -compress none "$name.pbm"
}

# Quiet zone of 3 modules at 5 px, a 1-bit BMP.
qrencode -l M -s 5 -m 3 -o "$work/q.png" "quiet zone sample"
convert "$work/q.png" -type bilevel BMP3:quiet-zone.bmp
matrix quiet-zone.bmp "quiet zone sample" M

# 7.3 px modules: resampled, so the edges are grey.
qrencode -l Q -s 10 -m 4 -o "$work/n.png" "https://example.org/non-integer"
convert "$work/n.png" -resize 73% -strip -colorspace Gray -depth 8 non-integer.png
matrix non-integer.png "https://example.org/non-integer" Q

# The same kind for the window, which reads BMP only: 3.65 px modules and a
# border of 2 and 3 px more on the left and top, so no grid of whole cells
# over the picture lines up with the modules; 8-bit RLE.
qrencode -l M -s 5 -m 4 -o "$work/w.png" "written exactly"
convert "$work/w.png" -resize 73% -background white -gravity northwest -splice 2x3 \
  -colorspace Gray -type Palette -compress RLE BMP3:non-integer.bmp
matrix non-integer.bmp "written exactly" M

# Turned 17 degrees (which reads as not turned) and a quarter turn.
qrencode -l H -s 6 -m 4 -o "$work/r.png" "rotated"
convert "$work/r.png" -background white -rotate 17 +repage -strip -colorspace Gray -depth 8 rotated-17.png
matrix rotated-17.png "rotated" H
convert "$work/r.png" -rotate 90 -strip -colorspace Gray -depth 8 rotated-90.png
matrix rotated-90.png "rotated" H -rotate 90

# Blurred.
qrencode -l M -s 6 -m 4 -o "$work/b.png" "blurred sample 0123456789"
convert "$work/b.png" -blur 0x1.5 -strip -colorspace Gray -depth 8 blurred.png
matrix blurred.png "blurred sample 0123456789" M

# Light on dark.
qrencode -l L -s 4 -m 4 -o "$work/i.png" "light on dark"
convert "$work/i.png" -negate -strip -colorspace Gray -depth 8 light-on-dark.png
matrix light-on-dark.png "light on dark" L

# Transparent black background: only the dark modules are opaque, so the
# code shows only once transparency is laid over white.
qrencode -l M -s 4 -m 4 --background=00000000 -o transparent.png "transparent"
matrix transparent.png "transparent" M

# Two codes side by side: the larger (version 3) and a smaller (version 1).
qrencode -l M -s 4 -m 4 -o "$work/big.png" "the larger of two codes here"
qrencode -l M -s 3 -m 4 -o "$work/small.png" "small"
convert "$work/big.png" "$work/small.png" -background white -gravity center +append +repage \
  -strip -colorspace Gray -depth 8 two-codes.png
matrix two-codes.png "the larger of two codes here" M

# The bundled sample as PNG, for the default mode.
convert ../../../samples/tessarin-qr.bmp -strip -colorspace Gray -depth 8 tessarin-qr.png

# The README's first try: the bundled sample, 25 cells of 4 px, its cells as
# ImageMagick samples them.
convert ../../../samples/tessarin-qr.bmp -sample 25x25 -compress none tessarin-qr.bmp.pbm

# Modules of one pixel, a 2-module quiet zone: N + 1 cells line up, as the
# first sample point lies left of the picture.
qrencode -l M -s 1 -m 2 -o "$work/p.png" "one pixel modules"
convert "$work/p.png" -type truecolor BMP3:one-pixel-modules.bmp
matrix one-pixel-modules.bmp "one pixel modules" M

# No code at all.
convert -size 96x96 gradient:black-white -depth 8 -strip no-code.png

ls -l
