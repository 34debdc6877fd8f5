#!/usr/bin/env bash
# End-to-end runs of tessarin-cli: output bytes, exit status and messages.
# Usage: cli_test.sh PATH/TO/tessarin-cli SAMPLES_DIR [ROW]: each row_NAME
# below is one CTest, cli.NAME; without ROW every row runs.
set -u
cli=$1
samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

# run ARGS...: sets status, and leaves stdout and stderr in $work/out, $work/err.
run() {
  "$cli" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
}

qr=$samples/bmp/im-1.bmp
microhei=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

scan=$samples/scan
pictures=$samples/picture

# Conversion errors: the error box's text on stderr, exit 1, nothing on stdout.
expect_failure() {  # expect_failure NAME MESSAGE ARGS...
  local name=$1 message=$2
  shift 2
  run "$@"
  check "$name: exit 1" test "$status" -eq 1
  check "$name: message" test "$(cat "$work/err")" = "$message"
  check "$name: no output" test ! -s "$work/out"
}

# pbm_text FILE BORDER [DARK LIGHT]: a true matrix (P1, from qrencode and
# ImageMagick) as a text picture inside BORDER light modules.
pbm_text() {
  awk -v border="$2" -v dark="${3:-國}" -v light="${4:-一}" '
    NR == 1 { next }
    NR == 2 { size = $1; next }
    { for (i = 1; i <= NF; ++i) bits[n++] = $i }
    END {
      side = size + 2 * border
      for (y = 0; y < side; ++y) {
        line = ""
        for (x = 0; x < side; ++x) {
          mx = x - border; my = y - border
          inside = mx >= 0 && my >= 0 && mx < size && my < size
          line = line ((inside && bits[my * size + mx] == 1) ? dark : light)
        }
        print line
      }
    }' "$1"
}

# The plain text picture reads only the pixels it samples; with --overlay the
# picture is decoded whole, and from standard input too. All three agree, on
# every picture format, for any count, and on files cut short.
same_three_ways() {  # same_three_ways NAME FILE ARGS...
  local name=$1 file=$2
  shift 2
  "$cli" "$@" "$file" >"$work/sampled" 2>"$work/sampled-err"
  local sampled_status=$?
  "$cli" "$@" --overlay "$work/whole.bmp" "$file" >"$work/whole" 2>"$work/whole-err"
  local whole_status=$?
  "$cli" "$@" - <"$file" >"$work/stdin" 2>"$work/stdin-err"
  if [ "$sampled_status" -ne "$whole_status" ] || ! cmp -s "$work/sampled" "$work/whole" ||
    ! cmp -s "$work/sampled" "$work/stdin" ||
    ! cmp -s "$work/sampled-err" "$work/whole-err"; then
    echo "differs: $name ($*)"
    return 1
  fi
}

# Ended by a signal while writing: no temporary file is left. (The overlay
# of a 4000 x 4000 picture, 48 MB, takes long enough to write that the
# signals come during it.)
le32() {  # the 32-bit little-endian bytes of $1
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)) \
    $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"
}

# The text picture in each encoding, from files and standard input.
row_text_forms() {
  run -n 25 "$qr"
  check "utf-8 text picture" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  check "utf-8 exit 0" test "$status" -eq 0
  check "utf-8: nothing on stderr" test ! -s "$work/err"

  run --count=25 --encoding cp936 "$qr"
  check "cp936 bytes" cmp -s "$work/out" "$samples/qr-tessarin.cp936.txt"

  "$cli" -n25 - <"$samples/bmp/im-rle8-qr.bmp" >"$work/stdin-out" 2>/dev/null
  check "standard input" cmp -s "$work/stdin-out" "$samples/qr-tessarin.utf8.txt"

  # Redirected from a file, standard input is read from where it stands.
  { printf 'junk!'; cat "$qr"; } >"$work/prefixed"
  { head -c 5 >/dev/null; "$cli" -n 25 -; } <"$work/prefixed" >"$work/stdin-out" 2>/dev/null
  check "standard input from its offset" cmp -s "$work/stdin-out" "$samples/qr-tessarin.utf8.txt"
  # What is no picture is refused by its first bytes, before the rest is read.
  head -c 50000000 /dev/zero | "$cli" -n 25 - >"$work/out" 2>"$work/err"
  check "zeros piped in: exit 1" test $? -eq 1
  check "zeros piped in: not a bitmap" test "$(cat "$work/err")" = "Bitmap image is not valid."
  # As a clipboard tool pipes a picture in (xclip -o, wl-paste).
  cat "$samples/scan/tessarin-qr.png" | "$cli" --detect --quiet-zone 0 - >"$work/stdin-out" 2>"$work/err"
  check "a PNG piped in, --detect" grep -q "scans as the picture's code \"TESSARIN\"" "$work/err"
  cat "$samples/picture/qr-grey.jpg" | "$cli" --detect - >/dev/null 2>"$work/err"
  check "a JPEG piped in, --detect" grep -q "scans as the picture's code" "$work/err"

  run -n 25 --overlay "$work/overlay.bmp" "$qr"
  check "overlay written" test -s "$work/overlay.bmp"
  check "overlay is a 24-bit BMP" test "$(head -c 2 "$work/overlay.bmp")" = "BM"
  check "overlay keeps the text" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"

  run "$qr"
  check "default count is 26" test "$(wc -l <"$work/out")" -eq 26
}

row_conversion_errors() {
  expect_failure "bad count" "'abc' is not a valid integer value." -n abc "$qr"
  # A picture over the pixel limit is refused from its header, in every mode.
  expect_failure "over the pixel limit" \
    "The picture is 75 x 75 pixels; pictures of more than 5624 pixels are not read." \
    --max-pixels 5624 -n 25 "$qr"
  expect_failure "over the pixel limit, --detect" \
    "The picture is 75 x 75 pixels; pictures of more than 5624 pixels are not read." \
    --max-pixels 5624 --detect "$qr"
  run --max-pixels 5625 -n 25 "$qr"
  check "at the pixel limit" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  expect_failure "zero count" "Floating point division by zero." -n 0 "$qr"
  expect_failure "count below -5" "Range check error." -n -6 "$qr"
  # A file that says it is empty and is not is no empty picture.
  expect_failure "a /proc file" "Cannot open file \"/proc/self/maps\". Its size is not known." \
    -n 25 /proc/self/maps
  expect_failure "missing file" "Cannot open file \"$work/none.bmp\". No such file or directory." \
    "$work/none.bmp"
  expect_failure "directory" "Cannot open file \"$work\". Is a directory." "$work"
  printf 'GIF89a' >"$work/x.gif"
  expect_failure "not a BMP" "Bitmap image is not valid." "$work/x.gif"
  expect_failure "table over the memory budget" "Out of memory." -n 100000 "$qr"
  expect_failure "table size past 32 bits" "Range check error." -n 2147483647 "$qr"
  mkfifo "$work/fifo"
  expect_failure "FIFO" "Cannot open file \"$work/fifo\". Not a regular file." "$work/fifo"

  run -n -3 "$qr"
  check "negative count: empty text" test "$status" -eq 0 -a ! -s "$work/out"
}

row_usage() {
  # Usage errors: exit 2 with a hint.
  for args in "--bogus" "-n" "--encoding latin1 $qr" "" "$qr $qr" "--help=yes"; do
    # shellcheck disable=SC2086
    run $args
    check "usage '$args': exit 2" test "$status" -eq 2
    check "usage '$args': hint" grep -q -- "--help" "$work/err"
  done

  run --help
  check "help: exit 0" test "$status" -eq 0
  check "help on stdout" grep -q "Usage: tessarin-cli" "$work/out"
  run --version
  check "version" grep -q "^tessarin-cli [0-9]" "$work/out"

}

# --detect: the exact symbol, its report, several codes.
row_detect() {
  # The README's first try.
  run -n 25 "$samples/../../samples/tessarin-qr.bmp"
  pbm_text "$scan/tessarin-qr.bmp.pbm" 0 >"$work/expected"
  check "README's first try" cmp -s "$work/out" "$work/expected"

  run --detect "$scan/quiet-zone.bmp"
  pbm_text "$scan/quiet-zone.bmp.pbm" 3 >"$work/expected"
  check "detect: exact symbol with the quiet zone shown" cmp -s "$work/out" "$work/expected"
  check "detect: exit 0" test "$status" -eq 0
  check "detect: report" grep -q "25 x 25 modules, version 2-M, .*scans as the picture's code" "$work/err"

  run --detect --quiet-zone 0 "$scan/rotated-90.png"
  pbm_text "$scan/rotated-90.png.pbm" 0 >"$work/expected"
  check "detect: keeps the picture's orientation" cmp -s "$work/out" "$work/expected"

  "$cli" --detect --quiet-zone=1 - <"$scan/light-on-dark.png" >"$work/out" 2>/dev/null
  pbm_text "$scan/light-on-dark.png.pbm" 1 >"$work/expected"
  check "detect: light on dark still writes dark glyphs for dark modules" cmp -s "$work/out" "$work/expected"
  run --detect --quiet-zone=1 --invert "$scan/light-on-dark.png"
  pbm_text "$scan/light-on-dark.png.pbm" 1 一 國 >"$work/expected"
  check "detect --invert swaps the glyphs" cmp -s "$work/out" "$work/expected"
  run --detect --quiet-zone 0 --glyphs '#,.' "$scan/transparent.png"
  pbm_text "$scan/transparent.png.pbm" 0 '#' '.' >"$work/expected"
  check "detect --glyphs" cmp -s "$work/out" "$work/expected"

  run --detect "$scan/two-codes.png"
  check "detect: several codes, the largest" grep -q "29 x 29 modules.*code 1 of 2" "$work/err"
  run --detect --index 2 --quiet-zone 0 "$scan/two-codes.png"
  check "detect --index 2" test "$(wc -l <"$work/out")" -eq 21
  expect_failure "detect: no code" "No QR code found in the picture." --detect "$scan/no-code.png"
  expect_failure "detect: index past the codes" "The picture holds only 2 QR codes, not 3." \
    --detect --index 3 "$scan/two-codes.png"
}

# The grid verdict.
row_check() {
  run -n 25 --check --font "$microhei" "$qr"
  check "check: right count exits 0" test "$status" -eq 0
  check "check: text unchanged" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  check "check: verdict" grep -q "scans as the picture's code \"TESSARIN\"" "$work/err"
  run -n 29 --check "$qr"
  check "check: wrong count exits 3" test "$status" -eq 3
  check "check: names the count that lines up" grep -q "does not scan.*-n 25 lines up" "$work/err"
  "$cli" -n 29 "$qr" >"$work/plain"
  check "check: text as without --check" cmp -s "$work/out" "$work/plain"
  # 29 modules of a pixel with the quiet zone: the cells that line up are one more.
  run -n 29 --check "$scan/one-pixel-modules.bmp"
  check "check: one-pixel modules, N + 1 lines up" grep -q "does not scan.*-n 30 lines up" "$work/err"
}

row_pasted() {
  # The text as pasted: laid out as a web page does, seen by a phone's camera
  # from near to far, read by a panel of decoders.
  run -n 25 --check --font "$microhei" "$qr"
  check "pasted: reads in Micro Hei, exit 0" test "$status" -eq 0
  check "pasted: the rendered line" grep -q \
    "check: as pasted into a web page in WenQuanYi Micro Hei at 16 px, line height 1\.19 (normal), on light: reads held near to far (zxing-cpp, WeChat and zbar); it reads up to line height 1\.[0-9][05] ([a-zA-Z-]* there)$" \
    "$work/err"
  check "pasted: text unchanged" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  run -n 25 --check --font "$microhei" --background dark "$qr"
  check "pasted on dark: zxing-cpp and zbar need the glyphs swapped" \
    grep -q "on dark: reads held near to far (WeChat);" "$work/err"
  run -n 25 --check --font "$microhei" --background dark --invert "$qr"
  check "pasted on dark, inverted: exit 0" test "$status" -eq 0
  check "pasted on dark, inverted: every decoder" grep -q "on dark: reads held near to far (zxing-cpp, WeChat and zbar)" "$work/err"
  run -n 25 --check --font "$microhei" --line-height 2.5 "$qr"
  check "pasted with rows far apart: exit 3" test "$status" -eq 3
  check "pasted with rows far apart: says so" grep -q "line height 2.50, on light: does not read; it reads up to" "$work/err"
  run -n 25 --check --font "$microhei" --paste-into rich "$qr"
  check "pasted into rich text: at line height 1" grep -q "as pasted into rich text in WenQuanYi Micro Hei at 16 px, line height 1.00, on light: reads held near to far" "$work/err"
  run -n 25 --check --paste-into terminal "$qr"
  check "glyphs in a terminal: the half blocks advised" grep -q "; --form half-blocks reads too, two rows a line$" "$work/err"
  run -n 25 --check --form half-blocks --paste-into terminal "$qr"
  check "half blocks in a terminal: exit 0" test "$status" -eq 0
  check "half blocks in a terminal: the line" grep -q "as half blocks pasted into a terminal in DejaVu Sans Mono at 16 px, on light: reads held near to far" "$work/err"
  run -n 25 --render "$work/drawn.png" --font "$microhei" "$qr"
  check "render: exit 0" test "$status" -eq 0
  check "render: a PNG" test "$(head -c 4 "$work/drawn.png" | tail -c 3)" = "PNG"
  check "render: text unchanged" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  run --detect --render "$work/detect-drawn.png" --font "$microhei" "$scan/tessarin-qr.png"
  check "detect: the rendered verdict in its report" grep -q "; as pasted into a web page in WenQuanYi Micro Hei at 16 px" "$work/err"
  check "detect --render: a PNG" test -s "$work/detect-drawn.png"
  run --detect "$scan/tessarin-qr.png"
  check "detect alone: the painted check, no rendered verdict" grep -q "scans as the picture's code \"TESSARIN\"$" "$work/err"
  # --glyphs auto: the pair the font shows best; and the advice when the
  # pair written does not read.
  run -n 25 --glyphs auto --font "$microhei" "$qr"
  check "glyphs auto: the font's best pair" test "$(sed -n 3p "$work/out")" = \
    "$(sed -n 3p "$samples/qr-tessarin.utf8.txt" | sed 's/國/龘/g; s/一/丶/g')"
  run -n 25 --glyphs auto --font "$microhei" --encoding cp936 "$qr"
  check "glyphs auto in cp936: its bytes" test "$(head -c 4 "$work/out" | od -An -tx1 | tr -d ' ')" = "d8bcd8bc"
  run -n 25 --glyphs auto --invert --font "$microhei" "$qr"
  check "glyphs auto --invert" test "$(head -c 3 "$work/out")" = "龘"
  run -n 25 --check --glyphs auto --background dark --font "$microhei" "$qr"
  check "glyphs auto on dark: written swapped, as reads there" test "$(head -c 3 "$work/out")" = "龘"
  run -n 25 --check --font "$microhei" --line-height 1.5 "$qr"
  check "advice: a pair that reads" grep -q "does not read; .*; --glyphs 龘,丶 reads up to line height 1\.[0-9][05]$" "$work/err"
  check "advice: exit 3" test "$status" -eq 3
}

row_payload() {
  # A long payload is cut in the report; --payload writes it whole.
  head -c 300 /dev/zero | tr '\0' 'P' >"$work/long-payload"
  qrencode -l L -s 3 -r "$work/long-payload" -o "$work/long.png"
  run --detect --payload "$work/payload.bin" "$work/long.png"
  check "long payload: cut after 80 characters" \
    grep -q "\"$(printf 'P%.0s' $(seq 80))…\" (300 bytes in all; --payload FILE writes them)" "$work/err"
  check "--payload: the whole payload" cmp -s "$work/payload.bin" "$work/long-payload"
  printf 'bell\a\x9b[2J' >"$work/binary-payload"
  qrencode -l L -s 3 -8 -r "$work/binary-payload" -o "$work/binary.png"
  run --detect "$work/binary.png"
  check "binary payload escaped" grep -qF '"bell\x07\x9b[2J"' "$work/err"
  run --detect --payload "$work/binary.png" "$work/binary.png"
  check "--payload onto the input: exit 2" test "$status" -eq 2
}

row_read() {
  # Reading a text picture back.
  "$cli" -n 25 "$qr" >"$work/text.txt"
  run --read "$work/text.txt" --check --font "$microhei"
  check "read --check: exit 0" test "$status" -eq 0
  check "read: size and payload" grep -q "^tessarin-cli: read: 25 x 25 characters, a 21 x 21 QR code: \"TESSARIN\"$" "$work/err"
  check "read --check: the rendered verdict" grep -q "check: as pasted into a web page in WenQuanYi Micro Hei at 16 px.*: reads" "$work/err"
  check "read: nothing on standard output" test ! -s "$work/out"
  # Written swapped for a dark background, it reads back as the same code.
  "$cli" -n 25 --invert "$qr" >"$work/swapped.txt"
  run --read "$work/swapped.txt" --check --background dark
  check "read swapped: the same code" grep -q "^tessarin-cli: read: 25 x 25 characters, a 21 x 21 QR code: \"TESSARIN\"$" "$work/err"
  check "read swapped --check: as pasted on dark" grep -q "on dark: reads held" "$work/err"
  # A Micro QR code reads back as one.
  qrencode -M -v 3 -s 4 -o "$work/micro.png" 'micro'
  "$cli" --detect "$work/micro.png" >"$work/micro.txt" 2>/dev/null
  run --read "$work/micro.txt"
  check "read: a Micro QR code" grep -q "a 15 x 15 Micro QR code: \"micro\"$" "$work/err"
  head -n 10 "$work/text.txt" >"$work/cut.txt"
  expect_failure "read: rows lost" "10 rows of 25 characters: a text picture is square (a wrapped row, or rows lost?)" \
    --read "$work/cut.txt"
}

# half_blocks_of TEXT [PAD]: a text picture of 國 and 一 in half blocks, two
# rows a line; after an odd number of rows the lower halves are PAD (0: 一).
half_blocks_of() {
  sed 's/國/1/g; s/一/0/g' "$1" | awk -v pad="${2:-0}" '
    { rows[NR] = $0 }
    END {
      for (y = 1; y <= NR; y += 2) {
        line = ""
        for (x = 1; x <= length(rows[y]); ++x) {
          upper = substr(rows[y], x, 1); lower = (y < NR) ? substr(rows[y + 1], x, 1) : pad
          line = line (upper == "1" ? (lower == "1" ? "█" : "▀") : (lower == "1" ? "▄" : " "))
        }
        print line
      }
    }'
}

# --form half-blocks and --html.
row_forms() {
  run -n 25 --form half-blocks "$qr"
  half_blocks_of "$samples/qr-tessarin.utf8.txt" >"$work/expected"
  check "half blocks: 25 rows in 13 lines" cmp -s "$work/out" "$work/expected"
  check "half blocks: exit 0" test "$status" -eq 0
  run -n 25 --form half-blocks "$scan/tessarin-qr.png"
  check "half blocks from a PNG, in the module" cmp -s "$work/out" "$work/expected"
  run -n 26 --form half-blocks "$qr"
  "$cli" -n 26 "$qr" >"$work/glyphs.txt"
  half_blocks_of "$work/glyphs.txt" >"$work/expected"
  check "half blocks, an even count" cmp -s "$work/out" "$work/expected"
  # Found, written in half blocks, read back: the same payload.
  run --detect --form half-blocks --payload "$work/found.bin" "$scan/quiet-zone.bmp"
  check "detect in half blocks: exit 0" test "$status" -eq 0
  check "detect in half blocks: 31 rows in 16 lines" test "$(wc -l <"$work/out")" -eq 16
  cp "$work/out" "$work/blocks.txt"
  run --read "$work/blocks.txt" --payload "$work/read.bin"
  check "half blocks read back: exit 0" test "$status" -eq 0
  check "half blocks read back: the same payload" cmp -s "$work/read.bin" "$work/found.bin"
  check "half blocks read back: as modules" grep -q "read: 31 x 31 modules in half blocks, a 25 x 25 QR code" "$work/err"
  run --read "$work/blocks.txt" --check --paste-into terminal
  check "half blocks read --check: exit 0" test "$status" -eq 0
  check "half blocks read --check: as a terminal shows them" \
    grep -q "check: as half blocks pasted into a terminal in DejaVu Sans Mono at 16 px, on light: reads" "$work/err"
  sed 's/ *$//' "$work/blocks.txt" >"$work/trimmed.txt"
  run --read "$work/trimmed.txt" --payload "$work/read.bin"
  check "half blocks trimmed of trailing spaces: the same payload" cmp -s "$work/read.bin" "$work/found.bin"
  run --detect --quiet-zone 1 --form half-blocks --invert "$scan/light-on-dark.png"
  pbm_text "$scan/light-on-dark.png.pbm" 1 一 國 >"$work/inverted.txt"
  # The light modules drawn, the lower halves after the last row too.
  half_blocks_of "$work/inverted.txt" 1 >"$work/expected"
  check "detect in half blocks --invert" cmp -s "$work/out" "$work/expected"
  for args in "--form squares $qr" "--form half-blocks --encoding cp936 $qr"; do
    # shellcheck disable=SC2086
    run $args
    check "usage '$args': exit 2" test "$status" -eq 2
    check "usage '$args': nothing on stdout" test ! -s "$work/out"
  done
  check "cp936 lacks the upper half block" grep -q "code page 936 has no '▀' (U+2580)" "$work/err"
  "$cli" --help >"$work/help"
  check "help lists --form" grep -q -e "--form FORM" "$work/help"
  check "help lists --html" grep -q -e "--html FILE" "$work/help"

  # --html: the rich form, written whole or not at all.
  run -n 25 --html "$work/page.html" --font "$microhei" "$qr"
  check "html: exit 0" test "$status" -eq 0
  check "html: text unchanged" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  { printf '<pre style="font-family:%s,monospace;font-size:16px;line-height:1;text-spacing-trim:space-all">'       "'WenQuanYi Micro Hei'"
    cat "$samples/qr-tessarin.utf8.txt"; printf '</pre>\n'; } >"$work/expected"
  check "html: the page" cmp -s "$work/page.html" "$work/expected"
  run -n 25 --html "$work/page.html" --font "$microhei" --encoding cp936 --background dark "$qr"
  check "html with cp936 text: the page still UTF-8" grep -q "國" "$work/page.html"
  check "html on dark: its greys" grep -q "color:#d4d4d4;background-color:#1e1e1e\">" "$work/page.html"
  run --detect --form half-blocks --html "$work/blocks.html" "$scan/quiet-zone.bmp"
  check "html of half blocks: the text written" cmp -s <(sed '1s/^<pre [^>]*>//; $d' "$work/blocks.html") \
    "$work/blocks.txt"
  printf 'old page' >"$work/old.html"
  run --detect --html "$work/old.html" "$scan/no-code.png"
  check "html, no code found: exit 1" test "$status" -eq 1
  check "html, no code found: old page kept" test "$(cat "$work/old.html")" = "old page"
  cp "$qr" "$work/input.bmp"
  for input in "$work/input.bmp" -; do
    if [ "$input" = - ]; then
      "$cli" -n 25 --html "$work/input.bmp" - <"$work/input.bmp" >"$work/out" 2>"$work/err"
      status=$?
    else
      run --detect --html "$work/input.bmp" "$input"
    fi
    check "html onto the input ($input): exit 2" test "$status" -eq 2
    check "html onto the input ($input): says so" grep -q "^tessarin-cli: --html names the input picture itself" "$work/err"
    check "html onto the input ($input): untouched" cmp -s "$work/input.bmp" "$qr"
  done
  mkfifo "$work/page-fifo"
  run -n 25 --html "$work/page-fifo" "$qr"
  check "html onto a FIFO: exit 1" test "$status" -eq 1
  check "html onto a FIFO: still a FIFO" test -p "$work/page-fifo"
}

# Fonts, glyphs and drawings that cannot be had.
row_paste_errors() {
  expect_failure "not a font" "'/etc/hostname' is not a font file that can be drawn at any size." \
    -n 25 --check --font /etc/hostname "$qr"
  expect_failure "no such font" "no font file or font named 'Tessarin Nonexistent Sans'" \
    -n 25 --check --font "Tessarin Nonexistent Sans" "$qr"
  expect_failure "a glyph no font has" \
    "no installed font has '$(printf '\xf4\x8f\xbf\xbd')' (U+10FFFD), which WenQuanYi Micro Hei lacks." \
    -n 25 --check --render "$work/lacks.png" --font "$microhei" --glyphs "$(printf '\xf4\x8f\xbf\xbd'),a" "$qr"
  check "a glyph no font has: no drawing left" test ! -e "$work/lacks.png"
  cp "$qr" "$work/input.bmp"
  run -n 25 --render "$work/input.bmp" "$work/input.bmp"
  check "render onto the input: exit 2" test "$status" -eq 2
  check "render onto the input: untouched" cmp -s "$work/input.bmp" "$qr"
  run -n 25 --render "$work/no-such-dir/drawn.png" --font "$microhei" "$qr"
  check "render into a missing folder: exit 1" test "$status" -eq 1
  check "render into a missing folder: says where" grep -q "Cannot create file .*no-such-dir/drawn.png" "$work/err"
  check "render into a missing folder: no text" test ! -s "$work/out"
}

# PNG, JPEG and WebP input; encodings and glyphs by name.
row_picture_formats() {
  run -n 25 "$scan/tessarin-qr.png"
  check "PNG input in the default mode" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  # JPEG and WebP, told by content, from files and standard input.
  run -n 25 "$pictures/qr-lossless.webp"
  check "WebP input in the default mode" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  check "WebP: nothing on stderr" test ! -s "$work/err"
  cp "$pictures/qr-lossless.webp" "$work/named-as.bmp"
  run -n 25 "$work/named-as.bmp"
  check "WebP named .bmp is still WebP" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
  run -n 25 "$pictures/qr-grey.jpg"
  check "lossy JPEG, plain conversion: exit 0" test "$status" -eq 0
  check "lossy JPEG, plain conversion: all light" test "$(grep -c 國 "$work/out")" -eq 0
  check "lossy JPEG, plain conversion: the hint" grep -q "no dark module sampled.*--detect" "$work/err"
  "$cli" -n 25 - <"$pictures/qr-grey.jpg" >/dev/null 2>"$work/err"
  check "lossy JPEG on standard input: the hint" grep -q "no dark module sampled" "$work/err"
  run -n 25 --overlay "$work/jpeg-grid.bmp" "$pictures/qr-grey.jpg"
  check "lossy JPEG with --overlay: the hint" grep -q "no dark module sampled" "$work/err"
  for source in file stdin; do
    if [ $source = file ]; then
      run --detect --quiet-zone 0 "$pictures/qr-grey.jpg"
    else
      "$cli" --detect --quiet-zone 0 - <"$pictures/qr-grey.jpg" >"$work/out" 2>"$work/err"
      status=$?
    fi
    check "JPEG --detect from $source: exit 0" test "$status" -eq 0
    check "JPEG --detect from $source: the symbol" \
      cmp -s "$work/out" <(tr -d '\r' <"$samples/qr-tessarin.utf8.txt" | sed -n '3,23{s/^一一//;s/一一$//;p}')
    check "JPEG --detect from $source: scans" grep -q "scans as the picture's code" "$work/err"
  done
  run --detect "$pictures/qr-lossless.webp"
  check "WebP --detect" grep -q "21 x 21 modules" "$work/err"
  expect_failure "truncated JPEG" "JPEG image is not valid (Premature end of JPEG file)" \
    -n 25 "$pictures/truncated.jpg"
  expect_failure "animated WebP" "WebP image is not valid (unsupported feature)" \
    -n 25 "$pictures/animated.webp"

  run -n 25 --encoding CP936 "$qr"
  check "encoding names in any case" cmp -s "$work/out" "$samples/qr-tessarin.cp936.txt"
  run -n 25 --invert --glyphs 'X,-' "$qr"
  check "default mode --glyphs --invert" test "$(head -n 1 "$work/out")" = "XXXXXXXXXXXXXXXXXXXXXXXXX"
  run -n 25 --glyphs '國,一' --encoding cp936 "$qr"
  check "cp936 --glyphs as the code page's bytes" cmp -s "$work/out" "$samples/qr-tessarin.cp936.txt"
  for args in "--glyphs ab $qr" "--glyphs 😀,一 --encoding cp936 $qr" "--quiet-zone 2 $qr" \
    "--paste-into mail --check $qr" "--detect --quiet-zone -1 $qr"; do
    # shellcheck disable=SC2086
    run $args
    check "usage '$args': exit 2" test "$status" -eq 2
  done
}

three_ways_over() {  # three_ways_over PICTURE...: each at four cell counts, in both encodings
  differ=0
  RANDOM=12
  for picture in "$@"; do
    for count in 1 2 $((RANDOM % 40 + 3)) $((RANDOM % 300 + 1)); do
      same_three_ways "$(basename "$picture")" "$picture" -n "$count" || differ=$((differ + 1))
      same_three_ways "$(basename "$picture")" "$picture" -n "$count" --encoding cp936 ||
        differ=$((differ + 1))
    done
  done
  check "sampled, whole and standard input agree on every sample" test "$differ" -eq 0
}

# Three rows, so that they run side by side.
row_three_ways_bmp() {
  three_ways_over "$samples"/bmp/*.bmp "$samples"/regressions/bmp_reader/*
}

row_three_ways_png_and_scans() {
  three_ways_over "$samples"/png/*.png "$samples"/scan/*.bmp
}

row_three_ways_jpeg_and_webp() {
  three_ways_over "$samples"/picture/*.jpg "$samples"/picture/*.webp
}

row_three_ways_text_forms() {
  differ=0
  for picture in "$samples"/bmp/im-1.bmp "$samples"/bmp/im-rle8.bmp "$samples"/png/rgb8.png; do
    for count in 3 25 77; do
      for form in "--invert" "--glyphs #,." "--glyphs █,一 --invert" "--glyphs 國,a --encoding cp936"; do
        # shellcheck disable=SC2086
        same_three_ways "$(basename "$picture") $form" "$picture" -n "$count" $form ||
          differ=$((differ + 1))
      done
    done
  done
  check "every text form streams as the whole conversion writes it" test "$differ" -eq 0
}

row_three_ways_cut_short() {
  differ=0
  for picture in im-1.bmp im-24.bmp im-565.bmp hand-8-short-palette.bmp hand-topdown-24.bmp; do
    size=$(wc -c <"$samples/bmp/$picture")
    for cut in 0 1 2 14 30 54 62 $((size / 2)) $((size - 3)) $((size - 1)); do
      head -c "$cut" "$samples/bmp/$picture" >"$work/cut.bmp"
      same_three_ways "$picture cut at $cut" "$work/cut.bmp" -n 21 || differ=$((differ + 1))
    done
  done
  check "sampled, whole and standard input agree on files cut short" test "$differ" -eq 0
}

row_overlay_safety() {
  # The overlay never costs the user a file.
  cp "$qr" "$work/mine.bmp"
  ln -s "$work/mine.bmp" "$work/link.bmp"
  for target in "$work/mine.bmp" "$work/./mine.bmp" "$work/link.bmp"; do
    run -n 25 --overlay "$target" "$work/mine.bmp"
    check "overlay onto the input ($target): exit 2" test "$status" -eq 2
    check "overlay onto the input ($target): picture kept" cmp -s "$work/mine.bmp" "$qr"
  done
  printf 'old picture' >"$work/old.bmp"
  run -n 2000000000 --overlay "$work/old.bmp" "$qr"
  check "failed conversion: exit 1" test "$status" -eq 1
  check "failed conversion: old overlay file kept" test "$(cat "$work/old.bmp")" = "old picture"
  # A write that fails part-way (the file size limit, its signal ignored).
  (ulimit -f 4 && trap '' XFSZ && "$cli" -n 25 --overlay "$work/old.bmp" "$qr" >/dev/null 2>"$work/err")
  check "write failing part-way: exit 1" test $? -eq 1
  check "write failing part-way: old file kept" test "$(cat "$work/old.bmp")" = "old picture"
  check "write failing part-way: says why" grep -q "Cannot create file" "$work/err"
  mkdir "$work/folder"
  run -n 25 --overlay "$work/folder" "$qr"
  check "overlay onto a folder: exit 1" test "$status" -eq 1
  check "overlay onto a folder: no temporary left" test -z "$(ls -A "$work/folder")"
  check "overlay onto a folder: no temporary beside it" test -z "$(ls -A "$work" | grep tessarin-)"
  # The input read from standard input is the input too.
  "$cli" -n 25 --overlay "$work/mine.bmp" - <"$work/mine.bmp" >/dev/null 2>"$work/err"
  check "overlay onto standard input's file: exit 2" test $? -eq 2
  check "overlay onto standard input's file: picture kept" cmp -s "$work/mine.bmp" "$qr"
  # Nothing but a regular file or a new name is replaced: a FIFO stays a FIFO.
  mkfifo "$work/overlay-fifo"
  run -n 25 --overlay "$work/overlay-fifo" "$qr"
  check "overlay onto a FIFO: exit 1" test "$status" -eq 1
  check "overlay onto a FIFO: says why" grep -q "Not a regular file" "$work/err"
  check "overlay onto a FIFO: still a FIFO" test -p "$work/overlay-fifo"
  # Through a symbolic link to its file, the link kept.
  printf 'old picture' >"$work/linked.bmp"
  ln -s linked.bmp "$work/overlay-link.bmp"
  run -n 25 --overlay "$work/overlay-link.bmp" "$qr"
  check "overlay through a link: exit 0" test "$status" -eq 0
  check "overlay through a link: the link kept" test -L "$work/overlay-link.bmp"
  check "overlay through a link: its file written" test "$(head -c 2 "$work/linked.bmp")" = "BM"
  # A replaced file keeps its permissions.
  printf 'old picture' >"$work/private.bmp"
  chmod 600 "$work/private.bmp"
  run -n 25 --overlay "$work/private.bmp" "$qr"
  check "overlay keeps the mode" test "$(stat -c %a "$work/private.bmp")" = 600
  # A name near the system's limit of 255 bytes.
  long_name=$work/$(printf 'n%.0s' $(seq 1 251)).bmp
  printf 'old picture' >"$long_name"
  run -n 25 --overlay "$long_name" "$qr"
  check "overlay onto a 255-byte name: exit 0" test "$status" -eq 0
  {
    printf 'BM'; le32 $((54 + 48000000)); le32 0; le32 54; le32 40; le32 4000; le32 4000
    printf '\x01\x00\x18\x00'; le32 0; le32 48000000; le32 2835; le32 2835; le32 0; le32 0
    head -c 48000000 /dev/zero
  } >"$work/big.bmp"
  left=0
  signalled=0
  for run_number in 1 2 3; do
    "$cli" -n 3 --overlay "$work/signalled.bmp" "$work/big.bmp" >/dev/null 2>&1 &
    writer=$!
    # Once its temporary file is there, the write has begun: signal it then.
    for _ in $(seq 1 500); do
      if ls -A "$work" | grep -q '^\.tessarin-'; then
        kill -TERM "$writer" 2>/dev/null && signalled=$((signalled + 1))
        break
      fi
      sleep 0.01
    done
    wait "$writer" 2>/dev/null
    [ -n "$(ls -A "$work" | grep '^\.tessarin-')" ] && left=$((left + 1))
    rm -f "$work"/.tessarin-*
  done
  check "signals sent during the write" test "$signalled" -gt 0
  rm -f "$work/big.bmp" "$work/signalled.bmp"
  check "a signal during the write leaves no temporary file" test "$left" -eq 0
  cli_path=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
  qr_path=$(cd "$(dirname "$qr")" && pwd)/$(basename "$qr")
  (cd "$work" && "$cli_path" -n 25 --overlay - "$qr_path" >out-dash 2>err-dash)
  check "--overlay -: exit 2" test $? -eq 2
  check "--overlay -: no file named -" test ! -e "$work/-"
  if [ -w /dev/full ]; then
    "$cli" --help >/dev/full 2>"$work/err"
    check "--help into a full disk: exit 1" test $? -eq 1
    check "--help into a full disk: says why" grep -q "cannot write the help" "$work/err"
    "$cli" -n 25 "$qr" >/dev/full 2>"$work/err"
    check "text into a full disk: exit 1" test $? -eq 1
    check "text into a full disk: says why" grep -q "cannot write the text picture" "$work/err"
  fi
}

row_memory_limits() {
  # Under an address-space limit the budget shrinks with it: a clear message,
  # not a crash.
  # (A sanitizer build reserves its shadow memory at start and cannot run
  # under such a limit at all: then there is nothing to check.)
  if (ulimit -v 600000 && "$cli" --version >/dev/null 2>&1); then
    (ulimit -v 600000 && "$cli" -n 12000 "$qr" >"$work/out" 2>"$work/err")
    check "ulimit -v: exit 1" test $? -eq 1
    check "ulimit -v: Out of memory" test "$(cat "$work/err")" = "Out of memory."
  else
    echo "skipped: this build cannot start under ulimit -v"
  fi
}

row_memory_cgroup() {
  # In a memory cgroup the kernel ends a process that outgrows it: detection
  # in a picture of 100 megapixels (a 25 KB PNG), which the decoder needs
  # three times the picture's size for, says "Out of memory." first. Where
  # no memory cgroup can be made here (not root, no cgroup v1 memory
  # controller), there is nothing to check; nor in a sanitizer build, whose
  # own bookkeeping (shadow memory, freed blocks kept back) counts against
  # the group as well.
  local group=/sys/fs/cgroup/memory/tessarin-test-$$
  if ldd "$cli" 2>/dev/null | grep -q libasan; then
    echo "skipped: a sanitizer build"
    return
  fi
  if ! mkdir "$group" 2>/dev/null; then
    echo "skipped: no memory cgroup can be made here"
    return
  fi
  echo $((300 * 1024 * 1024)) >"$group/memory.limit_in_bytes"
  echo $((300 * 1024 * 1024)) >"$group/memory.memsw.limit_in_bytes" 2>/dev/null
  python3 - "$work/white.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
side = 10000
rows = (b"\0" + b"\xff" * (side // 8)) * side
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n"
    + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
    + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
PY
  sh -c 'echo $$ >"$1/cgroup.procs" && exec "$2" --detect "$3"' sh "$group" "$cli" "$work/white.png" \
    >"$work/out" 2>"$work/err"
  status=$?
  rmdir "$group"
  check "memory cgroup: exit 1, not killed" test "$status" -eq 1
  check "memory cgroup: Out of memory" test "$(cat "$work/err")" = "Out of memory."
}

row_escaping() {
  # Control characters in a name reach the terminal escaped.
  run "$work/new"$'\n'"line.bmp"
  check "file name escaped" grep -q 'new\\nline.bmp' "$work/err"
  check "one line of message" test "$(wc -l <"$work/err")" -eq 1
}

# One row, as CTest runs each (cli.NAME), or all of them in turn.
rows=$(declare -F | awk '$3 ~ /^row_/ { sub(/^row_/, "", $3); print $3 }')
for row in ${3:-$rows}; do
  if ! declare -F "row_$row" >/dev/null; then
    echo "no row '$row'; rows: $(echo $rows)"
    exit 2
  fi
  "row_$row"
done

echo "$passed passed, $failed failed"
test "$failed" -eq 0
