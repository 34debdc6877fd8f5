#!/usr/bin/env bash
# The window program's own command line, and how fast it ends.
# Usage: startup_test.sh PATH/TO/tessarin SAMPLES_DIR
set -u
tessarin=$1
samples=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}

# Help and version need no display: a stale one must not matter either.
for option in --help -h --version; do
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99 "$tessarin" "$option" >"$work/out" 2>"$work/err"
  check "$option: exit 0" test $? -eq 0
  check "$option: nothing on stderr" test ! -s "$work/err"
done
env -u DISPLAY "$tessarin" --help >"$work/out"
check "--help: the usage" grep -q "^Usage: tessarin \[--\] \[FILE\]" "$work/out"
env -u DISPLAY "$tessarin" --version >"$work/out"
check "--version: name and version" grep -qE "^tessarin [0-9]+\.[0-9]+\.[0-9]+$" "$work/out"

export QT_QPA_PLATFORM=offscreen TESSARIN_QUIT_WHEN_SHOWN=1
"$tessarin" --bogus >"$work/out" 2>"$work/err"
check "unknown option: exit 2" test $? -eq 2
check "unknown option: says which" grep -q "unknown option '--bogus'" "$work/err"

# Closing ends the program at once, though the verdict on the picture (here
# one tiled with finder patterns, minutes of work) has only begun.
bash "$here/make_finders.sh" "$work/finders.bmp" 600
cp "$work/finders.bmp" "$work/--"
start=$(date +%s%N)
(cd "$work" && timeout 60 "$tessarin" -- -- >/dev/null 2>&1)
status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
check "-- FILE: exit 0" test "$status" -eq 0
check "closing during a verdict: ended in ${elapsed_ms} ms" test "$elapsed_ms" -lt 5000

echo "$passed passed, $failed failed"
test "$failed" -eq 0
