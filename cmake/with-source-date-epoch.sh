#!/bin/sh
# Runs a command with SOURCE_DATE_EPOCH set: as given, else the last commit's time, else 0 outside
# a Git checkout. The Windows build links through it (its linker launcher), so that the program's
# PE header holds the commit's time, or no time stamp at all, never the time of the link; a
# build with a plain `cmake --build` then gives the bytes the reproducible-build check compares.
# Usage: with-source-date-epoch.sh SOURCE_DIR COMMAND [ARGS...]
source_dir=$1
shift
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
  [ -n "$SOURCE_DATE_EPOCH" ] || SOURCE_DATE_EPOCH=0
fi
export SOURCE_DATE_EPOCH
exec "$@"
