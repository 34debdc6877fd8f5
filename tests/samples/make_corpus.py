#!/usr/bin/env python3
"""Writes the BMP corpus under bmp/ with programs other than ours.

ImageMagick (convert) and Pillow write most variants; the rare header forms
and RLE4 are written byte by byte below, from Pillow-decoded pixels. Run from
this folder; needs qrencode, imagemagick and python3-pil. The output is
committed, so the tests need none of these.
"""
import struct
import subprocess
from pathlib import Path

from PIL import Image

OUT = Path("bmp")
OUT.mkdir(exist_ok=True)
TMP = Path("/tmp/tessarin-corpus")
TMP.mkdir(exist_ok=True)


def run(*args):
    subprocess.run(args, check=True)


# Sources: a QR code with 3-pixel modules, and a colour picture of odd width.
run("qrencode", "-s", "3", "-m", "2", "-o", str(TMP / "qr.png"), "TESSARIN")
run("convert", "-size", "23x13", "-seed", "7", "plasma:fractal", str(TMP / "colour.png"))
qr = str(TMP / "qr.png")
colour = str(TMP / "colour.png")

imagemagick = {
    "im-24.bmp": [colour, "-type", "TrueColor", "BMP3:"],
    "im-8.bmp": [colour, "-colors", "200", "-type", "Palette", "-compress", "None", "BMP3:"],
    "im-4.bmp": [colour, "-colors", "16", "-type", "Palette", "BMP3:"],
    "im-1.bmp": [qr, "-type", "Bilevel", "BMP3:"],
    "im-rle8.bmp": [colour, "-colors", "200", "-type", "Palette", "-compress", "RLE", "BMP3:"],
    "im-rle8-qr.bmp": [qr, "-type", "Palette", "-compress", "RLE", "BMP3:"],
    "im-core12-8.bmp": [colour, "-colors", "200", "-type", "Palette", "BMP2:"],
    "im-core12-24.bmp": [colour, "-type", "TrueColor", "BMP2:"],
    "im-v5-24.bmp": [colour, "-type", "TrueColor", "BMP:"],
    "im-v5-32.bmp": [colour, "-alpha", "set", "BMP:"],
    "im-565.bmp": [colour, "-define", "bmp:subtype=RGB565", "BMP:"],
    "im-555.bmp": [colour, "-define", "bmp:subtype=RGB555", "BMP:"],
    "im-qr-24.bmp": [qr, "-type", "TrueColor", "BMP3:"],
}
for name, args in imagemagick.items():
    *inputs, fmt = args
    run("convert", *inputs, fmt + str(OUT / name))

pil_colour = Image.open(colour).convert("RGB")
pil_qr = Image.open(qr).convert("RGB")
pil_qr.convert("1").save(OUT / "pil-1.bmp")
pil_colour.convert("L").save(OUT / "pil-l.bmp")
pil_colour.convert("P", palette=Image.ADAPTIVE, colors=77).save(OUT / "pil-p.bmp")
pil_colour.save(OUT / "pil-24.bmp")
pil_colour.convert("RGBA").save(OUT / "pil-32.bmp")


def file_header(size, offset):
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset)


def rows_24(image, top_down=False):
    w, h = image.size
    px = image.load()
    stride = (w * 3 + 3) // 4 * 4
    order = range(h) if top_down else range(h - 1, -1, -1)
    data = b""
    for y in order:
        row = b"".join(bytes((px[x, y][2], px[x, y][1], px[x, y][0])) for x in range(w))
        data += row + b"\0" * (stride - len(row))
    return data


def write(name, info, palette, data):
    offset = 14 + len(info) + len(palette)
    (OUT / name).write_bytes(file_header(offset + len(data), offset) + info + palette + data)


w, h = pil_colour.size
# Top-down rows: a negative height in a 40-byte header.
write("hand-topdown-24.bmp",
      struct.pack("<IiiHHIIiiII", 40, w, -h, 1, 24, 0, 0, 2835, 2835, 0, 0), b"",
      rows_24(pil_colour, top_down=True))
# OS/2 2.x headers: the 16-byte short form and the full 64-byte form.
write("hand-os2-16-24.bmp", struct.pack("<IiiHH", 16, w, h, 1, 24), b"", rows_24(pil_colour))
write("hand-os2-64-24.bmp",
      struct.pack("<IiiHHIIiiII", 64, w, h, 1, 24, 0, 0, 2835, 2835, 0, 0) + b"\0" * 24, b"",
      rows_24(pil_colour))

# 16-bit 5-5-5 without bit fields, and 5-6-5 bit fields in 52- and 56-byte headers.
def rows_16(image, pack):
    w, h = image.size
    px = image.load()
    stride = (w * 2 + 3) // 4 * 4
    data = b""
    for y in range(h - 1, -1, -1):
        row = b"".join(struct.pack("<H", pack(*px[x, y])) for x in range(w))
        data += row + b"\0" * (stride - len(row))
    return data


def pack555(r, g, b):
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)


def pack565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)


write("hand-555-rgb.bmp", struct.pack("<IiiHHIIiiII", 40, w, h, 1, 16, 0, 0, 0, 0, 0, 0), b"",
      rows_16(pil_colour, pack555))
write("hand-v2-52-565.bmp",
      struct.pack("<IiiHHIIiiIIIII", 52, w, h, 1, 16, 3, 0, 0, 0, 0, 0, 0xF800, 0x07E0, 0x001F),
      b"", rows_16(pil_colour, pack565))
write("hand-v3-56-565.bmp",
      struct.pack("<IiiHHIIiiIIIIII", 56, w, h, 1, 16, 3, 0, 0, 0, 0, 0, 0xF800, 0x07E0, 0x001F, 0),
      b"", rows_16(pil_colour, pack565))
write("hand-40-bitfields-565.bmp",
      struct.pack("<IiiHHIIiiII", 40, w, h, 1, 16, 3, 0, 0, 0, 0, 0),
      struct.pack("<III", 0xF800, 0x07E0, 0x001F), rows_16(pil_colour, pack565))

# A 108-byte (v4) header with 32-bit bit fields: blue in the high byte, alpha unused.
px = pil_colour.load()
data = b"".join(
    struct.pack("<I", px[x, y][2] << 24 | px[x, y][1] << 16 | px[x, y][0] << 8 | 0x5A)
    for y in range(h - 1, -1, -1) for x in range(w))
write("hand-v4-108-32.bmp",
      struct.pack("<IiiHHIIiiIIIIII", 108, w, h, 1, 32, 3, len(data), 0, 0, 0, 0,
                  0x0000FF00, 0x00FF0000, 0xFF000000, 0) + b"\0" * 52,
      b"", data)

# 8-bit with a palette of three colours (clrUsed = 3).
palette3 = [(0, 0, 0), (255, 255, 255), (200, 30, 60)]
pw, ph = 7, 5
indices = [[(x + y) % 3 for x in range(pw)] for y in range(ph)]
data = b""
for y in range(ph - 1, -1, -1):
    row = bytes(indices[y])
    data += row + b"\0" * ((pw + 3) // 4 * 4 - pw)
write("hand-8-short-palette.bmp",
      struct.pack("<IiiHHIIiiII", 40, pw, ph, 1, 8, 0, 0, 0, 0, 3, 3),
      b"".join(bytes((b, g, r, 0)) for r, g, b in palette3), data)

# RLE4: runs, an absolute stretch and the escapes, 7 x 3 pixels, every pixel written.
palette16 = [(i * 17, 255 - i * 17, (i * 40) % 256) for i in range(16)]
rle4 = bytes([
    7, 0x12,                    # row 0 (bottom): 1 2 1 2 1 2 1
    0, 0,                       # end of line
    0, 5, 0x34, 0x56, 0x70, 0,  # row 1: absolute 3 4 5 6 7, padded to a word
    2, 0xAB,                    #        A B
    0, 0,
    3, 0xFF, 4, 0xE0,           # row 2: F F F E 0 E 0
    0, 1,                       # end of bitmap
])
write("hand-rle4.bmp", struct.pack("<IiiHHIIiiII", 40, 7, 3, 1, 4, 2, len(rle4), 0, 0, 16, 16),
      b"".join(bytes((b, g, r, 0)) for r, g, b in palette16), rle4)

# The expected text picture of the QR code, from qrencode's own ASCII drawing
# (two characters a module): 國 for "##", 一 for "  ", in UTF-8 and in GBK.
ascii_rows = subprocess.run(["qrencode", "-t", "ASCII", "-m", "2", "TESSARIN"], check=True,
                            capture_output=True, text=True).stdout.splitlines()
text = "".join(
    "".join("國" if row[x:x + 2] == "##" else "一" for x in range(0, len(row), 2)) + "\n"
    for row in ascii_rows)
Path("qr-tessarin.utf8.txt").write_text(text, encoding="utf-8")
Path("qr-tessarin.cp936.txt").write_bytes(text.replace("\n", "\r\n").encode("gbk"))
