#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need, builds and starts fieldlines in a
# window; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target fieldlines
exec build/bin/fieldlines "$@"
