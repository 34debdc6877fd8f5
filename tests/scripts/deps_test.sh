#!/usr/bin/env bash
# ensure_packages (scripts/deps.sh) as a user who is not root: through sudo,
# DEBIAN_FRONTEND reaches apt-get; without sudo, it says what to install
# and fails. Fake id, sudo, dpkg-query and apt-get stand in for the real ones.
#   deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir "$fake/bin"
for tool in bash grep env cat; do ln -s "$(command -v "$tool")" "$fake/bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$fake/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$fake/bin/dpkg-query"  # nothing is installed
printf '#!/bin/sh\necho "apt-get $* frontend=$DEBIAN_FRONTEND" >>"%s/apt.log"\n' "$fake" \
  >"$fake/bin/apt-get"
# As sudo's env_reset does, only PATH is kept.
printf '#!/bin/sh\nexec env -i PATH="$PATH" "$@"\n' >"$fake/sudo"
chmod +x "$fake/bin/id" "$fake/bin/dpkg-query" "$fake/bin/apt-get" "$fake/sudo"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# With sudo: both apt-get calls, the install one noninteractive.
mkdir "$fake/with-sudo" && ln -s "$fake/sudo" "$fake/with-sudo/sudo"
PATH="$fake/bin:$fake/with-sudo" bash -c "source '$source_dir/scripts/deps.sh'; ensure_packages pkg-a pkg-b" \
  >/dev/null || fail "ensure_packages failed through sudo"
grep -q "^apt-get install .*pkg-a pkg-b frontend=noninteractive$" "$fake/apt.log" ||
  fail "DEBIAN_FRONTEND did not reach apt-get install: $(cat "$fake/apt.log")"

# Without sudo: a message naming the packages, exit 1, no apt-get run.
rm "$fake/apt.log"
if message=$(PATH="$fake/bin" bash -c "source '$source_dir/scripts/deps.sh'; ensure_packages pkg-a" 2>&1); then
  fail "ensure_packages succeeded without root or sudo"
fi
grep -q "These Debian packages are missing: pkg-a" <<<"$message" || fail "no message: $message"
grep -q "apt-get install --no-install-recommends pkg-a" <<<"$message" || fail "no command: $message"
[ ! -e "$fake/apt.log" ] || fail "apt-get ran without root"

[ "$failures" -eq 0 ] && echo "deps_test: all checks passed"
exit "$failures"
