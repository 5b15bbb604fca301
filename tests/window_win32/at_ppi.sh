#!/bin/sh
# Runs a Windows program under Wine on a screen of other pixels per inch, in a Wine prefix of
# its own: at_ppi.sh <ppi> <prefix> <program> [args...]
set -eu
ppi=$1
prefix=$2
shift 2
runner="$(dirname "$0")/../../cmake/wine-run.sh"
# The server the test before left in this prefix may be ending by now, under the program this
# test starts: it ends first, and this test starts one of its own.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
"$runner" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ppi" /f \
  >/dev/null 2>&1
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true # the server takes the setting on start
exec "$runner" "$prefix" "$@"
