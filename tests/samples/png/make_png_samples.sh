#!/usr/bin/env bash
# Makes the PNG reader's samples with ImageMagick: one 7 x 5 grey picture in
# every form, and reference.bmp, the same picture as a 24-bit BMP. Needs
# imagemagick (Debian). Run from this folder.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/source.pgm" <<'PGM'
P2
7 5
255
0 85 170 255 0 85 170
255 255 0 0 85 85 170
170 0 255 85 0 255 0
85 170 85 170 85 170 85
0 0 0 255 255 255 0
PGM
convert "$work/source.pgm" -type TrueColor BMP3:reference.bmp
convert "$work/source.pgm" -strip -define png:color-type=0 -depth 8 PNG:grey8.png
convert "$work/source.pgm" -strip -define png:color-type=0 -define png:bit-depth=16 -depth 16 PNG:grey16.png
convert "$work/source.pgm" -strip -define png:color-type=3 PNG8:palette.png
convert "$work/source.pgm" -strip -define png:color-type=2 -depth 8 PNG24:rgb8.png
convert "$work/source.pgm" -strip -define png:color-type=2 -depth 16 PNG48:rgb16.png
convert "$work/source.pgm" -strip -alpha on -define png:color-type=6 PNG32:rgba8.png
convert "$work/source.pgm" -strip -define png:color-type=0 -depth 8 -interlace PNG PNG:interlaced.png
for f in *.png; do identify "$f"; done
