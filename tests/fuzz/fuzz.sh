#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the libFuzzer targets with Debian's clang.
#
#   tests/fuzz/fuzz.sh build OUT                   builds every target into OUT
#   tests/fuzz/fuzz.sh run TARGET SECONDS OUT [N]  fuzzes TARGET for SECONDS with N workers
#   tests/fuzz/fuzz.sh regressions OUT             replays the kept regression inputs
#   tests/fuzz/fuzz.sh check OUT SECONDS           build, regressions, then every target
#                                                  for SECONDS (the test suite's short run)
#
# Targets: script_parser (the runner's script format), setup_parser (the setup
# format, file and address forms), cp866 (UTF-8 -> code page 866
# and the command line), session (whole sessions of the program in process; its core
# is built with clang by CMake under OUT/core). New inputs go to OUT/corpus/TARGET,
# crashes to OUT/artifacts.
# Exit status 77 when clang or its fuzzer runtime is missing (the test is skipped).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
targets=(script_parser setup_parser cp866 session)
CXX=${FUZZ_CXX:-clang++}

sources_of() {
  case "$1" in
    script_parser) echo "$root/platform/headless/script.cpp $root/platform/cp866.cpp" ;;
    setup_parser) echo "$root/charges/setup_format.cpp $root/charges/charge_table.cpp $root/platform/assertion.cpp $root/platform/cp866.cpp" ;;
    cp866) echo "$root/platform/cp866.cpp $root/platform/command_line.cpp $root/platform/texts_table.cpp $here/console_stub.cpp" ;;
    session) echo "" ;;
    *) echo "fuzz.sh: unknown target '$1' (targets: ${targets[*]})" >&2; exit 2 ;;
  esac
}

have_clang() {
  command -v "$CXX" >/dev/null 2>&1 || { echo "fuzz.sh: $CXX not found" >&2; return 1; }
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    "$CXX" -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null ||
    { echo "fuzz.sh: $CXX has no libFuzzer runtime" >&2; return 1; }
}

flags=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

# The program's core and headless backend, instrumented, for the session target.
build_core() {
  local out=$1
  local cflags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
  ASAN_OPTIONS=detect_leaks=0 cmake -S "$root" -B "$out/core" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_C_COMPILER="${FUZZ_CC:-clang}" \
    -DFIELDLINES_WINDOW=OFF -DFIELDLINES_BENCH=OFF -DCMAKE_CXX_FLAGS="$cflags" >/dev/null
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$out/core" -j "$(nproc)" \
    --target fieldlines_core fieldlines_headless >/dev/null
  "$CXX" -std=c++20 -g -O1 -Wall -Wextra -ffp-contract=off "${flags[@]}" -I "$root" \
    "$here/session_fuzz.cpp" "$out/core/platform/headless/libfieldlines_headless.a" \
    "$out/core/libfieldlines_core.a" \
    -lpng -lz -lpthread -o "$out/session_fuzz"
}

build() {
  local out=$1
  mkdir -p "$out"
  build_core "$out"
  for t in "${targets[@]}"; do
    [ "$t" = session ] && continue
    # shellcheck disable=SC2046
    "$CXX" -std=c++20 -g -O1 -Wall -Wextra -ffp-contract=off "${flags[@]}" \
      -I "$root" "$here/${t}_fuzz.cpp" $(sources_of "$t") -o "$out/${t}_fuzz"
  done
}

corpus_dir() {
  local out=$1 t=$2
  mkdir -p "$out/corpus/$t" "$out/artifacts"
  echo "$out/corpus/$t"
}

run() {
  local t=$1 seconds=$2 out=$3 workers=${4:-1}
  sources_of "$t" >/dev/null
  [ -x "$out/${t}_fuzz" ] || build "$out"
  local corpus
  corpus=$(corpus_dir "$out" "$t")
  local dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  # Whole sessions need long inputs from the start.
  local len=()
  [ "$t" = session ] && len=(-len_control=0)
  local parallel=()
  [ "$workers" -gt 1 ] && parallel=(-fork="$workers" -ignore_crashes=0)
  "$out/${t}_fuzz" "${dict[@]}" "${len[@]}" "${parallel[@]}" -max_total_time="$seconds" -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t-" "$corpus" "$here/corpus/$t"
}

regressions() {
  local out=$1
  for t in "${targets[@]}"; do
    [ -x "$out/${t}_fuzz" ] || build "$out"
    local cases=("$here/regressions/$t"/*)
    [ -e "${cases[0]}" ] || continue
    "$out/${t}_fuzz" -runs=1 "${cases[@]}"
  done
}

case "${1:-}" in
  build) have_clang || exit 77; build "${2:?OUT}" ;;
  run) have_clang || exit 77; run "${2:?TARGET}" "${3:?SECONDS}" "${4:?OUT}" "${5:-1}" ;;
  regressions) have_clang || exit 77; regressions "${2:?OUT}" ;;
  check)
    have_clang || exit 77
    out=${2:?OUT}; seconds=${3:?SECONDS}
    build "$out"
    regressions "$out"
    for t in "${targets[@]}"; do run "$t" "$seconds" "$out"; done
    ;;
  *) sed -n '3,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
