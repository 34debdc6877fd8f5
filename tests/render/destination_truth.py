#!/usr/bin/python3
"""The destinations' layouts against the real renderers they model.

Measures again, in headless Chromium, what DestinationTest.cpp's tables hold:
`line-height: normal` (a div holding 國, its height) for four CJK fonts at
five sizes, and the widths of rows of punctuation (spans at 100 px), then
xterm's cell for four terminal fonts under Xvfb (the window's size over its
10 x 4 cells), and holds each against what destination_probe answers. Prints
the table; exits 1 on any difference, 77 (skipped) with the reason when
Chromium is not installed.

usage: destination_truth.py DESTINATION_PROBE WORK_DIR
"""
import html
import json
import os
import re
import shutil
import subprocess
import sys
import time

probe, work = sys.argv[1:3]
os.makedirs(work, exist_ok=True)

WEB_FONTS = ["Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "AR PL UMing CN"]
SIZES = [12, 13, 13.33, 16, 24]
ROWS = ["\u3001" * 25, "\u4e36" * 3, "\u4e00" * 3, "\u3001\u570b\u3001\u570b\u3001",
        "\u570b\u3001\u3001\u570b", "\u2588\u3001\u3001\u2588", "\u3002\u3002", "\u3001\uff08",
        "\uff08\u3001", "\u300c\u3001\u300d", "\u3001\u30fb", "\u30fb\u3001", "\u3001\u3000",
        "\u30fb" * 25]
TERMINAL_FONTS = ["DejaVu Sans Mono", "WenQuanYi Zen Hei Mono", "WenQuanYi Micro Hei Mono",
                  "Noto Sans Mono CJK SC"]
TERMINAL_SIZES = [12, 13, 16, 24]

chromium = shutil.which("chromium") or shutil.which("chromium-browser")
if not chromium:
    print("skipped: no chromium installed")
    sys.exit(77)


def ask(queries):
    run = subprocess.run([probe], input="".join(q + "\n" for q in queries), check=True,
                         capture_output=True, text=True)
    return run.stdout.splitlines()


page = """<!doctype html><html><head><meta charset="utf-8"><style>
div, span { white-space: pre }</style></head><body><div id="out"></div><script>
const fonts = %s, sizes = %s, rows = %s, found = {heights: [], widths: []};
for (const font of fonts) for (const size of sizes) {
  const div = document.createElement("div");
  div.style.fontFamily = "'" + font + "'"; div.style.fontSize = size + "px";
  div.textContent = "\\u570b"; document.body.appendChild(div);
  found.heights.push([font, size, div.getBoundingClientRect().height]); div.remove();
}
for (const font of fonts) for (const row of rows) {
  const span = document.createElement("span");
  span.style.fontFamily = "'" + font + "'"; span.style.fontSize = "100px";
  span.textContent = row; document.body.appendChild(span);
  found.widths.push([font, row, span.getBoundingClientRect().width / 100]); span.remove();
}
document.getElementById("out").textContent = JSON.stringify(found);
</script></body></html>""" % (json.dumps(WEB_FONTS), json.dumps(SIZES), json.dumps(ROWS))
page_file = os.path.join(work, "destinations.html")
with open(page_file, "w", encoding="utf-8") as out:
    out.write(page)
dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                      "file://" + page_file], check=True, capture_output=True, text=True).stdout
found = json.loads(html.unescape(re.search(r'id="out">([^<]*)<', dom).group(1)))

wrong = 0
print("web: font | px | Chromium's line-height: normal | ours")
ours = ask(f"line-height\t{font}\t{size}" for font, size, _ in found["heights"])
for (font, size, chromium_px), our in zip(found["heights"], ours):
    same = abs(float(our) - chromium_px) < 0.01 if not our.startswith("error") else False
    wrong += not same
    print(f"{font} | {size} | {chromium_px:g} | {our}{'' if same else '  DIFFERS'}")
print("web: font | row | Chromium's width in ems | ours")
ours = ask(f"width\t{font}\t{row}" for font, row, _ in found["widths"])
for (font, row, chromium_ems), our in zip(found["widths"], ours):
    same = abs(float(our) - chromium_ems) < 0.01 if not our.startswith("error") else False
    wrong += not same
    print(f"{font} | {row} | {chromium_ems:.3f} | {our}{'' if same else '  DIFFERS'}")

tools = [shutil.which(t) for t in ("xterm", "Xvfb", "xdotool", "xwininfo")]
if not all(tools):
    print("terminal: skipped: xterm, Xvfb, xdotool or xwininfo not installed")
else:
    display = ":%d" % (90 + os.getpid() % 500)
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display)
    time.sleep(1)

    def xterm_cell(font, size):
        term = subprocess.Popen(["xterm", "-b", "0", "-geometry", "10x4", "-fa",
                                 f"{font}:pixelsize={size}", "-e", "sleep", "30"], env=env)
        try:
            for _ in range(50):
                time.sleep(0.2)
                ids = subprocess.run(["xdotool", "search", "--pid", str(term.pid)], env=env,
                                     capture_output=True, text=True).stdout.split()
                if ids:
                    break
            time.sleep(0.5)  # the window takes its size once the font is open
            info = subprocess.run(["xwininfo", "-id", ids[-1]], env=env, capture_output=True,
                                  text=True, check=True).stdout
            width = int(re.search(r"Width: (\d+)", info).group(1))
            height = int(re.search(r"Height: (\d+)", info).group(1))
            return f"{width // 10} {height // 4}"
        finally:
            term.kill()
            term.wait()

    try:
        print("terminal: font | px | xterm's cell | ours")
        cases = [(font, size) for font in TERMINAL_FONTS for size in TERMINAL_SIZES]
        ours = ask(f"cell\t{font}\t{size}" for font, size in cases)
        for (font, size), our in zip(cases, ours):
            xterm = xterm_cell(font, size)
            wrong += xterm != our
            print(f"{font} | {size} | {xterm} | {our}{'' if xterm == our else '  DIFFERS'}")
    finally:
        server.kill()
        server.wait()
print(f"differences: {wrong}")
sys.exit(1 if wrong else 0)
