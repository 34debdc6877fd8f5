#!/usr/bin/env bash
# Every text of the program's own that the window shows has a translation in
# each .ts file, and no translation is left for a text that is gone.
#   translations_complete.sh LUPDATE APP_SOURCE_DIR
set -euo pipefail
lupdate=$1
app=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for ts in "$app"/translations/*.ts; do
  copy="$scratch/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent -locations none "$app"/*.cpp "$app"/*.h "$app"/*.ui -ts "$copy"
  if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$copy"; then
    echo "$(basename "$ts"): texts above lack a translation or are no longer used" >&2
    status=1
  fi
  if ! cmp -s "$ts" "$copy"; then
    diff "$ts" "$copy" >&2 || true
    echo "$(basename "$ts") is not what lupdate makes of the sources" >&2
    status=1
  fi
done
exit $status
