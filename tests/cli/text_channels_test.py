#!/usr/bin/python3
"""Text pictures through what channels do to text, read back by --read.

Each form of the bundled sample's text picture goes through each channel
(what chat programs, editors and clipboards do to pasted text) and is read
back with `tessarin-cli --read -`. Every row of the table says whether it
must still read as the sample's code or be refused with a clear message; a
different code is never right. Prints one line a case and the count.

usage: text_channels_test.py TESSARIN_CLI PICTURE
"""
import re
import subprocess
import sys
import unicodedata

cli, picture = sys.argv[1:3]
PAYLOAD = '"TESSARIN"'

FORMS = {
    "國/一": [],
    "#/space": ["--glyphs", "#, "],
    "█/space": ["--glyphs", "\u2588, "],
    "龘/、": ["--glyphs", "\u9f98,\u3001"],
}


def per_line(change):
    return lambda text: "\n".join(change(line) for line in text.split("\n"))


CHANNELS = {
    "as written": lambda text: text,
    "trailing spaces trimmed": per_line(lambda line: line.rstrip(" ")),
    "ASCII whitespace collapsed": lambda text: re.sub(r"[ \t]+", " ", text),
    "NFC": lambda text: unicodedata.normalize("NFC", text),
    "NFKC": lambda text: unicodedata.normalize("NFKC", text),
    "code page 936 round trip": lambda text: text.encode("gbk").decode("gbk"),
    "LF as CR LF": lambda text: text.replace("\n", "\r\n"),
    "CR LF as LF": lambda text: text.replace("\n", "\r\n").replace("\r\n", "\n"),
    "last line end dropped": lambda text: text[:-1] if text.endswith("\n") else text,
}

# What must come of each: "reads", or the start of the refusal's message.
EXPECTED = {(form, channel): "reads" for form in FORMS for channel in CHANNELS}
for form in ("#/space", "█/space"):
    # Runs of spaces become one: the rows lose their columns. Short rows are
    # taken as trimmed and filled out, and the picture then scans as nothing.
    EXPECTED[(form, "ASCII whitespace collapsed")] = "scans as no QR code"

failed = 0
for form, glyphs in FORMS.items():
    text = subprocess.run([cli, "-n", "25", *glyphs, picture], check=True,
                          capture_output=True).stdout.decode("utf-8")
    for channel, change in CHANNELS.items():
        sent = change(text)
        run = subprocess.run([cli, "--read", "-"], input=sent.encode("utf-8"),
                             capture_output=True)
        said = run.stderr.decode("utf-8", "replace").strip()
        expected = EXPECTED[(form, channel)]
        if expected == "reads":
            ok = run.returncode == 0 and said.endswith("QR code: " + PAYLOAD)
        else:
            ok = run.returncode == 1 and expected in said and "QR code:" not in said
        failed += not ok
        print(f"{'ok' if ok else 'FAILED'}: {form}, {channel}: expected {expected}; "
              f"exit {run.returncode}: {said}")
print(f"{len(EXPECTED) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
