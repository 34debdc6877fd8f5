#!/usr/bin/python3
"""Writes the JPEG and WebP corpus with programs other than ours.

Pillow and ImageMagick write the files; each file's reference pixels
(NAME.ref.bmp, 24-bit) are Pillow's decode, turned as its EXIF orientation
says and laid over white as our readers do, and the script stops unless
ImageMagick decodes exactly the same pixels. Run from this folder with Debian's
python3, python3-pil, imagemagick, qrencode and webp (cwebp). The output is
committed, so the tests need none of these.
"""
import io
import subprocess
from pathlib import Path

from PIL import Image, ImageOps

TMP = Path("/tmp/tessarin-picture-corpus")
TMP.mkdir(exist_ok=True)


def run(*args):
    subprocess.run(args, check=True)


run("qrencode", "-s", "3", "-m", "2", "-o", str(TMP / "qr.png"), "TESSARIN")
run("convert", "-size", "23x13", "-seed", "7", "plasma:fractal", str(TMP / "colour.png"))
qr = Image.open(TMP / "qr.png").convert("RGB")
# As a camera shows it: no pixel exactly black.
qr_grey = qr.point(lambda v: 32 if v < 128 else 230)
colour = Image.open(TMP / "colour.png").convert("RGB")


def over_white(image):
    """Our readers' rule: (c * a + 255 * (255 - a) + 127) / 255, per channel."""
    rgba = image.convert("RGBA")
    out = Image.new("RGB", rgba.size)
    out.putdata([tuple((c * a + 255 * (255 - a) + 127) // 255 for c in p[:3])
                 for p in [(*p[:3], p[3]) for p in rgba.getdata()] for a in [p[3]]])
    return out


def pillow_reference(path):
    image = ImageOps.exif_transpose(Image.open(path))
    if image.mode in ("RGBA", "LA", "PA") or "transparency" in image.info:
        return over_white(image)
    return image.convert("RGB")


def imagemagick_reference(path):
    out = TMP / (path.name + ".im.ppm")
    run("convert", str(path), "-auto-orient", "-background", "white", "-alpha", "remove",
        "-depth", "8", str(out))
    return Image.open(out).convert("RGB")


def max_difference(a, b):
    assert a.size == b.size, (a.size, b.size)
    return max(abs(x - y) for p, q in zip(a.getdata(), b.getdata()) for x, y in zip(p, q))


jpeg = {
    "baseline-420.jpg": lambda p: colour.save(p, quality=90, subsampling=2),
    "baseline-444.jpg": lambda p: colour.save(p, quality=95, subsampling=0),
    "progressive.jpg": lambda p: colour.save(p, quality=90, progressive=True),
    "grey.jpg": lambda p: colour.convert("L").save(p, quality=90),
    "qr-q50.jpg": lambda p: qr.save(p, quality=50),
    "qr-grey.jpg": lambda p: qr_grey.save(p, quality=85),
    "cmyk.jpg": lambda p: run("convert", str(TMP / "colour.png"), "-colorspace", "CMYK",
                              "-quality", "92", str(p)),
}
for orientation in range(1, 9):
    def save(p, orientation=orientation):
        exif = Image.Exif()
        exif[0x0112] = orientation
        colour.save(p, quality=90, exif=exif.tobytes())
    jpeg[f"exif-{orientation}.jpg"] = save

webp = {
    "lossy.webp": lambda p: colour.save(p, quality=80),
    "lossless.webp": lambda p: colour.save(p, lossless=True),
    "qr-lossless.webp": lambda p: run("cwebp", "-quiet", "-lossless", str(TMP / "qr.png"),
                                      "-o", str(p)),
    "alpha-lossless.webp": lambda p: colour.convert("RGBA").transform(
        colour.size, Image.AFFINE, (1, 0, -4, 0, 1, -3)).save(p, lossless=True),
    "alpha-lossy.webp": lambda p: colour.convert("RGBA").transform(
        colour.size, Image.AFFINE, (1, 0, -4, 0, 1, -3)).save(p, quality=90),
}

for name, write in {**jpeg, **webp}.items():
    path = Path(name)
    write(path)
    reference = pillow_reference(path)
    difference = max_difference(reference, imagemagick_reference(path))
    assert difference == 0, (name, difference)
    reference.save(path.with_suffix(".ref.bmp"))
    print(name, reference.size)

# Not pictures to show: an animation, and files cut short.
frames = [colour, colour.transpose(Image.FLIP_LEFT_RIGHT)]
frames[0].save("animated.webp", save_all=True, append_images=frames[1:], duration=100)
assert (0, 0, 0) not in Image.open("qr-grey.jpg").convert("RGB").getdata()
data = Path("qr-q50.jpg").read_bytes()
Path("truncated.jpg").write_bytes(data[: len(data) * 2 // 3])
data = Path("lossy.webp").read_bytes()
Path("truncated.webp").write_bytes(data[: len(data) * 2 // 3])
