#!/usr/bin/env bash
# Installs the Debian packages this project needs that the machine lacks.
# Checks first, so a machine that has them all pays only for the dpkg queries.
# Usage: scripts/deps.sh [--windows] [extra-package ...]
#   --windows: also what the Windows build needs: the MinGW-w64 cross compiler, GoogleTest's
#   source, Wine to run the tests, Xvfb for a display, NSIS for the installer, Python for the
#   icon, unzip and pgrep for the package tests, and the zh_TW locale under which they run the
#   installer.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  fonts-dejavu-core fonts-comic-neue fonts-arphic-uming
  desktop-file-utils dpkg-dev file libglib2.0-bin
  lintian devscripts appstream weston qt6-wayland libxcb1-dev xvfb
  clang-format
)
if [ "${1:-}" = --windows ]; then
  shift
  packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 xvfb xauth nsis python3 unzip procps
    locales-all)
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
