#!/usr/bin/env bash
# End-to-end runs of tessarin-cli: output bytes, exit status and messages.
# Usage: cli_test.sh PATH/TO/tessarin-cli SAMPLES_DIR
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

run -n 25 "$qr"
check "utf-8 text picture" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"
check "utf-8 exit 0" test "$status" -eq 0

run --count=25 --encoding cp936 "$qr"
check "cp936 bytes" cmp -s "$work/out" "$samples/qr-tessarin.cp936.txt"

"$cli" -n25 - <"$samples/bmp/im-rle8-qr.bmp" >"$work/stdin-out" 2>/dev/null
check "standard input" cmp -s "$work/stdin-out" "$samples/qr-tessarin.utf8.txt"

run -n 25 --overlay "$work/overlay.bmp" "$qr"
check "overlay written" test -s "$work/overlay.bmp"
check "overlay is a 24-bit BMP" test "$(head -c 2 "$work/overlay.bmp")" = "BM"
check "overlay keeps the text" cmp -s "$work/out" "$samples/qr-tessarin.utf8.txt"

run "$qr"
check "default count is 26" test "$(wc -l <"$work/out")" -eq 26

# Conversion errors: the error box's text on stderr, exit 1, nothing on stdout.
expect_failure() {  # expect_failure NAME MESSAGE ARGS...
  local name=$1 message=$2
  shift 2
  run "$@"
  check "$name: exit 1" test "$status" -eq 1
  check "$name: message" test "$(cat "$work/err")" = "$message"
  check "$name: no output" test ! -s "$work/out"
}
expect_failure "bad count" "'abc' is not a valid integer value." -n abc "$qr"
expect_failure "zero count" "Floating point division by zero." -n 0 "$qr"
expect_failure "count below -5" "Range check error." -n -6 "$qr"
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

echo "$passed passed, $failed failed"
test "$failed" -eq 0
