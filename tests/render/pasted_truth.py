#!/usr/bin/python3
"""The "as pasted" verdict against real destinations and decoders that share
nothing with ours.

The bundled sample's text picture (with a quiet zone of two modules), in five
glyph pairs, their swapped forms on dark, and the half-block form, is drawn
where people paste it:
  - headless Chromium: a div with white-space:pre at line height normal, 1.0,
    1.2 and 1.5 in three CJK fonts at 13.33, 16 and 24 px, and a default
    textarea and pre; black on white and #d4d4d4 on #1e1e1e. Chromium says
    which fonts it drew with and how many lines the text took.
  - xterm under Xvfb, in a CJK and a Latin terminal font, light and dark.
Each screenshot goes through a camera of Pillow's (a Gaussian blur of a
quarter, a third and a half of the font size, or none, then an area average
down to 3.5 and 5 sensor pixels a module) and is decoded by zbar (libzbar,
what zbarimg runs), zxing-cpp 3.x (zxing-wasm under node) and OpenCV's WeChat
decoder. A case "reads" for a decoder when one of its cameras decodes to the
sample's payload.

tessarin-cli's verdict on the same text as pasted there must never be
"reads" where no decoder reads any camera, and of the cases some decoder
reads it may call at most one in ten "does not read". Prints the agreement
table; exits 1 on a failed assertion or a render that is not what was asked
for, 77 when a program it needs is missing.

usage: destination_truth.py [--truth-only] [--today] [--jobs N] [--keep]
                            TESSARIN_CLI PICTURE ORACLE_DIR WORK_DIR
"""
import argparse
import ctypes
import html
import json
import multiprocessing
import os
import shutil
import subprocess
import sys
import threading
import time
import unicodedata
from collections import defaultdict
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

from PIL import Image, ImageFilter

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))

PAIRS = [("\u570b", "\u4e00"), ("\u9f98", "\u4e36"), ("\u2588", "\u4e36"), ("\u9f98", "\u3001"),
         ("\u2588", "\u3001")]
HALF_BLOCKS = {(False, False): " ", (True, False): "\u2580", (False, True): "\u2584", (True, True): "\u2588"}
QUIET_ZONE = 2
BACKGROUNDS = {"light": ("#ffffff", "#000000"), "dark": ("#1e1e1e", "#d4d4d4")}
WEB_FONTS = ["Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "AR PL UMing CN"]
WEB_SIZES = ["13.33", "16", "24"]
LINE_HEIGHTS = ["normal", "1.0", "1.2", "1.5"]
TERMINAL_FONTS = ["WenQuanYi Zen Hei Mono", "DejaVu Sans Mono"]
TERMINAL_POINTS = [12, 18]
TERMINAL_DPI = 96
# The camera: blur sigmas as a share of the font size (0: the sharp
# screenshot), and the sensor pixels a module it is then averaged down to.
BLURS = [0, 0.25, 0.35, 0.5]
SENSOR_PIXELS = [3.5, 5.0]
# The page (or terminal) around the text, in font sizes: the text's own
# quiet zone is two modules, a phone sees some of what lies beyond.
PAGE_AROUND = 2
# xterm mostly waits to be drawn and captured: more screens than cores.
TERMINAL_DISPLAYS = 4
# Cameras a zxing-wasm process decodes: its start-up is a third of a second.
ZXING_BATCH = 400


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("cli", help="tessarin-cli")
    parser.add_argument("picture", help="the sample picture (samples/tessarin-qr.bmp)")
    parser.add_argument("oracle", help="tests/oracle, with zxing-wasm installed by npm ci")
    parser.add_argument("work", help="a folder for the texts, screenshots and cameras")
    parser.add_argument("--truth-only", action="store_true",
                        help="render, decode and print the truth table without asking tessarin-cli")
    parser.add_argument("--today", action="store_true",
                        help="ask tessarin-cli with the options it had before destinations "
                             "(--font --font-size --line-height --background), only about the "
                             "div cases those can describe")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)),
                        help="renderers and decoders side by side (default: the cores this may use)")
    parser.add_argument("--keep", action="store_true",
                        help="keep the screenshots and cameras (WORK_DIR/cases.json says which is which)")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    return parser.parse_args()


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def check_programs(args):
    for program in ("xterm", "Xvfb", "import", "node", "fc-list"):
        if not shutil.which(program):
            skip(f"{program} is not installed")
    if not os.access(args.chromium, os.X_OK):
        skip(f"{args.chromium} is not installed")
    if not os.path.isdir(os.path.join(args.oracle, "node_modules", "zxing-wasm")):
        skip(f"zxing-wasm is not installed in {args.oracle} (npm ci there)")
    try:
        import cv2
        cv2.wechat_qrcode_WeChatQRCode()
    except (ImportError, AttributeError) as error:
        skip(f"OpenCV's WeChat decoder is missing ({error})")
    try:
        ctypes.CDLL("libzbar.so.0")
    except OSError:
        skip("libzbar is not installed")
    families = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True).stdout
    installed = {name for line in families.splitlines() for name in line.split(",")}
    for family in WEB_FONTS + TERMINAL_FONTS:
        if family not in installed:
            skip(f"the font {family} is not installed")


class Zbar:
    """libzbar, the library zbarimg is, with a fresh scanner for every
    picture: one scanner carries state from one picture to the next."""

    def __init__(self):
        self.lib = ctypes.CDLL("libzbar.so.0")
        for name in ("zbar_image_scanner_create", "zbar_image_create", "zbar_image_first_symbol",
                     "zbar_symbol_next"):
            getattr(self.lib, name).restype = ctypes.c_void_p
        self.lib.zbar_symbol_get_data.restype = ctypes.c_char_p
        for name in ("zbar_image_first_symbol", "zbar_symbol_next", "zbar_symbol_get_data",
                     "zbar_image_destroy", "zbar_image_scanner_destroy", "zbar_image_set_format",
                     "zbar_image_set_size", "zbar_image_set_data", "zbar_scan_image",
                     "zbar_image_scanner_set_config"):
            getattr(self.lib, name).argtypes = None
        self.lib.zbar_image_first_symbol.argtypes = [ctypes.c_void_p]
        self.lib.zbar_symbol_next.argtypes = [ctypes.c_void_p]
        self.lib.zbar_symbol_get_data.argtypes = [ctypes.c_void_p]
        self.lib.zbar_image_set_format.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.zbar_image_set_size.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
        self.lib.zbar_image_set_data.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong,
                                                 ctypes.c_void_p]
        self.lib.zbar_scan_image.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.lib.zbar_image_scanner_set_config.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                          ctypes.c_int]
        self.lib.zbar_image_destroy.argtypes = [ctypes.c_void_p]
        self.lib.zbar_image_scanner_destroy.argtypes = [ctypes.c_void_p]

    def decode(self, grey):
        lib = self.lib
        scanner = lib.zbar_image_scanner_create()
        # QR codes only (0: every symbology, 64: QR; 0: the enable setting).
        lib.zbar_image_scanner_set_config(scanner, 0, 0, 0)
        lib.zbar_image_scanner_set_config(scanner, 64, 0, 1)
        image = lib.zbar_image_create()
        lib.zbar_image_set_format(image, int.from_bytes(b"Y800", "little"))
        lib.zbar_image_set_size(image, grey.width, grey.height)
        pixels = ctypes.create_string_buffer(grey.tobytes(), grey.width * grey.height)
        lib.zbar_image_set_data(image, pixels, grey.width * grey.height, None)
        texts = []
        if lib.zbar_scan_image(scanner, image) > 0:
            symbol = lib.zbar_image_first_symbol(image)
            while symbol:
                texts.append(lib.zbar_symbol_get_data(symbol).decode("utf-8", "replace"))
                symbol = lib.zbar_symbol_next(symbol)
        lib.zbar_image_destroy(image)
        lib.zbar_image_scanner_destroy(scanner)
        return texts


class WeChat:
    """OpenCV's WeChat decoder without its detector models (as the Debian
    package ships it), one for each thread."""

    def __init__(self):
        import cv2
        import numpy
        # The pictures are decoded side by side already.
        cv2.setNumThreads(1)
        self.cv2, self.numpy, self.local = cv2, numpy, threading.local()

    def decode(self, grey):
        if not hasattr(self.local, "decoder"):
            self.local.decoder = self.cv2.wechat_qrcode_WeChatQRCode()
        texts, _ = self.local.decoder.detectAndDecode(self.numpy.asarray(grey))
        return list(texts)


def module_grid(cli, picture):
    """The sample's modules with a quiet zone, from ASCII so that no glyph of
    ours is involved: True for dark."""
    rows = subprocess.run([cli, "--detect", "--quiet-zone", str(QUIET_ZONE), "--glyphs", "#,.", picture],
                          check=True, capture_output=True, text=True).stdout.splitlines()
    return [[c == "#" for c in row] for row in rows]


def forms(grid):
    """(name, backgrounds, lines of text): each pair as written (dark modules
    in the first glyph), each pair swapped on dark (the first glyph for light
    modules, which a dark background shows dark), and the half-block form,
    two module rows a line, with ink for the modules the background does not
    show."""
    found = []
    for dark, light in PAIRS:
        found.append((f"{dark}/{light}", ["light", "dark"],
                      ["".join(dark if m else light for m in row) for row in grid]))
        found.append((f"{dark}/{light} swapped", ["dark"],
                      ["".join(light if m else dark for m in row) for row in grid]))
    for name, background, ink_is_dark in (("half-blocks", "light", True), ("half-blocks swapped", "dark", False)):
        ink = [[m == ink_is_dark for m in row] for row in grid]
        if len(ink) % 2:
            ink.append([not ink_is_dark] * len(grid[0]))  # a row of light modules
        found.append((name, [background],
                      ["".join(HALF_BLOCKS[(top, bottom)] for top, bottom in zip(ink[r], ink[r + 1]))
                       for r in range(0, len(ink), 2)]))
    return found


def web_cases(text_forms):
    cases = []
    layouts = [("div", family, size, height) for family in WEB_FONTS for size in WEB_SIZES
               for height in LINE_HEIGHTS]
    layouts += [("textarea", None, None, "normal"), ("pre", None, None, "normal")]
    for element, family, size, height in layouts:
        for name, backgrounds, lines in text_forms:
            for background in backgrounds:
                cases.append({"destination": "web", "element": element, "family": family, "size": size,
                              "line_height": height, "form": name, "background": background,
                              "lines": lines})
    return cases


def terminal_cases(text_forms):
    return [{"destination": "terminal", "element": "xterm", "family": family, "points": points,
             "size": f"{points * TERMINAL_DPI / 72:g}", "line_height": "normal", "form": name,
             "background": background, "lines": lines}
            for family in TERMINAL_FONTS for points in TERMINAL_POINTS
            for name, backgrounds, lines in text_forms for background in backgrounds]


def destination_name(case):
    if case["element"] == "div":
        return f"web div, line height {case['line_height']}"
    if case["element"] == "xterm":
        return f"terminal, {case['family']}"
    return f"web {case['element']}"


def web_page(cases):
    """One page holding every case, each in a hidden cell of the page's
    colour, shown one at a time."""
    cells = []
    for case in cases:
        paper, ink = BACKGROUNDS[case["background"]]
        size = float(case["size"] or 16)
        around = round(PAGE_AROUND * size)
        text = html.escape("\n".join(case["lines"]))
        if case["element"] == "div":
            style = (f"white-space:pre;font-family:'{case['family']}';font-size:{case['size']}px;"
                     f"line-height:{case['line_height']};color:{ink}")
            element = f'<div class="case" id="{case["id"]}" data-margin="{around}" style="{style}">{text}</div>'
        elif case["element"] == "textarea":
            colours = f' style="color:{ink};background:{paper}"' if case["background"] == "dark" else ""
            element = (f'<textarea class="case" id="{case["id"]}" data-margin="{around}" wrap="off"'
                       f'{colours}>{text}</textarea>')
        else:
            element = f'<pre class="case" id="{case["id"]}" data-margin="{around}" style="color:{ink}">{text}</pre>'
        cells.append(f'<div class="cell" style="background:{paper};padding:{around + 8}px">{element}</div>')
    return ("<!doctype html><html><head><meta charset=\"utf-8\"><style>body{margin:0}"
            ".cell{display:none}.cell.shown{display:inline-block}</style></head><body>\n"
            + "\n".join(cells) + "\n</body></html>\n")


def render_web(args, cases, work, on_shot):
    """Chromium, --jobs of them side by side, each a page of its share."""
    by_id = {case["id"]: case for case in cases}

    def one(share, k):
        page = os.path.join(work, f"page-{k}.html")
        with open(page, "w", encoding="utf-8") as out:
            out.write(web_page(share))
        run = subprocess.Popen(["node", os.path.join(HERE, "browser_shots.mjs"), args.chromium, page, work],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        for line in run.stdout:
            shot = json.loads(line)
            case = by_id[shot["id"]]
            case["shot"] = shot
            on_shot(case)
        error = run.stderr.read()
        if run.wait() != 0:
            raise RuntimeError(f"Chromium's screenshots failed: {error}")

    shares = [cases[k::args.jobs] for k in range(args.jobs)]
    return [threading.Thread(target=one, args=(share, k), name=f"Chromium {k + 1}")
            for k, share in enumerate(shares) if share]


def cells_wide(text):
    """Terminal cells, as xterm counts them: wide and full-width characters
    take two, ambiguous ones (the block elements) one."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def render_terminal(cases, work, on_shot, displays):
    """xterm on Xvfb: one window at a time on each of `displays` screens (no
    window manager: windows at one place would hide each other)."""
    def one(share, k):
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "2400x2400x24", "-dpi",
                                   str(TERMINAL_DPI), "-nolisten", "tcp"], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        display = ":" + server.stdout.readline().strip()
        environment = dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8")
        try:
            for case in share:
                paper, ink = BACKGROUNDS[case["background"]]
                text = os.path.join(work, f"{case['id']}-screen.txt")
                window_file = os.path.join(work, f"{case['id']}.window")
                with open(text, "w", encoding="utf-8") as out:
                    out.write("\n".join(case["lines"]) + "\n")
                columns = max(cells_wide(line) for line in case["lines"])
                # The cursor hidden, the text shown, then the window's id
                # says that it has been written.
                script = f"printf '\\033[?25l'; cat '{text}'; echo $WINDOWID > '{window_file}.new'; " \
                         f"mv '{window_file}.new' '{window_file}'; sleep 60"
                terminal = subprocess.Popen(
                    ["xterm", "-u8", "-fa", case["family"], "-fs", str(case["points"]), "-geometry",
                     f"{columns}x{len(case['lines']) + 1}+0+0", "-bg", paper, "-fg", ink, "-cr", paper, "+sb",
                     "-b", "2", "-xrm", "XTerm*cursorBlink: false", "-e", "sh", "-c", script],
                    env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                deadline = time.monotonic() + 60
                while not os.path.exists(window_file) and time.monotonic() < deadline:
                    time.sleep(0.05)
                if not os.path.exists(window_file):
                    terminal.kill()
                    raise RuntimeError(f"xterm drew nothing for {case['id']}")
                window = open(window_file).read().strip()
                shot = os.path.join(work, f"{case['id']}.png")
                # Taken until two in a row are the same: xterm has drawn it all.
                previous = None
                for _ in range(10):
                    time.sleep(0.1)
                    subprocess.run(["import", "-display", display, "-window", window, f"png:{shot}"],
                                   check=True, env=environment, stderr=subprocess.DEVNULL)
                    with open(shot, "rb") as picture:
                        current = picture.read()
                    if current == previous:
                        break
                    previous = current
                terminal.kill()
                terminal.wait()
                case["shot"] = {"file": shot, "columns": columns}
                on_shot(case)
        finally:
            server.kill()
            server.wait()

    shares = [cases[k::displays] for k in range(displays)]
    return [threading.Thread(target=one, args=(share, k), name=f"xterm {k + 1}")
            for k, share in enumerate(shares) if share]


def check_render(case):
    """The text drew in the font asked for, and on as many lines as it has."""
    shot = case["shot"]
    if case["destination"] == "terminal":
        return None
    fonts = dict(shot["fonts"])
    if case["element"] == "div" and case["family"] not in fonts:
        return f"drew in {fonts}, not {case['family']}"
    if shot["lines"] is not None and shot["lines"] != len(case["lines"]):
        return f"took {shot['lines']} lines for {len(case['lines'])}"
    # A div's ink may stand out of its line boxes; a textarea's would scroll.
    if case["element"] == "textarea" and shot["overflow"]:
        return "does not fit its box"
    return None


def pasted_text(case):
    """The page's background around the text, as much as PAGE_AROUND, and
    the module pitch across and the font size, in screen pixels."""
    picture = Image.open(case["shot"]["file"]).convert("L")
    modules = len(case["lines"][0])
    if case["destination"] == "terminal":
        size = float(case["size"])
        around = round(PAGE_AROUND * size)
        paper = picture.getpixel((0, 0))
        framed = Image.new("L", (picture.width + 2 * around, picture.height + 2 * around), paper)
        framed.paste(picture, (around, around))
        cell = (picture.width - 4) / case["shot"]["columns"]
        pitch = cell * max(cells_wide(line) for line in case["lines"]) / modules
        return framed, pitch, size
    size = float(case["shot"]["fontSize"].rstrip("px"))
    return picture, case["shot"]["width"] / modules, size


def cameras(picture, pitch, size):
    """What a phone sees: (name, picture) for each blur and sensor scale."""
    for blur in BLURS:
        blurred = picture.filter(ImageFilter.GaussianBlur(blur * size)) if blur else picture
        for sensor in SENSOR_PIXELS:
            scale = sensor / pitch
            yield (f"blur {blur:g} em, {sensor:g} px a module",
                   blurred.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))),
                                  Image.BOX))


DECODERS = {}


def camera_reads(case, payload, work):
    """Every camera of a case's screenshot, written for zxing-wasm, and the
    first camera zbar and WeChat read the payload in (False when none)."""
    if not DECODERS:
        DECODERS.update(zbar=Zbar(), wechat=WeChat())
    picture, pitch, size = pasted_text(case)
    seen = {"pitch": pitch, "cameras": [], "zbar": False, "wechat": False}
    for k, (camera, view) in enumerate(cameras(picture, pitch, size)):
        file = os.path.join(work, f"{case['id']}-camera{k}.png")
        view.save(file)
        seen["cameras"].append(file)
        for name, decoder in DECODERS.items():
            if not seen[name] and payload in decoder.decode(view):
                seen[name] = camera
    return seen


def tool_flags(case, today):
    """tessarin-cli's options for the text as pasted at the case's
    destination. A textarea or pre asks for the generic monospace family at
    the element's own size, and the tool is told just that: Chromium takes
    it from fontconfig (DejaVu Sans Mono) and the CJK glyphs from its
    fallback, as it does for any glyph a div's family lacks (WenQuanYi's
    half-blocks come from DejaVu Sans), which the tool has to model alike."""
    if today:
        if case["element"] != "div" or case["line_height"] == "normal" or "half" in case["form"] \
                or "." in case["size"]:
            return None
        return ["--font", case["family"], "--font-size", case["size"], "--line-height", case["line_height"],
                "--background", case["background"]]
    flags = ["--background", case["background"]]
    if case["destination"] == "terminal":
        flags += ["--paste-into", "terminal", "--font", case["family"], "--font-size", case["size"]]
    else:
        # The element's computed size, to the hundredths the tool takes (13.3333px: 13.33).
        size = f"{float(case['shot']['fontSize'].rstrip('px')):.2f}".rstrip("0").rstrip(".")
        flags += ["--paste-into", "web", "--font", case["family"] or "monospace", "--font-size",
                  size, "--line-height", case["line_height"]]
    # --read tells the half-block form by its characters.
    return flags


def our_verdict(cli, case, work, today):
    """True or False as tessarin-cli says, None when it is not asked."""
    flags = tool_flags(case, today)
    if flags is None:
        return None
    text = os.path.join(work, f"{case['id']}.txt")
    with open(text, "w", encoding="utf-8") as out:
        out.write("\n".join(case["lines"]) + "\n")
    run = subprocess.run([cli, "--read", text, "--check"] + flags, capture_output=True, text=True)
    line = [l for l in run.stderr.splitlines() if " pasted into " in l or "as text in" in l]
    if len(line) == 1 and (": reads" in line[0] or ": does not read" in line[0]):
        case["our_line"] = line[0]
        return ": reads" in line[0]
    # A text that scans as no code has no verdict as pasted: it reads nowhere.
    if run.returncode in (1, 3) and "scans as" in run.stderr:
        case["our_line"] = run.stderr.strip().splitlines()[-1]
        return False
    raise RuntimeError(f"no verdict from tessarin-cli {' '.join(flags)}: {run.stderr.strip()}")


def main():
    args = parse_arguments()
    check_programs(args)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    started = time.monotonic()
    payload = Zbar().decode(Image.open(args.picture).convert("L"))
    if len(payload) != 1:
        sys.exit(f"zbar does not read the sample {args.picture}: {payload}")
    payload = payload[0]
    grid = module_grid(args.cli, args.picture)
    text_forms = forms(grid)
    cases = web_cases(text_forms) + terminal_cases(text_forms)
    for k, case in enumerate(cases):
        case["id"] = f"c{k}"

    # Each screenshot goes to the camera, the decoders and our verdict as
    # soon as it is taken, while the renderers go on; zxing-cpp 3 takes the
    # cameras in batches, one node process each.
    pool = ThreadPoolExecutor(args.jobs)
    # The camera and the decoders in this process's libraries run in
    # processes of their own, as many as there are jobs.
    developing = ProcessPoolExecutor(args.jobs, mp_context=multiprocessing.get_context("spawn"))
    lock = threading.Lock()
    futures = []
    waiting_cameras = []
    found = {}

    def zxing(files):
        lines = subprocess.run(["node", os.path.join(args.oracle, "decode.mjs")] + files, check=True,
                               capture_output=True, text=True).stdout.splitlines()
        with lock:
            found.update((line.split("\t")[0], line.split("\t")[1:]) for line in lines)

    def zxing_batch(at_least):
        with lock:
            if len(waiting_cameras) < at_least:
                return
            batch = waiting_cameras[:]
            del waiting_cameras[:]
        futures.append(pool.submit(zxing, batch))

    def develop(case):
        seen = developing.submit(camera_reads, {key: case[key] for key in ("id", "destination", "shot", "lines",
                                                                           "size")}, payload, work)
        case.update(seen.result())
        with lock:
            waiting_cameras.extend(case["cameras"])
        zxing_batch(ZXING_BATCH)
        case["ours"] = None if args.truth_only else our_verdict(args.cli, case, work, args.today)

    def on_shot(case):
        futures.append(pool.submit(develop, case))

    web = [c for c in cases if c["destination"] == "web"]
    terminal = [c for c in cases if c["destination"] == "terminal"]
    renderers = render_web(args, web, work, on_shot) + render_terminal(terminal, work, on_shot,
                                                                       TERMINAL_DISPLAYS)
    for thread in renderers:
        thread.start()
    finished = {}
    for thread in renderers:
        thread.join()
        finished[thread.name] = time.monotonic() - started
    rendered = time.monotonic()
    k = 0
    while k < len(futures):  # a develop may add a zxing batch behind it
        futures[k].result()
        k += 1
    zxing_batch(1)
    for future in futures[k:]:
        future.result()
    pool.shutdown()
    developing.shutdown()
    missing = [c["id"] for c in cases if "shot" not in c]
    if missing:
        sys.exit(f"no screenshot of {len(missing)} cases: {missing[:10]}")
    wrong_render = [f"{destination_name(c)}, {c['family']} {c['size']} px, {c['form']}, {c['background']}: "
                    f"{check_render(c)}" for c in web if check_render(c)]
    if wrong_render:
        print("The browser did not draw what was asked for:")
        print("\n".join(wrong_render))
        sys.exit(1)
    files = [file for case in cases for file in case["cameras"]]
    for case in cases:
        case["zxing"] = any(payload in found[file] for file in case["cameras"])
        case["any"] = bool(case["zbar"] or case["zxing"] or case["wechat"])

    exit_code = report(cases, payload, args)
    print(f"{len(cases)} cases ({len(files)} cameras) in {time.monotonic() - started:.0f} s, "
          f"rendered in {rendered - started:.0f} s "
          f"({', '.join(f'{name} {seconds:.0f} s' for name, seconds in finished.items())})")
    with open(os.path.join(work, "cases.json"), "w", encoding="utf-8") as out:
        json.dump(cases, out, ensure_ascii=False, indent=1)
    if not args.keep:
        for name in os.listdir(work):
            if name.endswith(".png") or name.endswith(".window"):
                os.remove(os.path.join(work, name))
    sys.exit(exit_code)


def report(cases, payload, args):
    """The agreement table, one row a destination, glyph form and
    background; 1 when an assertion fails."""
    groups = defaultdict(list)
    for case in cases:
        groups[(destination_name(case), case["form"], case["background"])].append(case)
    print(f"payload {payload!r}; a decoder reads a case when one of its {len(BLURS) * len(SENSOR_PIXELS)} "
          "cameras decodes to it")
    header = "destination | glyphs | background | cases | zbar | zxing-cpp 3 | WeChat | any"
    if not args.truth_only:
        header += " | ours reads | ours refuses, one reads | ours reads, none does"
    print(header)
    for (destination, form, background), group in groups.items():
        count = lambda key: sum(1 for c in group if c.get(key))
        row = (f"{destination} | {form} | {background} | {len(group)} | {count('zbar')} | {count('zxing')} | "
               f"{count('wechat')} | {count('any')}")
        if not args.truth_only:
            asked = [c for c in group if c["ours"] is not None]
            row += (f" | {sum(1 for c in asked if c['ours'])} of {len(asked)}"
                    f" | {sum(1 for c in asked if not c['ours'] and c['any'])}"
                    f" | {sum(1 for c in asked if c['ours'] and not c['any'])}")
        print(row)
    read = [c for c in cases if c["any"]]
    print(f"read by some decoder: {len(read)} of {len(cases)}")
    drawn = defaultdict(set)
    for case in cases:
        if case["destination"] == "web":
            drawn[(case["element"], case["family"] or "monospace")].add(
                " + ".join(family for family, _ in sorted(case["shot"]["fonts"], key=lambda font: -font[1])))
    for (element, family), fonts in drawn.items():
        print(f"Chromium drew {element} in {family} with: {'; '.join(sorted(fonts))}")
    if args.truth_only:
        return 0
    asked = [c for c in cases if c["ours"] is not None]
    wrong = [c for c in asked if c["ours"] and not c["any"]]
    refused = [c for c in asked if not c["ours"] and c["any"]]
    read_asked = [c for c in asked if c["any"]]
    print(f"asked: {len(asked)}; ours reads where no decoder does: {len(wrong)}; ours does not read where "
          f"one does: {len(refused)} of {len(read_asked)}")
    describe = lambda c: (f"{destination_name(c)}, {c['family']} {c['size']} px, {c['form']}, {c['background']}: "
                          f"{c['our_line']}")
    for case in wrong:
        print(f"WRONG, ours reads, no decoder does: {describe(case)}")
    too_many = len(refused) * 10 > len(read_asked)
    if too_many:
        for case in refused:
            readers = ", ".join(name for name in ("zbar", "zxing", "wechat") if case[name])
            print(f"REFUSED, {readers} reads: {describe(case)}")
        print(f"ours does not read {len(refused)} of the {len(read_asked)} cases a decoder reads: "
              "more than one in ten")
    return 1 if wrong or too_many else 0


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as error:  # a renderer or tessarin-cli failed: say which, not where
        sys.exit(f"FAILED: {error}")
