#!/usr/bin/env bash
# The Windows packages under Wine, as a user meets them.
#   package_checks.sh make      <build> <work>  makes the ZIP and the installer with CPack
#   package_checks.sh zip       <build> <work>  unzips, checks the folder, starts the program there
#   package_checks.sh installer <build> <work>  silent install, the shortcut read back and started,
#                                               the list entry, silent uninstall leaving nothing
# Environment: ZL_WINE_RUN and ZL_WINEPREFIX (the build's emulator), ZL_PROBE (package_probe.exe),
# ZL_TABLE (the bundled table), ZL_SHORTCUT_NAME, ZL_REGISTRY_KEY.
set -euo pipefail
mode=$1 build=$2 work=$3
packages=$(dirname "$work")/packages

fail() { echo "FAIL: $*" >&2; exit 1; }
wine_run() { "$ZL_WINE_RUN" "$ZL_WINEPREFIX" "$@"; }
winpath() { WINEPREFIX=$ZL_WINEPREFIX WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }
# The program's window, found from another process: what its view holds and any error box.
probe_window() { wine_run "$ZL_PROBE" window 60 | tr -d '\r'; }

# Starts the program with `$@` (in the background) and checks that it came up on the bundled
# table without an error box.
expect_table_shown() {
  "$@" &
  local starter=$!
  local seen
  seen=$(probe_window)
  wait "$starter" || true
  echo "$seen"
  grep -q '^error box none$' <<<"$seen" || fail "an error box showed"
  local length
  length=$(sed -n 's/^view //p' <<<"$seen")
  [ "${length:-0}" -gt 10000 ] || fail "the view holds ${length:-nothing}, not the table"
}

case $mode in
make)
  rm -rf "$packages"
  cpack --config "$build/CPackConfig.cmake" -B "$packages" -G "ZIP;NSIS" >/dev/null
  ls "$packages"/*.zip "$packages"/*.exe
  ;;

zip)
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && unzip -q "$packages"/*.zip)
  folder=$(echo "$work"/*/)
  listing=$(cd "$folder" && ls | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt Project1.exe README-phonetic.txt phonetic.txt " ] ||
    fail "the ZIP holds: $listing"
  cmp "$folder/phonetic.txt" "$ZL_TABLE" || fail "the table differs from the bundled one"
  # Double-clicked, the program starts in its own folder and finds the table beside it.
  expect_table_shown sh -c "cd '$folder' && exec '$ZL_WINE_RUN' '$ZL_WINEPREFIX' Project1.exe"
  # The probe does see a failure: started elsewhere, the program shows the open error.
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && "$ZL_WINE_RUN" "$ZL_WINEPREFIX" "$folder/Project1.exe") &
  seen=$(probe_window)
  wait || true
  grep -q '^error box Cannot open file ".*\\phonetic.txt"\. ' <<<"$seen" ||
    fail "no open error away from the table: $seen"
  ;;

installer)
  rm -rf "$work" && mkdir -p "$work"
  target=$work/install
  key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$ZL_REGISTRY_KEY"
  # A run cut short may have left its install registered, which the installer would first try to
  # uninstall from a folder since removed.
  wine_run reg delete "$key" /f >/dev/null 2>&1 || true
  case $target in *' '*) fail "the installer takes no blank in its folder: $target" ;; esac
  wine_run "$packages"/*.exe /S "/D=$(winpath "$target")"
  listing=$(cd "$target" && ls | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt Project1.exe README-phonetic.txt Uninstall.exe phonetic.txt " ] ||
    fail "the install folder holds: $listing"

  menu=$ZL_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
  link=$(find "$menu" -name "$ZL_SHORTCUT_NAME.lnk" | head -n 1)
  [ -n "$link" ] || fail "no Start-menu shortcut $ZL_SHORTCUT_NAME"
  read_back=$(wine_run "$ZL_PROBE" link "$(winpath "$link")" | tr -d '\r')
  echo "$read_back"
  want=$(winpath "$target")
  grep -qxF "target $want\\Project1.exe" <<<"$read_back" || fail "the shortcut's target"
  grep -qxF "folder $want" <<<"$read_back" || fail "the shortcut's working folder"

  wine_run reg query "$key" /v DisplayName | tr -d '\r' | grep DisplayName ||
    fail "no entry in the list of installed programs"

  # Started through the shortcut, as the Start menu does.
  expect_table_shown "$ZL_WINE_RUN" "$ZL_WINEPREFIX" start "$(winpath "$link")"
  # Closed, the program must have ended before the uninstaller can remove it.
  for _ in $(seq 100); do pgrep -f 'Project1\.exe' >/dev/null || break; sleep 0.2; done

  # The uninstaller runs a copy of itself from a temporary folder and returns at once.
  wine_run "$target/Uninstall.exe" /S
  for _ in $(seq 120); do [ -e "$target" ] || break; sleep 0.5; done
  [ ! -e "$target" ] || fail "left behind: $(find "$target")"
  [ ! -e "$link" ] && [ ! -e "$(dirname "$link")" ] || fail "the Start-menu folder is left"
  if wine_run reg query "$key" >/dev/null 2>&1; then fail "the list entry is left"; fi
  ;;

*) fail "unknown mode $mode" ;;
esac
echo "ok: $mode"
