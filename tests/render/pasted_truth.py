#!/usr/bin/python3
"""The rendered verdict against pipelines that share nothing with ours.

For every font, size, line height, background and glyph pair, the bundled
sample's text picture is drawn by Pillow (FreeType through its own layout),
blurred by Pillow's Gaussian (a third of the font size), and decoded by zbarimg
and by zxing-cpp 3.x (zxing-wasm under node). tessarin-cli's own verdict at
that line height must never be "reads" where both of them fail. Prints the
agreement table; exits 1 on any such case.

usage: pasted_truth.py TESSARIN_CLI PICTURE ORACLE_DIR WORK_DIR
"""
import os
import subprocess
import sys
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw, ImageFilter, ImageFont

cli, picture, oracle, work = sys.argv[1:5]
os.makedirs(work, exist_ok=True)
payload = "TESSARIN"

FONTS = {
    "WenQuanYi Micro Hei": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "WenQuanYi Zen Hei": "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "Noto Sans CJK": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
}
SIZES = [16, 24]
# Every step the verdict can name up to past where decoders give up, then a few.
LINE_HEIGHTS = [f"{1 + step / 20:.2f}" for step in range(13)] + ["1.80", "2.00"]
BACKGROUNDS = {"light": (255, 0), "dark": (30, 212)}
PAIRS = [("\u570b", "\u4e00"), ("\u9f98", "\u3001"), ("\u2588", "\u3001")]

# The module grid, in ASCII so that no glyph of ours is involved.
rows = subprocess.run(
    [cli, "-n", "25", "--glyphs", "#,.", picture], check=True, capture_output=True, text=True
).stdout.splitlines()


def draw(font_file, size, line_height, background, pair):
    """The text as a view lays it out: each character at its advance, rows
    line_height x size apart, a margin of four ems."""
    paper, ink = BACKGROUNDS[background]
    font = ImageFont.truetype(font_file, size)
    text_rows = ["".join(pair[0] if c == "#" else pair[1] for c in row) for row in rows]
    width = max(font.getlength(row) for row in text_rows)
    margin = 4 * size
    pitch = float(line_height) * size
    height = round((len(text_rows) - 1) * pitch) + size
    image = Image.new("L", (int(width) + 1 + 2 * margin, height + 2 * margin), paper)
    pen = ImageDraw.Draw(image)
    for r, row in enumerate(text_rows):
        # The ideographic em box: its baseline 0.88 em below its top.
        baseline = margin + round(r * pitch) + round(0.88 * size)
        pen.text((margin, baseline), row, font=font, fill=ink, anchor="ls")
    return image.filter(ImageFilter.GaussianBlur(size / 3))


def ours(font_file, size, line_height, background, pair):
    run = subprocess.run(
        [cli, "-n", "25", "--check", "--font", font_file, "--font-size", str(size),
         "--line-height", line_height, "--background", background,
         "--glyphs", f"{pair[0]},{pair[1]}", picture],
        capture_output=True, text=True)
    line = [l for l in run.stderr.splitlines() if "as text in" in l]
    if len(line) != 1:
        sys.exit(f"no rendered verdict from tessarin-cli: {run.stderr}")
    return ": reads" in line[0]


def make_case(family, font_file, size, line_height, background, pair):
    name = os.path.join(work, f"{family.replace(' ', '_')}-{size}-{line_height}-{background}-"
                              f"{ord(pair[0]):x}.png")
    draw(font_file, size, line_height, background, pair).save(name)
    return {"family": family, "size": size, "line_height": line_height,
            "background": background, "pair": pair, "file": name,
            "ours": ours(font_file, size, line_height, background, pair),
            # One zbarimg a picture: it carries state from one picture to the
            # next, which changes what it reads.
            "zbar": subprocess.run(["zbarimg", "-q", "--raw", name], capture_output=True,
                                   text=True).stdout.strip() == payload}


def zxing3_decode(files):
    return subprocess.run(["node", os.path.join(oracle, "decode.mjs")] + files, check=True,
                          capture_output=True, text=True).stdout.splitlines()


grid = [(family, font_file, size, line_height, background, pair)
        for family, font_file in FONTS.items() for size in SIZES for line_height in LINE_HEIGHTS
        for background in BACKGROUNDS for pair in PAIRS]
workers = os.cpu_count() or 1
# Each case waits mostly on tessarin-cli and zbarimg; Pillow lets go of the
# interpreter while it blurs. Side by side, as many as there are cores.
with ThreadPoolExecutor(workers) as pool:
    cases = list(pool.map(lambda args: make_case(*args), grid))
    files = [c["file"] for c in cases]
    decoded = [line for lines in pool.map(zxing3_decode, [files[k::workers] for k in range(workers)])
               for line in lines]
found = {line.split("\t")[0]: line.split("\t")[1:] for line in decoded}
for case in cases:
    case["zxing3"] = payload in found[case["file"]]

# The agreement table, one row a font, size, background and pair.
print("font | px | background | glyphs | line heights ours / zbarimg / zxing-cpp 3 read at")
wrong = []
groups = Counter()
for case in cases:
    if case["ours"] and not case["zbar"] and not case["zxing3"]:
        wrong.append(case)
    groups[(case["ours"], case["zbar"] or case["zxing3"])] += 1
keys = sorted({(c["family"], c["size"], c["background"], c["pair"]) for c in cases})
for family, size, background, pair in keys:
    row = [c for c in cases if (c["family"], c["size"], c["background"], c["pair"]) ==
           (family, size, background, pair)]
    reading = lambda key: ",".join(c["line_height"] for c in row if c[key]) or "-"
    print(f"{family} | {size} | {background} | {pair[0]}/{pair[1]} | "
          f"{reading('ours')} / {reading('zbar')} / {reading('zxing3')}")
print(f"cases: {len(cases)}; ours reads and an independent one reads: {groups[(True, True)]}; "
      f"ours does not, an independent one does: {groups[(False, True)]}; "
      f"neither: {groups[(False, False)]}; ours reads, neither independent one: {len(wrong)}")
for case in wrong:
    print(f"WRONG: ours says reads: {case['family']} {case['size']} px, line height "
          f"{case['line_height']}, {case['background']}, {case['pair'][0]}/{case['pair'][1]}")
sys.exit(1 if wrong else 0)
