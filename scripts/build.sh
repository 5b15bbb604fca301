#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Extra arguments go to CMake's configure.
# With --package first: the program alone, without tests or benchmarks, and then its package
# (on Linux build/zhuyin-lookup_<version>_amd64.deb). With ZL_NO_WARNINGS=1, as in CI, any
# warning fails it (scripts/no-warnings.sh); BUILD_TARGETS builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source-date-epoch.sh
source scripts/no-warnings.sh
package=
if [ "${1:-}" = --package ]; then
  shift
  package=1
  set -- -DZL_TESTS=OFF -DZL_BENCH=OFF "$@"
fi
build=${BUILD_DIR:-build}
# shellcheck disable=SC2046 # none or one word
build_step cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  $(werror_args) "$@" >/dev/null
# shellcheck disable=SC2086 # BUILD_TARGETS: the targets to build, blank-separated; all if unset
build_step cmake --build "$build" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
if [ -n "$package" ]; then build_step cmake --build "$build" --target package; fi
