#!/bin/sh
# The Wine session a test run shares: wine-session.sh start|end <prefix>
# ctest runs "start" before the first test of the Windows build and "end" after the last (the
# fixture wine_session, tests/CMakeLists.txt). Between them the prefix's Wine server, with
# Wine's services, stays up however long no program runs. Left to end by itself, it would end
# during the run's pauses (while the tests in prefixes of their own run, for one), and a program
# starting just as it ended could be ended with it, before it had printed anything.
set -eu
action=$1
prefix=$2
case $action in
start)
  # A server left from an earlier run may hold another display, or be ending.
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  ZL_WINESERVER_PERSIST=forever exec "$(dirname "$0")/wine-run.sh" "$prefix" cmd.exe /c exit
  ;;
end) WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true ;;
*)
  echo "usage: wine-session.sh start|end <prefix>" >&2
  exit 2
  ;;
esac
