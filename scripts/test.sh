#!/usr/bin/env bash
# Installs everything, builds and runs every test: once in a normal build (built
# with Debian's hardening flags, the build the Debian package is made of: CTest
# makes it, runs lintian on it and runs it installed), once with AddressSanitizer
# and UndefinedBehaviorSanitizer.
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

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFIELDLINES_SANITIZE=ON -DBUILD_TESTING=ON
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ctest --output-on-failure --no-tests=error -j "$jobs")
