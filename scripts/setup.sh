#!/usr/bin/env bash
# Installs what fieldlines needs to build, test and run, from Debian's packages.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libcairo2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  hershey-fonts-data console-setup-linux
  xvfb xdotool x11-utils imagemagick
  desktop-file-utils appstream librsvg2-bin shared-mime-info
  clang libfuzzer-14-dev libclang-rt-14-dev
  python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
