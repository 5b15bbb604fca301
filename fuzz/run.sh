#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 and runs each for a bounded time, from the committed
# seeds, under AddressSanitizer and UndefinedBehaviorSanitizer (the scan's campaign under UBSan
# and the library's bounds checks, then what it kept under both). Exits non-zero on any finding;
# the input that caused it is left in the work folder (crash-*, timeout-*, oom-*, leak-*).
# Usage: fuzz/run.sh [seconds per target, default 60] [load|scan|view_map|checker ...]
# Environment: FUZZ_BUILD_DIR (build-fuzz), FUZZ_WORK_DIR (<build>/fuzz-work),
#              FUZZ_SKIP_BUILD=1 to run what is built.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(load scan view_map checker)
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  echo "seconds must be a positive number (libFuzzer takes 0 as no limit)" >&2
  exit 2
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
work=${FUZZ_WORK_DIR:-$build/fuzz-work}

if [[ ${FUZZ_SKIP_BUILD:-} != 1 ]]; then
  scripts/deps.sh clang-14 libclang-rt-14-dev
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DZL_FUZZ=ON -DZL_WINDOW=OFF -DZL_TESTS=OFF -DZL_BENCH=OFF >/dev/null
  build_targets=("${targets[@]/%/_fuzzer}")
  [[ " ${targets[*]} " == *" scan "* ]] && build_targets+=(scan_asan_check)
  cmake --build "$build" --target "${build_targets[@]}"
fi

failed=()
for target in "${targets[@]}"; do
  corpus=$work/$target-corpus
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$work/$target-")
  # The load's memory follows its input, a few KiB here: an allocation of 64 MiB means it
  # believed a length written in the file (\binN, \ucN).
  [[ $target == load || $target == checker ]] && options+=(-dict=fuzz/rtf.dict -malloc_limit_mb=64)
  # A lookup's work grows with the table and its occurrences; 512 bytes hold a dozen table
  # lines, wrapped (the width is at most 40), which every rule of the scan needs, and let a long
  # campaign run ten times as many inputs as libFuzzer's 4 KiB would.
  [[ $target == scan ]] && options+=(-max_len=512)
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/${target}_fuzzer" "${options[@]}" "$corpus" "fuzz/corpus/$target"; then
    failed+=("$target")
  elif [[ $target == scan ]]; then
    # The scan's campaign runs without AddressSanitizer; every input it kept, and the seeds,
    # run once more on the core built with it.
    echo "== scan: what the campaign kept, under AddressSanitizer"
    if ! "$build/fuzz/scan_asan_check" -runs=0 -timeout=5 -rss_limit_mb=2048 \
      -artifact_prefix="$work/scan-asan-" "$corpus" "fuzz/corpus/scan"; then
      failed+=("scan (AddressSanitizer)")
    fi
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $work)" >&2
  exit 1
fi
