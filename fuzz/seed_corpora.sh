#!/usr/bin/env bash
# Writes the seed corpora for the fuzz targets into DIR/<target>/ from the
# samples under tests/samples. Usage: fuzz/seed_corpora.sh DIR
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
mkdir -p "$out/bmp_reader_fuzz" "$out/cell_count_fuzz" "$out/conversion_fuzz" "$out/png_reader_fuzz" \
  "$out/jpeg_reader_fuzz" "$out/webp_reader_fuzz"
cp tests/samples/bmp/*.bmp "$out/bmp_reader_fuzz/"
cp tests/samples/png/*.png tests/samples/scan/*.png "$out/png_reader_fuzz/"
cp tests/samples/picture/*.jpg "$out/jpeg_reader_fuzz/"
cp tests/samples/picture/*.webp "$out/webp_reader_fuzz/"
for file in tests/samples/bmp/*.bmp; do
  # The conversion target's first byte picks the count: 100 + N for small N.
  for count in 125 126 129 100 7; do
    { printf "\\$(printf '%03o' "$count")"; cat "$file"; } >"$out/conversion_fuzz/$count-$(basename "$file")"
  done
done
n=0
for text in "26" " 26" "26 " "+7" "0x1A" "\$1a" "x1A" "012" "-\$10" "\$FFFFFFFF" "2147483648" \
  "-2147483648" "" "-" "abc" "0X" "\$100000000"; do
  printf '%s' "$text" >"$out/cell_count_fuzz/seed-$n"
  n=$((n + 1))
done
