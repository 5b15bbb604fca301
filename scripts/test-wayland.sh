#!/usr/bin/env bash
# Runs the window's tests once more on Wayland: under a headless weston of its own, with Qt's
# Wayland platform and no X display, in the build scripts/test.sh made (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
tests=$build/tests/window/window_tests
[[ -x $tests ]] || { echo "no $tests: run scripts/test.sh first" >&2; exit 1; }

runtime=$(mktemp -d)  # mode 700, as Wayland's runtime folder must be
export XDG_RUNTIME_DIR=$runtime
socket=zl-wayland-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --log="$runtime/weston.log" &
weston_pid=$!
# Weston ends with the run, whatever its outcome; the folder goes with it.
trap 'kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$runtime"' EXIT
for ((i = 0; i < 100; i++)); do
  [[ -S $runtime/$socket ]] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
  sleep 0.1
done
[[ -S $runtime/$socket ]] || { echo "weston made no socket" >&2; cat "$runtime/weston.log" >&2; exit 1; }

# A headless weston has no seat: no keyboard, no pointer, no clipboard (Wayland's clipboard
# goes through a seat). The tests send their input to the widgets themselves, and make the
# window active where a compositor with a seat would; the ones that copy or paste run offscreen
# only. Qt's Wayland text input expects a seat too, so no input method is asked for.
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" QT_IM_MODULE=none \
  "$tests" --gtest_filter='-WindowListCopy.*:WindowCharacters.*' "$@"
