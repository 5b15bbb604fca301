#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on the bundled table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "No display to open the window on: run this from a desktop session (or set DISPLAY, e.g. under xvfb-run)." >&2
  exit 1
fi
program=$PWD/${BUILD_DIR:-build}/app/Project1
cd data # the program reads phonetic.txt from the current directory
exec "$program"
