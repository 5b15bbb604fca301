#!/usr/bin/env bash
# The Windows packages under Wine, as a user meets them.
#   package_checks.sh make      <build> <work>  makes the ZIP and the installer with CPack; checks
#                                               the installer file and the build's program file
#   package_checks.sh zip       <build> <work>  unzips, checks the folder, starts the program there
#   package_checks.sh installer <build> <work> all|current
#       silent install for all users or the current user (in the system language of LANG), the
#       files, the uninstall entry, the shortcut read back and started; installed again over an
#       older install; silent uninstall leaving nothing (the folder it made above its own
#       included), and once more; in a home of its own, where nothing may appear
#   package_checks.sh pages     <build> <work>  the installer's first page, and its question when
#                                               the program is installed already, in Traditional
#                                               Chinese and in English
# Environment: ZL_WINE_RUN and ZL_WINEPREFIX (the build's emulator), ZL_PROBE (package_probe.exe),
# ZL_OBJDUMP, ZL_TABLE (the bundled table), ZL_ICON (the program's icon file), ZL_SHORTCUT_NAME
# and ZL_SHORTCUT_NAME_EN (the shortcut's name in Chinese and in English), ZL_REGISTRY_KEY,
# ZL_VERSION.
set -euo pipefail
mode=$1 build=$2 work=$3
packages=$(dirname "$work")/packages
files="LICENSE.txt OGDL-Taiwan-1.0.txt Project1.exe phonetic.txt zhuyin-check.exe 讀我.txt"
# The uninstall entry's key, under HKLM or HKCU.
entry="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$ZL_REGISTRY_KEY"

source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_until.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
gone() { [ ! -e "$1" ]; }
program_ended() { ! pgrep -f 'Project1\.exe' >/dev/null; }
wine_run() { "$ZL_WINE_RUN" "$ZL_WINEPREFIX" "$@"; }
# Through the emulator too, like every Wine run: the first one to start Wine's session would
# otherwise start it with the menu builder on.
winpath() { wine_run winepath.exe -w "$1" 2>/dev/null | tr -d '\r'; }
unixpath() { wine_run winepath.exe -u "$1" 2>/dev/null | tr -d '\r'; }
listing() { (cd "$1" && ls | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'); }
# The program's window, found from another process: what its view holds and any error box.
probe_window() { wine_run "$ZL_PROBE" window 60 | tr -d '\r'; }

# A program Windows starts without a console.
check_gui() { # <file>
  local dump
  dump=$("$ZL_OBJDUMP" -p "$1")
  grep -qE '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$dump" ||
    fail "$1 is not a GUI program: $(grep '^Subsystem' <<<"$dump")"
}

# The version information of <file> as Windows reads it for a user of <language> (a LANG value)
# holds each line of <lines>.
check_version() { # <file> <language> <lines>
  local info line
  info=$(LANG=$2 wine_run "$ZL_PROBE" version "$(winpath "$1")" | tr -d '\r')
  while IFS= read -r line; do
    grep -qxE "$line" <<<"$info" || fail "$1, read in $2: no \"$line\" in its version information:
$info"
  done <<<"file version $ZL_VERSION.0
product version $ZL_VERSION.0
$3"
}

# Project1.exe: a GUI program whose version information has a Traditional Chinese block and an
# English one.
check_program_file() { # <file>
  check_gui "$1"
  local block lines=""
  for block in 040404b0 040904b0; do
    lines+="translation $block
$block CompanyName Zhuyin Lookup Project
$block FileVersion $ZL_VERSION
$block InternalName Project1
$block OriginalFilename Project1\.exe
$block ProductVersion $ZL_VERSION
"
  done
  check_version "$1" en_US.UTF-8 "${lines}040404b0 FileDescription 注音查詢
040404b0 ProductName 注音查詢
040404b0 LegalCopyright 著作權所有 \(c\) [0-9]{4} 本專案作者
040904b0 FileDescription 注音查詢 Zhuyin Lookup
040904b0 ProductName 注音查詢 Zhuyin Lookup
040904b0 LegalCopyright Copyright \(c\) [0-9]{4} the project's authors"
  echo "ok: $1 is a GUI program with its version information"
}

# The folder as a user finds it, unzipped or installed: the files, text with CR LF line ends (and
# a byte order mark where it is not ASCII) that Notepad shows, the table, the program file.
check_folder() { # <folder> [extra file...]
  local folder=$1
  shift
  local want
  want=$(printf '%s\n' $files "$@" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
  [ "$(listing "$folder")" = "$want" ] || fail "$folder holds: $(listing "$folder")"
  cmp "$folder/phonetic.txt" "$ZL_TABLE" || fail "the table differs from the bundled one"
  local text
  for text in "$folder"/*.txt; do
    [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$text: no CR LF at its end"
    [ "$(LC_ALL=C grep -c $'\r$' "$text")" = "$(tr -cd '\n' <"$text" | wc -c)" ] ||
      fail "$text: a line without CR LF"
    if LC_ALL=C grep -q $'[\x80-\xff]' "$text" && [ "$(basename "$text")" != phonetic.txt ]; then
      [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        fail "$text: UTF-8 without a byte order mark"
    fi
  done
  grep -q 'phonetic.txt' "$folder/讀我.txt" && grep -q '政府資料開放授權條款' "$folder/讀我.txt" &&
    grep -q 'https://data.gov.tw/license' "$folder/讀我.txt" || fail "讀我.txt lacks the table's notice"
  # Row and column in the program's own words; edits in the view are not saved.
  grep -q '第 N 列 : 第 M 行' "$folder/讀我.txt" && grep -q '不會存檔' "$folder/讀我.txt" ||
    fail "讀我.txt does not name row and column as the program does, or that edits are not saved"
  # One paragraph a line, which Notepad wraps itself: no line break inside a paragraph, where it
  # would split a phrase (the field's caption, which a user searches for) from Find.
  tr -d '\r' <"$folder/讀我.txt" | awk 'length && previous { exit 1 } { previous = length }' ||
    fail "讀我.txt breaks a paragraph across lines"
  grep -qF '請輸入欲查詢的中文字' "$folder/讀我.txt" || fail "讀我.txt lacks the field's caption whole"
  grep -q '^MIT License' "$folder/LICENSE.txt" || fail "LICENSE.txt"
  grep -q '^Open Government Data License, version 1.0' "$folder/OGDL-Taiwan-1.0.txt" &&
    grep -q '政府資料開放授權條款－第1版' "$folder/OGDL-Taiwan-1.0.txt" || fail "OGDL-Taiwan-1.0.txt"
  check_program_file "$folder/Project1.exe"
}

# zhuyin-check.exe in <folder>: a console program; in the folder it checks the table beside it
# clean, and elsewhere it names a planted fault in the English line it must print.
check_checker() { # <folder>
  local dump out
  dump=$("$ZL_OBJDUMP" -p "$1/zhuyin-check.exe")
  grep -qE '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)' <<<"$dump" ||
    fail "zhuyin-check.exe is not a console program: $(grep '^Subsystem' <<<"$dump")"
  (cd "$1" && wine_run zhuyin-check.exe) || fail "zhuyin-check.exe finds faults in the bundled table"
  printf 'ㄅ一ㄢ=邊\r\n' >"$work/faulty.txt"
  out=$(cd "$work" && wine_run "$1/zhuyin-check.exe" --utf8 faulty.txt | tr -d '\r') &&
    fail "zhuyin-check.exe exits with 0 on a fault"
  [ "$out" = "faulty.txt:1:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)" ] ||
    fail "zhuyin-check.exe says: $out"
  # Through a pipe: the ANSI code page without a console (950 on a Traditional Chinese
  # system), each character it lacks as its code point; UTF-8 with --utf8; /? is the help; a
  # missing file is named once, the system's text after it.
  printf 'ㄅ一ㄢ=邊한\r\n' >"$work/lacking.txt"
  out=$(cd "$work" && LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8 wine_run "$1/zhuyin-check.exe" --big5 lacking.txt |
    iconv -f BIG5 -t UTF-8 | tr -d '\r' || true)
  [ "$out" = "lacking.txt:1:2: 注音裡的 一 (U+4E00) 不是注音符號：應為 ㄧ (U+3127)
lacking.txt:1:6: U+D55C (U+D55C)：這個字沒有 Big5 碼，表格存成 Big5 時會失去它" ] ||
    fail "zhuyin-check.exe under code page 950 writes: $out"
  out=$(cd "$work" && LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8 wine_run "$1/zhuyin-check.exe" --utf8 --big5 lacking.txt |
    tr -d '\r' || true)
  [ "$out" = "lacking.txt:1:2: 注音裡的 一 (U+4E00) 不是注音符號：應為 ㄧ (U+3127)
lacking.txt:1:6: 한 (U+D55C)：這個字沒有 Big5 碼，表格存成 Big5 時會失去它" ] ||
    fail "zhuyin-check.exe --utf8 writes: $out"
  out=$(wine_run "$1/zhuyin-check.exe" '/?' | head -1 | tr -d '\r' || true)
  [ "$out" = "Usage: zhuyin-check [OPTION...] [FILE...]" ] || fail "zhuyin-check.exe /? says: $out"
  out=$(cd "$work" && LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8 wine_run "$1/zhuyin-check.exe" nosuch.txt 2>&1 |
    iconv -f BIG5 -t UTF-8 | tr -d '\r' || true)
  [ "$out" = "nosuch.txt: 找不到檔案" ] || fail "zhuyin-check.exe on a missing file says: $out"
  # Its version information and manifest, as the program's.
  local block lines=""
  for block in 040404b0 040904b0; do
    lines+="translation $block
$block CompanyName Zhuyin Lookup Project
$block FileVersion $ZL_VERSION
$block InternalName zhuyin-check
$block OriginalFilename zhuyin-check\.exe
$block ProductVersion $ZL_VERSION
"
  done
  check_version "$1/zhuyin-check.exe" en_US.UTF-8 "${lines}040404b0 FileDescription 注音查詢 表格檢查
040404b0 ProductName 注音查詢
040904b0 FileDescription 注音查詢 Zhuyin Lookup table checker
040904b0 ProductName 注音查詢 Zhuyin Lookup"
  LC_ALL=C grep -qao '<requestedExecutionLevel level="asInvoker"' "$1/zhuyin-check.exe" ||
    fail "zhuyin-check.exe holds no manifest"
  echo "ok: zhuyin-check.exe checks the table beside it clean and names a planted fault, writes the code page a pipe takes, and has its version information and manifest"
}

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

# The values of a registry key, "<name> <type> <data>" a line, as Windows reads them.
reg_values() { # <root> <key>
  wine_run "$ZL_PROBE" values "$1" "$2" | tr -d '\r'
}

case $mode in
make)
  rm -rf "$packages"
  cpack --config "$build/CPackConfig.cmake" -B "$packages" -G "ZIP;NSIS" >/dev/null
  ls "$packages"/*.zip "$packages"/*.exe
  check_program_file "$build/app/Project1.exe"
  # The installer: a version resource for each of its languages, Windows reading the user's.
  installer=$(echo "$packages"/*.exe)
  check_gui "$installer"
  for language in zh_TW.UTF-8 en_US.UTF-8; do
    case $language in
    zh_TW*) block=040403b6 product=注音查詢 description="注音查詢 安裝程式" ;;
    *) block=040904e4 product="注音查詢 Zhuyin Lookup" description="注音查詢 Zhuyin Lookup setup" ;;
    esac
    check_version "$installer" $language "translation $block
$block CompanyName Zhuyin Lookup Project
$block ProductName $product
$block FileDescription $description
$block ProductVersion $ZL_VERSION
$block OriginalFilename $(basename "$installer" | sed 's/\./\\./g')"
  done
  # The program's icon, whose one image the installer carries as its own.
  python3 -c 'import sys
image = open(sys.argv[1], "rb").read()[22:]  # after the header and the one directory entry
sys.exit(image not in open(sys.argv[2], "rb").read())' "$ZL_ICON" "$installer" ||
    fail "the installer lacks the program's icon"
  # Its manifest: aware of the screen's pixels per inch (drawn sharp, not stretched), and asking
  # for no more rights than the user has (an administrator is asked to raise them).
  manifest=$(LC_ALL=C grep -ao '<assembly .*</assembly>' "$installer")
  grep -q '<dpiAware xmlns="[^"]*">true</dpiAware>' <<<"$manifest" || fail "the installer is not DPI aware"
  grep -q '<requestedExecutionLevel level="highestAvailable"' <<<"$manifest" ||
    fail "the installer's execution level: $manifest"
  echo "ok: $installer is a GUI program with its version information, icon and manifest"
  ;;

zip)
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && unzip -q "$packages"/*.zip)
  folder=$(echo "$work"/*/)
  check_folder "$folder"
  check_checker "$folder"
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
  scope=$4
  rm -rf "$work" && mkdir -p "$work"
  # In a home of its own, so that what the installer, Wine or a program writes outside the Wine
  # prefix shows there (Wine's menu builder, left on, would copy the shortcut into the desktop's
  # menus), and fails the test at its end.
  home=$work/home
  mkdir -p "$home"
  export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config
  installer=$(echo "$packages"/*.exe)
  # The folder the install makes above its own, which the uninstaller removes again: none for all
  # users (Program Files is there), the user's Programs folder for the current user, which a new
  # user does not have.
  if [ "$scope" = all ]; then
    root=HKLM option=/AllUsers
    folder=$(unixpath 'C:\Program Files\Zhuyin Lookup')
    menu=$ZL_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
    created=
  else
    root=HKCU option=/CurrentUser
    created=$(wine_run cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')\\Programs
    folder=$(unixpath "$created\\Zhuyin Lookup")
    menu=$(unixpath "$(wine_run cmd /c echo '%APPDATA%' | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
    rm -rf "$(unixpath "$created")"
  fi
  # Named as the program is in the installer's language.
  case ${LANG:-} in zh_TW*) link=$menu/$ZL_SHORTCUT_NAME.lnk ;; *) link=$menu/$ZL_SHORTCUT_NAME_EN.lnk ;; esac
  # A run cut short may have left its install, which the installer would first try to remove.
  wine_run reg delete "$root\\$entry" /f >/dev/null 2>&1 || true
  rm -rf "$folder" "$link"
  menu_before=$(find "$menu" 2>/dev/null | sort)

  wine_run "$installer" /S "$option"
  check_folder "$folder" Uninstall.exe
  want=$(winpath "$folder")

  # The entry in the list of installed programs, every value with its type; the name in the
  # system's language, the size in KiB.
  case ${LANG:-} in zh_TW*) name=注音查詢 ;; *) name="注音查詢 (Zhuyin Lookup)" ;; esac
  values=$(reg_values $root "$entry")
  echo "$values"
  size=$(du -sk --apparent-size "$folder" | cut -f1)
  kib=$(sed -n 's/^EstimatedSize REG_DWORD //p' <<<"$values")
  [ -n "$kib" ] && [ "$kib" -ge $((size * 9 / 10)) ] && [ "$kib" -le $((size * 11 / 10 + 4)) ] ||
    fail "EstimatedSize ${kib:-missing} for a folder of $size KiB"
  [ "$(grep -v '^EstimatedSize ' <<<"$values" | LC_ALL=C sort)" = "$(grep . <<EOF | LC_ALL=C sort
DisplayIcon REG_SZ $want\Project1.exe,0
DisplayName REG_SZ $name
DisplayVersion REG_SZ $ZL_VERSION
InstallLocation REG_SZ $want
NoModify REG_DWORD 1
NoRepair REG_DWORD 1
Publisher REG_SZ Zhuyin Lookup Project
QuietUninstallString REG_SZ "$want\Uninstall.exe" /S
UninstallString REG_SZ "$want\Uninstall.exe"
${created:+CreatedFolder REG_SZ $created}
EOF
)" ] || fail "the uninstall entry"

  # The shortcut, in this scope's Start menu, directly (no folder, no uninstall shortcut).
  [ -e "$link" ] || fail "no Start-menu shortcut $link"
  added=$(comm -13 <(echo "$menu_before") <(find "$menu" | sort))
  [ "$added" = "$link" ] || fail "the Start menu has gained: $added"
  read_back=$(wine_run "$ZL_PROBE" link "$(winpath "$link")" | tr -d '\r')
  echo "$read_back"
  grep -qxF "target $want\\Project1.exe" <<<"$read_back" || fail "the shortcut's target"
  grep -qxF "folder $want" <<<"$read_back" || fail "the shortcut's working folder"

  # Started through the shortcut, as the Start menu does.
  expect_table_shown "$ZL_WINE_RUN" "$ZL_WINEPREFIX" start "$(winpath "$link")"
  # Closed, the program must have ended before the uninstaller can remove it.
  wait_until 60 program_ended || fail "the program did not end when closed"

  # Over an older install (another table, another version, and the empty key that installers
  # before this one left): that one goes, this one is there once, with the bundled table.
  printf 'ㄅ=old\r\n' >"$folder/phonetic.txt"
  wine_run reg add "$root\\$entry" /v DisplayVersion /t REG_SZ /d 0.9.0 /f >/dev/null
  case $root in HKLM) hive=HKEY_LOCAL_MACHINE ;; *) hive=HKEY_CURRENT_USER ;; esac
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s\\Software\\%s]\r\n' \
    $hive "$ZL_REGISTRY_KEY" >"$work/older.reg"
  wine_run reg import "$(winpath "$work/older.reg")" >/dev/null 2>&1
  reg_values $root "Software\\$ZL_REGISTRY_KEY" >/dev/null || fail "no key made for the older install"
  wine_run "$installer" /S "$option"
  check_folder "$folder" Uninstall.exe
  grep -qxF "DisplayVersion REG_SZ $ZL_VERSION" <(reg_values $root "$entry") ||
    fail "the version after the update"
  [ -e "$link" ] || fail "no shortcut after the update"

  # The uninstaller runs a copy of itself from a temporary folder and returns at once.
  cp "$folder/Uninstall.exe" "$work/Uninstall-copy.exe"
  wine_run "$folder/Uninstall.exe" /S
  wait_until 60 gone "$folder" || true # what is left is named below
  left_over() {
    [ ! -e "$folder" ] || fail "left behind: $(find "$folder")"
    [ -z "$created" ] || [ ! -e "$(unixpath "$created")" ] || fail "the folder $created is left"
    [ -e "$(dirname "$folder")" ] || [ -n "$created" ] || fail "$(dirname "$folder") is gone"
    [ ! -e "$link" ] || fail "the shortcut is left"
    local key
    for key in "$entry" "Software\\$ZL_REGISTRY_KEY"; do
      if reg_values $root "$key" >/dev/null; then fail "$root\\$key is left"; fi
    done
  }
  left_over
  # Uninstalled twice: the uninstaller of an install since removed, run in its folder again.
  wine_run "$work/Uninstall-copy.exe" /S "_?=$want" || fail "the second uninstall failed"
  left_over
  outside=$(cd "$home" && find . -mindepth 1)
  [ -z "$outside" ] || fail "written outside the Wine prefix, into the home: $outside"
  ;;

pages)
  installer=$(echo "$packages"/*.exe)
  # What the installer shows first, started as a user does, for a user of <language>.
  first_dialog() { # <language>
    LANG=$1 wine_run "$installer" &
    local installer_run=$! seen
    seen=$(LANG=$1 wine_run "$ZL_PROBE" dialog 60 | tr -d '\r')
    wait "$installer_run" || true
    echo "$seen"
  }
  expect() { # <what was seen> <line pattern>...
    local seen=$1 pattern
    shift
    for pattern in "$@"; do
      grep -qE "$pattern" <<<"$seen" || fail "no line like \"$pattern\" in:
$(cut -c1-200 <<<"$seen")"
    done
  }
  # Both licences on the licence page, in either language, the code's with its paragraphs whole.
  licences=('^RichEdit20W .* MIT License +Copyright \(c\) [0-9]+ .* Permission is hereby granted, free of charge, to any person obtaining a copy of this software'
    '^RichEdit20W .*政府資料開放授權條款－第1版'
    '^RichEdit20W .*Open Government Data License, version 1.0')
  seen=$(first_dialog zh_TW.UTF-8)
  expect "$seen" '^title 注音查詢 安裝 ?$' '^Button 我同意\(&A\)$' '^Button 取消$' \
    '^Static 注音查詢 1\.0\.0' "${licences[@]}"
  seen=$(first_dialog en_US.UTF-8)
  expect "$seen" '^title 注音查詢 \(Zhuyin Lookup\) Setup ?$' '^Button I &Agree$' '^Button Cancel$' \
    "${licences[@]}"
  echo "ok: the licence page in Chinese and in English"

  # Installed already: the question comes first, in the user's language; cancelled, it leaves the
  # install as it is.
  wine_run "$installer" /S /AllUsers
  reg_values HKLM "$entry" >/dev/null || fail "not installed"
  folder='C:\Program Files\Zhuyin Lookup'
  expect "$(first_dialog zh_TW.UTF-8)" "^Static 注音查詢 已經安裝在 ${folder//\\/\\\\}。 +按「確定」移除"
  expect "$(first_dialog en_US.UTF-8)" \
    "^Static 注音查詢 \\(Zhuyin Lookup\\) is installed already, in ${folder//\\/\\\\}\\."
  reg_values HKLM "$entry" >/dev/null || fail "the install is gone after a cancel"
  wine_run "$(unixpath "$folder")/Uninstall.exe" /S
  wait_until 60 gone "$(unixpath "$folder")" || true # what is left is named below
  [ ! -e "$(unixpath "$folder")" ] || fail "left behind: $(find "$(unixpath "$folder")")"
  echo "ok: the question when installed already, in Chinese and in English"
  ;;

*) fail "unknown mode $mode" ;;
esac
echo "ok: $mode"
