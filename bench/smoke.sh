#!/usr/bin/env bash
# Runs every benchmark once, briefly, to show that it builds and runs; checks no timing.
# Usage: bench/smoke.sh [build-dir]   (default: build, or $BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD_DIR:-build}}
shopt -s nullglob
benches=("$build"/bench/*_bench "$build"/bench/qt/*_bench)
if ((${#benches[@]} == 0)); then
  echo "no benchmarks in $build/bench (is Google Benchmark installed? ZL_BENCH=ON?)" >&2
  exit 1
fi
for b in "${benches[@]}"; do
  echo "== $b"
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01
done
