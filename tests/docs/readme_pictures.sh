#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's pictures are current: every README command that writes one of them
# (fieldlines-replay ... --snapshot docs/NAME.png) draws it again, byte for byte.
#
#   readme_pictures.sh SOURCE_DIR FIELDLINES_REPLAY
set -euo pipefail
source_dir=$1 replay=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count=0
while read -r line; do
  picture=$(grep -o 'docs/[A-Za-z0-9_-]*\.png' <<<"$line")
  read -r -a words <<<"${line//$picture/$out/$(basename "$picture")}"
  status=0
  (cd "$source_dir" && "$replay" "${words[@]:1}") || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || { echo "FAIL: '$line' ended with $status"; exit 1; }
  cmp "$out/$(basename "$picture")" "$source_dir/$picture" ||
    { echo "FAIL: $picture is not what '$line' draws now"; exit 1; }
  count=$((count + 1))
done < <(grep -E '^ +build/bin/fieldlines-replay .*--snapshot docs/[A-Za-z0-9_-]+\.png' "$source_dir/README.md")
[ "$count" -gt 0 ] || { echo "FAIL: no picture command in the README"; exit 1; }
echo "PASS: $count pictures"
