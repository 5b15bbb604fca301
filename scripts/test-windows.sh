#!/usr/bin/env bash
# Installs what is missing, cross-builds for Windows into build-windows/ (or $BUILD_DIR) and runs
# the Windows tests under Wine. Extra arguments go to CMake's configure. With ZL_NO_WARNINGS=1,
# as in CI, any warning fails the build (scripts/no-warnings.sh). Without a display the
# whole run goes on a virtual one (xvfb-run), since Wine's desktop keeps the display it started
# with and the build already runs test programs to list their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source-date-epoch.sh
source scripts/no-warnings.sh
scripts/deps.sh --windows
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a "$0" "$@"; fi

build=${BUILD_DIR:-build-windows}
# A Wine server left from an earlier run may hold another display: stop this build's own.
if [ -d "$build/wineprefix" ]; then WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true; fi
# The toolchain is the build folder's from its first configure: given again, CMake warns that it
# goes unused.
toolchain=()
[ -f "$build/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
# shellcheck disable=SC2046 # none or one word
build_step cmake -S . -B "$build" -G Ninja "${toolchain[@]}" \
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} $(werror_args) "$@" >/dev/null
build_step cmake --build "$build" -j"$(nproc)"
# Every test in the run's Wine session (tests/CMakeLists.txt): one outside it may start as the
# server ends.
ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, sys
fixtures = {"wine_session_start", "wine_session_end"}
outside = [t["name"] for t in json.load(sys.stdin)["tests"] if t["name"] not in fixtures and
           "wine_session" not in next((p["value"] for p in t.get("properties", [])
                                       if p["name"] == "FIXTURES_REQUIRED"), [])]
if outside:
    sys.exit("tests outside the Wine session (zl_wine_session_tests, ZL_WINE_SESSION): " +
             ", ".join(outside))'
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
