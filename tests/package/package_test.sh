#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package and the manual pages, as a user gets them.
#
#   package_test.sh build BUILD_DIR          cpack makes BUILD_DIR/package/*.deb
#   package_test.sh lintian BUILD_DIR        lintian: no error, no warning
#   package_test.sh install BUILD_DIR SRC    unpacked into a scratch root (dpkg -x),
#                                            the installed programs run
#   package_test.sh man BUILD_DIR            the built manual pages render without a
#                                            warning and name every option of --help
#
# Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail

mode=$1 build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; exit 77; }; }
deb() {
  local debs=("$build"/package/fieldlines_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package in $build/package: ${debs[*]}"
  echo "${debs[0]}"
}

# A manual page renders without a warning; its source names every option of --help.
check_page() {
  local page=$1 help=$2
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page failed: $warnings"
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  local text
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "$page does not describe $option"
  done
}

case "$mode" in
  build)
    need dpkg-shlibdeps
    rm -rf "$build/package"
    (cd "$build" && cpack -G DEB --config CPackConfig.cmake) || fail "cpack failed"
    deb >/dev/null
    ;;
  lintian)
    need lintian
    package=$(deb)
    # Lintian's AppStream check is the validator's verdict, which window_validate_data
    # reads itself, remark by remark (a newer AppStream warns that no homepage is
    # named, and none is until a real one exists).
    suppress=()
    if grep -qx appstream-metadata-validation-failed <<<"$(lintian-explain-tags --list-tags)"; then
      suppress=(--suppress-tags appstream-metadata-validation-failed)
    fi
    lintian --info --fail-on error,warning "${suppress[@]}" "$package" || fail "lintian: errors or warnings in $package"
    ;;
  install)
    need dpkg
    need man
    source_dir=$3
    package=$(deb)
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg -x "$package" "$root"
    for path in usr/bin/fieldlines usr/bin/fieldlines-replay usr/share/doc/fieldlines/copyright \
                usr/share/doc/fieldlines/changelog.gz usr/share/man/man1/fieldlines.1.gz \
                usr/share/man/man1/fieldlines-replay.1.gz \
                usr/share/applications/io.github.fieldlines.fieldlines.desktop \
                usr/share/metainfo/io.github.fieldlines.fieldlines.metainfo.xml \
                usr/share/icons/hicolor/48x48/apps/io.github.fieldlines.fieldlines.png; do
      [ -f "$root/$path" ] || fail "the package has no $path"
    done
    for program in fieldlines fieldlines-replay; do
      ! readelf --section-headers "$root/usr/bin/$program" | grep -q -E '\.symtab|\.debug_' ||
        fail "$program is not stripped"
    done
    # The installed runner draws the README's picture byte for byte.
    replay=$root/usr/bin/fieldlines-replay
    status=0
    (cd "$root" && "$replay" --script "$source_dir/tests/scripts/picture.txt" --snapshot picture.png) || status=$?
    [ "$status" -eq 3 ] || [ "$status" -eq 0 ] || fail "the installed fieldlines-replay ended with $status"
    cmp "$root/picture.png" "$source_dir/docs/picture.png" || fail "the installed runner drew another picture"
    for program in "$root/usr/bin/fieldlines" "$replay"; do
      "$program" --version | grep -q "MIT" || fail "$program --version names no licence"
    done
    check_page "$root/usr/share/man/man1/fieldlines.1.gz" "$("$root/usr/bin/fieldlines" --help)"
    check_page "$root/usr/share/man/man1/fieldlines-replay.1.gz" "$("$replay" --help)"
    ;;
  man)
    need man
    for page in fieldlines fieldlines-replay; do
      [ -f "$build/man/$page.1.gz" ] || fail "$build/man/$page.1.gz was not built"
      check_page "$build/man/$page.1.gz" "$("$build/bin/$page" --help)"
    done
    ;;
  *) sed -n '3,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
echo "PASS: $mode"
