#!/usr/bin/env bash
# Builds the Debian package twice from the last commit, in two clones at two different paths,
# the second under another umask (002, a user with a group of their own) and another time zone
# and with later file times, and compares the two packages byte for byte. Each is built with the
# README's command, `scripts/build.sh --package` (no tests, no benchmarks). Exits non-zero
# when they differ, after showing where (diffoscope when installed, else the members of the two
# archives that differ).
# Usage: scripts/repro-deb.sh [WORK_DIR]   (default: build-repro/, removed and made afresh)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/source-date-epoch.sh
work=$(realpath -m "${1:-build-repro}")
rm -rf "$work" && mkdir -p "$work"

build_deb() {  # clone-folder
  git clone -q --no-hardlinks "$PWD" "$1/src"
  BUILD_DIR="$1/build" "$1/src/scripts/build.sh" --package >"$1/build.log"
  mkdir -p "$1/out" && mv "$1"/build/*.deb "$1/out/"
}
(umask 022 && TZ=UTC build_deb "$work/a")
sleep 1  # files of the second clone get other times
# 13 h 45 min east of UTC (a POSIX rule, so that no time zone data is needed).
(umask 002 && TZ=ZLT-13:45 build_deb "$work/second-build-at-another-path")

a=("$work"/a/out/*.deb)
b=("$work"/second-build-at-another-path/out/*.deb)
if cmp "${a[0]}" "${b[0]}"; then
  echo "identical: $(basename "${a[0]}") $(sha256sum <"${a[0]}" | cut -c1-16)"
  exit 0
fi
echo "the two packages differ" >&2
if command -v diffoscope >/dev/null; then
  diffoscope "${a[0]}" "${b[0]}" >&2 || true
else
  for deb in "${a[0]}" "${b[0]}"; do
    dir=$deb.x && mkdir -p "$dir" && (cd "$dir" && ar x "$deb" && mkdir data && tar -xf data.tar.* -C data)
  done
  diff -r "${a[0]}.x" "${b[0]}.x" >&2 || true
fi
exit 1
