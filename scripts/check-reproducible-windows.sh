#!/usr/bin/env bash
# Builds the Windows program, its ZIP and its installer twice from this checkout, in two build
# folders of different names, and fails unless both give the same bytes and neither program
# holds a path of the checkout or of its build folder. Time stamps come from SOURCE_DATE_EPOCH
# (the last commit's time unless set). Extra arguments go to CMake's configure.
#   scripts/check-reproducible-windows.sh   # folders build-repro-1/ and build-repro-second/
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source-date-epoch.sh
scripts/deps.sh --windows

builds=(build-repro-1 build-repro-second)
for build in "${builds[@]}"; do
  rm -rf "$build"
  start=$SECONDS
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DZL_TESTS=OFF -DZL_BENCH=OFF "$@" >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
  (cd "$build" && cpack -G "ZIP;NSIS" >/dev/null)
  echo "$build: built in $((SECONDS - start)) s"
done

status=0
first=${builds[0]} second=${builds[1]}
compare() { # <file in the build folder>
  if cmp "$first/$1" "$second/$1"; then
    echo "same: $1 ($(stat -c %s "$first/$1") bytes, $(sha256sum <"$first/$1" | cut -c1-16))"
  else
    echo "DIFFERENT: $1" >&2
    status=1
  fi
}
compare app/Project1.exe
compare checker/zhuyin-check.exe
for package in $(cd "$first" && ls zhuyin-lookup-*-win64.zip zhuyin-lookup-*-win64.exe); do
  compare "$package"
done
for build in "${builds[@]}"; do
  for program in app/Project1.exe checker/zhuyin-check.exe; do
    if grep -qaF "$PWD" "$build/$program"; then
      echo "$build/$program holds the path $PWD" >&2
      status=1
    fi
  done
done
exit $status
