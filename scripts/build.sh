#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Extra arguments go to CMake's configure.
# With --package first: the program alone, without tests or benchmarks, and then its package
# (on Linux build/zhuyin-lookup_<version>_amd64.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source-date-epoch.sh
package=
if [ "${1:-}" = --package ]; then
  shift
  package=1
  set -- -DZL_TESTS=OFF -DZL_BENCH=OFF "$@"
fi
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ -n "$package" ]; then cmake --build "$build" --target package; fi
