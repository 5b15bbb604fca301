#!/usr/bin/env bash
# Installs the Debian packages this project needs that the machine lacks.
# Checks first, so a machine that has them all pays only for the dpkg queries.
# Usage: scripts/deps.sh [--build | --windows] [extra-package ...]
#   (none): what the build, its tests and benchmarks and the checks of the code need.
#   --build: only what building the program and its Debian package needs (the compiler, CMake,
#   Qt, ICU and the display libraries, dpkg's tools), and no developer tool: the README's install
#   line, which builds neither tests nor benchmarks.
#   --windows: the first set and what the Windows build needs: the MinGW-w64 cross compiler,
#   GoogleTest's source, Wine to run the tests, Xvfb for a display, NSIS for the installer, Python
#   for the icon, unzip and pgrep for the package tests, and the zh_TW locale under which they
#   run the installer.
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config git
  libicu-dev qt6-base-dev libxcb1-dev libwayland-dev
  dpkg-dev file
)
packages=("${build_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-comic-neue fonts-arphic-uming qt6-translations-l10n
  desktop-file-utils libglib2.0-bin
  lintian devscripts appstream weston qt6-wayland xvfb
  clang-format
)
case ${1:-} in
--build)
  shift
  packages=("${build_packages[@]}") ;;
--windows)
  shift
  packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 xauth nsis python3 unzip procps
    locales-all) ;;
esac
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
