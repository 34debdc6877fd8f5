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
convert "$work/source.pgm" -strip -alpha on -define png:color-type=6 -interlace PNG PNG32:interlaced-rgba8.png
for f in *.png; do identify "$f"; done

# Samples a reader narrows wrongly when it takes a 16-bit sample's high byte:
# grey 0 and 1 of 65535, and black at alpha 0xFF00 (255 of 65535 see-through).
# Written byte by byte, so the values are exactly these.
python3 - <<'PY'
import struct, zlib

def png(name, width, height, colour_type, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 16, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
                  + chunk(b"IEND", b""))

png("grey16-near-black.png", 2, 1, 0, [struct.pack(">HH", 0, 1)])

# Files the format forbids, which a decoder might still show: an index past a
# one-colour palette, tRNS before PLTE, a chunk type that is not letters.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def palette_png(name, chunks):
    header = struct.pack(">IIBBBBB", 2, 1, 8, 3, 0, 0, 0)
    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(chunks)
                  + chunk(b"IDAT", zlib.compress(b"\0\0\1")) + chunk(b"IEND", b""))
palette_png("palette-index-past-plte.png", [chunk(b"PLTE", b"\xff\xff\xff")])
palette_png("trns-before-plte.png", [chunk(b"tRNS", b"\0"), chunk(b"PLTE", b"\0\0\0\xff\xff\xff")])
palette_png("chunk-type-not-letters.png",
            [chunk(b"PLTE", b"\0\0\0\xff\xff\xff"), chunk(b"t3ST", b"x")])
# A palette whose transparency leaves both entries opaque, as qrencode writes.
palette_png("palette-opaque-trns.png",
            [chunk(b"PLTE", b"\0\0\0\xff\xff\xff"), chunk(b"tRNS", b"\xff\xff")])
png("rgba16-nearly-opaque-black.png", 2, 1, 6, [struct.pack(">HHHHHHHH", 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFF00)])
PY
