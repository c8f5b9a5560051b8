#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs from Debian's packages what fieldlines needs, by need:
#
#   scripts/setup.sh [--print] [run] [build] [test] [web]
#
# run: what the built programs need to run; build: what building them needs;
# test: what the tests, benchmarks, fuzzing and the Debian package need; web: the
# browser build and its tests (Emscripten, Chromium, Node.js and npm). Without a
# list name, the first three. --print names the packages of the lists instead of
# installing what is missing.
#
# Names must exist on Debian 12 and 13 alike. An entry "a|b" is satisfied by either
# package and installs the first that the archive has (a library renamed between
# releases); "package@command" is satisfied by the command on PATH whatever package
# brought it (node and npm may come from elsewhere and conflict with Debian's).
set -euo pipefail

run_packages=(
  libsdl2-2.0-0 "libpng16-16t64|libpng16-16" zlib1g "libcairo2|libcairo2t64"
)
build_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libcairo2-dev
  hershey-fonts-data console-setup-linux
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  python3
  xvfb xdotool x11-utils imagemagick
  desktop-file-utils appstream librsvg2-bin shared-mime-info
  pandoc groff-base lintian
  libmpfr-dev libgmp-dev
  # The aarch64 build under emulation: the cross compiler, qemu, and the arm64
  # libraries it links statically (Debian's multiarch packages).
  g++-aarch64-linux-gnu "qemu-user-static|qemu-user"
  libpng-dev:arm64 zlib1g-dev:arm64 libcairo2-dev:arm64 libgtest-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64
)
web_packages=(
  emscripten chromium nodejs@node npm@npm
)

print=false
lists=()
for arg in "$@"; do
  case "$arg" in
    --print) print=true ;;
    run | build | test | web) lists+=("$arg") ;;
    *) echo "usage: $0 [--print] [run] [build] [test] [web]" >&2; exit 2 ;;
  esac
done
[ ${#lists[@]} -eq 0 ] && lists=(run build test)

wanted=()
for list in "${lists[@]}"; do
  declare -n entries="${list}_packages"
  wanted+=("${entries[@]}")
  unset -n entries
done

if $print; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

installed() {
  # A package installed for two architectures answers twice: ask for this one's.
  local name="$1"
  if [[ "$name" != *:* ]] && dpkg-query -W "$name:$(dpkg --print-architecture)" >/dev/null 2>&1; then
    name="$name:$(dpkg --print-architecture)"
  fi
  [ "$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null)" = "install ok installed" ]
}

# Entries that nothing on the machine satisfies yet.
missing=()
for entry in "${wanted[@]}"; do
  if [[ "$entry" == *@* ]]; then
    command -v "${entry#*@}" >/dev/null 2>&1 || installed "${entry%@*}" || missing+=("${entry%@*}")
    continue
  fi
  IFS='|' read -r -a choices <<<"$entry"
  found=false
  for p in "${choices[@]}"; do
    if installed "$p"; then found=true; break; fi
  done
  $found || missing+=("$entry")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Packages of another architecture need it known to dpkg before the update.
for entry in "${missing[@]}"; do
  if [[ "$entry" == *:* ]]; then
    arch="${entry##*:}"
    dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
  fi
done
$sudo apt-get update
packages=()
for entry in "${missing[@]}"; do
  IFS='|' read -r -a choices <<<"$entry"
  pick="${choices[0]}"
  for p in "${choices[@]}"; do
    policy=$(apt-cache policy "$p" 2>/dev/null)
    if [[ "$policy" == *"Candidate: "[0-9]* ]]; then pick="$p"; break; fi
  done
  packages+=("$pick")
done
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${packages[@]}"
