#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures what each way of setting up fieldlines installs on a minimal Debian made
# for the purpose (debootstrap --variant=minbase), for the README's figures:
#
#   scripts/setup_sizes.sh [--release NAME] [--deb FILE.deb] WORK_DIR
#
# run.sh's lists (build, run), test.sh's lists (run, build, test, web) and, with
# --deb, the Debian package by itself, each in a fresh copy of the system: packages,
# download, disk space and the wall time of the installation (with its apt-get
# update). Needs root, debootstrap and Debian's mirror; WORK_DIR takes a few GB.
set -euo pipefail
cd "$(dirname "$0")/.."
release=bookworm
deb=""
while [ $# -gt 1 ]; do
  case "$1" in
    --release) release=$2; shift 2 ;;
    --deb) deb=$(realpath "$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { sed -n '3,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
work=$1
mkdir -p "$work"
base=$work/$release
if [ ! -d "$base/usr" ]; then
  debootstrap --variant=minbase "$release" "$base" http://deb.debian.org/debian >"$work/debootstrap.log"
fi

# measure NAME COMMAND...: in a fresh copy of the base, COMMAND as root in it.
measure() {
  local name=$1 root=$work/$1
  shift
  rm -rf "$root"
  cp -a "$base" "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$root/src"
  cp -a scripts "$root/src/"
  [ -n "$deb" ] && cp "$deb" "$root/tmp/"
  mount -t proc proc "$root/proc"
  chroot "$root" apt-get update -qq
  chroot "$root" apt-get clean
  local packages0 disk0 start end
  packages0=$(chroot "$root" dpkg-query -W | wc -l)
  disk0=$(du -sk --exclude=proc --exclude=var/cache/apt "$root" | cut -f1)
  start=$(date +%s.%N)
  chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@" >"$work/$name.log" 2>&1 ||
    { umount "$root/proc"; echo "$name failed: see $work/$name.log" >&2; exit 1; }
  end=$(date +%s.%N)
  local packages1 disk1 download
  packages1=$(chroot "$root" dpkg-query -W | wc -l)
  disk1=$(du -sk --exclude=proc --exclude=var/cache/apt "$root" | cut -f1)
  download=$(du -sb "$root/var/cache/apt/archives" | cut -f1)
  umount "$root/proc"
  printf '%-10s %5d packages  %6.1f MB download  %6d MiB on disk  %5.0f s\n' "$name" \
    $((packages1 - packages0)) "$(bc <<<"scale=1; $download / 1000000")" $(((disk1 - disk0) / 1024)) "$(bc <<<"$end - $start")"
  rm -rf "$root"
}

echo "Debian $release, minimal (debootstrap --variant=minbase):"
measure run.sh bash /src/scripts/setup.sh build run
measure test.sh bash /src/scripts/setup.sh run build test web
if [ -n "$deb" ]; then
  measure package apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")"
fi
