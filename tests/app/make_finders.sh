#!/usr/bin/env bash
# make_finders.sh OUT SIDE: a SIDE x SIDE 24-bit BMP tiled with QR finder
# patterns (7 x 7 modules of 2 px, one light module between them).
set -eu
out=$1 side=$2
row_bytes=$(( (side * 3 + 3) / 4 * 4 ))
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
{
  printf 'BM'; le32 $((54 + row_bytes * side)); le32 0; le32 54
  le32 40; le32 "$side"; le32 "$side"; printf '\x01\x00\x18\x00'; le32 0; le32 $((row_bytes * side))
  le32 2835; le32 2835; le32 0; le32 0
} >"$out"
# The 8 module rows of a tile, each as one row of pixels.
declare -a rows
for m in 0 1 2 3 4 5 6 7; do
  row=""
  for ((x = 0; x < side; x++)); do
    mx=$(( (x / 2) % 8 ))
    dark=0
    if [ $mx -lt 7 ] && [ $m -lt 7 ]; then
      ring=$(( mx < m ? (mx < 6 - m ? mx : 6 - m) : (m < 6 - mx ? m : 6 - mx) ))
      [ $ring -ne 1 ] && dark=1
    fi
    if [ $dark -eq 1 ]; then row+='\x00\x00\x00'; else row+='\xff\xff\xff'; fi
  done
  pad=$(( row_bytes - side * 3 ))
  for ((p = 0; p < pad; p++)); do row+='\x00'; done
  rows[$m]=$row
done
for ((y = 0; y < side; y++)); do printf "${rows[$(( (y / 2) % 8 ))]}"; done >>"$out"
