#!/usr/bin/env bash
# Runs the window's tests once more on Wayland: under a headless weston of its own, with Qt's
# Wayland platform and no X display, in the build scripts/test.sh made (or $BUILD_DIR); then
# starts the installed launcher there as a Wayland session would, with no platform chosen.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
tests=$build/tests/window_qt/window_tests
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
# only (without a seat, Qt 6.4's paste into a text widget crashes inside Qt). Qt's Wayland text
# input expects a seat too, so no input method is asked for.
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" QT_IM_MODULE=none "$tests" \
  --gtest_filter='-WindowScenarioClipboard.*:WindowCharacters.*:WindowRichEdit.AfterAnEditTheViewLinesAreTheWidgetsOwn' \
  "$@"

# A session with Wayland alone: Qt chooses its platform itself. The install tests' launch probe
# reports what the program shows, the platform Qt chose and the name the program gives the
# compositor (its app_id, the menu entry's name).
cmake --install "$build" --prefix "$runtime/prefix" >/dev/null
probe_dir=$(realpath "$build/tests/install_qt/probe-plugins")
entries=("$runtime"/prefix/share/applications/*.desktop)
app_id=$(basename "${entries[0]}" .desktop)
report=$(cd "$runtime" && env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland \
  WAYLAND_DISPLAY="$socket" QT_IM_MODULE=none QT_PLUGIN_PATH="$probe_dir" \
  QT_QPA_GENERIC_PLUGINS=zl-launch-probe timeout 60 "$runtime/prefix/bin/zhuyin-lookup" 2>&1) || true
echo "$report" | grep '^zl-launch-probe' || true
lines=$(($(tr -cd '\n' <data/phonetic.txt | wc -c) + 1))
if ! grep -qx "zl-launch-probe: loaded $lines lines" <<<"$report" ||
  ! grep -qx "zl-launch-probe-names: desktop=$app_id class=Project1 platform=wayland" <<<"$report"; then
  echo "FAIL: the installed program did not start on Wayland with the bundled table" >&2
  echo "$report" >&2
  exit 1
fi
