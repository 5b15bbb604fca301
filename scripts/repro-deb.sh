#!/usr/bin/env bash
# Builds the Debian package twice from the last commit, in two clones at two different paths,
# the second built under another umask and with later file times, and compares the two
# packages byte for byte. Exits non-zero when they differ, after showing where (diffoscope when
# installed, else the members of the two archives that differ).
# Usage: scripts/repro-deb.sh [WORK_DIR]   (default: build-repro/, removed and made afresh)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/source-date-epoch.sh
work=$(realpath -m "${1:-build-repro}")
rm -rf "$work" && mkdir -p "$work"

# Only what the package holds is built: the program, its icons, its manual pages and changelog.
build_deb() {  # clone-folder
  git clone -q --no-hardlinks "$PWD" "$1/src"
  cmake -S "$1/src" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZL_TESTS=OFF \
    -DZL_BENCH=OFF >"$1/configure.log"
  cmake --build "$1/build" -j"$(nproc)" --target Project1 zl_icons zl_gzipped >"$1/build.log"
  # cpack gives the archive's own members (debian-binary, control.tar, data.tar) the modes the
  # umask leaves, where dpkg-deb writes fixed ones: packages are made under Debian's usual 022.
  (umask 022 && cpack -G DEB --config "$1/build/CPackConfig.cmake" -B "$1/out" >"$1/cpack.log")
}
build_deb "$work/a"
sleep 1  # files of the second clone get other times
(umask 002 && build_deb "$work/second-build-at-another-path")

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
