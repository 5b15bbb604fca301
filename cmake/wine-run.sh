#!/bin/sh
# Runs a Windows program under Wine in the given prefix: wine-run.sh <prefix> <program> [args...]
# The prefix is made once, on first use, under a lock, so that parallel tests never start
# Wine's first-run set-up twice; later runs only start the program.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No .NET or HTML engine installer dialogs while the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -e "$prefix/.made" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -e "$prefix/.made" ]; then
      wineboot --init >/dev/null 2>&1
      wineserver --wait
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
