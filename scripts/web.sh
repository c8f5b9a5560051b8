#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the browser version into build-web/site/ (the
# page, fieldlines.js, fieldlines.wasm and the icon) and the wasm runner, and serves
# the site on http://127.0.0.1:8000/.
#   scripts/web.sh [--build]   --build: build only, do not serve
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
case "${1:-}" in
  "") ;;
  --build) serve=0 ;;
  *) echo "usage: $0 [--build]" >&2; exit 2 ;;
esac
scripts/setup.sh build web
# Debian's Emscripten runs its tools on node with Debian's shared node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)"
echo "The site is in build-web/site/ ($(du -cb build-web/site/fieldlines.js build-web/site/fieldlines.wasm | tail -1 | cut -f1) bytes of js and wasm)."
if [ "$serve" = 1 ]; then
  echo "Serving it on http://127.0.0.1:8000/ (Ctrl+C ends)."
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
fi
