#!/usr/bin/env bash
# Installs, builds and runs every test: once in a normal build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# The browser build: the wasm runner against the native one, the page in headless
# Chromium.
scripts/web.sh --build
npm ci --no-audit --no-fund
node tests/web/wasm_runner_test.js build/bin/fieldlines-replay build-web/bin/fieldlines-replay.js
node tests/web/browser_test.js build-web/site build/bin/fieldlines-replay

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFIELDLINES_SANITIZE=ON -DFIELDLINES_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ctest --output-on-failure -j "$jobs")
