#!/usr/bin/env bash
# Regenerates x87-reference.txt from the hardware's x87 arithmetic, with the
# write_x87_table program of an x86 build. Usage: make_x87_table.sh BUILD_DIR
set -euo pipefail
writer=$(cd "$1" && pwd)/tests/write_x87_table
cd "$(dirname "$0")"
"$writer" >x87-reference.txt
wc -l x87-reference.txt
