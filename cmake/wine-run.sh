#!/bin/sh
# Runs a Windows program under Wine in the given prefix: wine-run.sh <prefix> <program> [args...]
# This is the build's cross-compiling emulator (cmake/mingw-w64-x86_64.cmake): ctest and test
# discovery run every test program through it.
#
# The prefix is made once, on first use. A Wine server is kept a while after each program,
# with Wine's own services running, so that the next program starts in a fraction of a second
# instead of seconds; it ends by itself once no program has run for ZL_WINESERVER_PERSIST
# seconds, or with "forever" when it is told to (wineserver -k). ctest keeps one server for the
# whole run (wine-session.sh); the persistence here serves the programs run outside it, as the
# build's listing of the tests. The services are started apart, with no standard streams of the
# program's: ctest waits for a test's output to close, which it would not do while they hold it.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No .NET or HTML engine installer dialogs while the prefix is made. Wine's menu builder off,
# whatever else is overridden: it copies every shortcut a program makes (the installer's) into the
# desktop's own menus, outside the prefix, where it outlives the prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
mkdir -p "$(dirname "$prefix")"
(
  flock 9 # parallel tests: one makes the prefix and starts the server, the others wait
  if [ ! -e "$prefix/.made" ]; then
    wineboot --init >/dev/null 2>&1 9>&-
    wineserver --wait 9>&-
    touch "$prefix/.made"
  fi
  # Fails, harmlessly, when a server is running already.
  persist=${ZL_WINESERVER_PERSIST:-15}
  if [ "$persist" = forever ]; then persist=; fi
  if wineserver -p"$persist" </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$prefix.lock"
exec wine "$@"
