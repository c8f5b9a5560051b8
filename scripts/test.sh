#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs everything, builds and runs every test: once in a normal build (built
# with Debian's hardening flags, the build the Debian package is made of: CTest
# makes it, runs lintian on it and runs it installed), once with AddressSanitizer
# and UndefinedBehaviorSanitizer (built with clang). Then the tests that pin the
# numbers (the extended arithmetic, the golden hashes, the example scripts) once
# more with the software extended arithmetic, and on aarch64 under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

# CMake reads no CPPFLAGS: the preprocessor's flags go with the compilers'.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
CFLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" CXXFLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DFIELDLINES_BENCH=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j "$jobs")

# The browser build: the wasm runner against the native one, the page in headless
# Chromium.
scripts/web.sh --build
npm ci --no-audit --no-fund
node tests/web/wasm_runner_test.js build/bin/fieldlines-replay build-web/bin/fieldlines-replay.js
node tests/web/browser_test.js build-web/site build/bin/fieldlines-replay

# The sanitizer build with clang: the second compiler, warning-free too.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFIELDLINES_SANITIZE=ON -DBUILD_TESTING=ON
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ctest --output-on-failure --no-tests=error -j "$jobs")

# The tests that pin the numbers, and what they need built.
number_targets=(fieldlines-replay soft_extended_mpfr_test sine_cosine_test real6_test
  draw_log_hash_test stored_values_hash_test fan_lanes_test)
number_tests='^(SoftExtended|SineCosine|Real6|Nearest|DrawLogHash|StoredValuesHash|Widths/FanLanesTest|example_log_)'

# The software extended arithmetic on this PC, against the x87 too.
cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DFIELDLINES_SOFT_EXTENDED=ON \
  -DFIELDLINES_WINDOW=OFF
cmake --build build-soft -j "$jobs" --target "${number_targets[@]}" soft_extended_x87_test trace_step_test
(cd build-soft && ctest --output-on-failure --no-tests=error -j "$jobs" -R "$number_tests|^FastStep")

# aarch64: the cross build, statically linked, run under qemu.
cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=ON -DFIELDLINES_WINDOW=OFF
cmake --build build-aarch64 -j "$jobs" --target "${number_targets[@]}"
(cd build-aarch64 && ctest --output-on-failure --no-tests=error -j "$jobs" -R "$number_tests")
