#!/usr/bin/env bash
# Checks what an install and the Debian package put on a machine, and that the installed
# program, started as its menu entry or its launcher command starts it, finds its table.
#
# Usage: install_checks.sh MODE BUILD_DIR WORK_DIR
#   destdir   install with DESTDIR into WORK_DIR/root; check the files, the entry, the licences
#   validate  desktop-file-validate on the entry and appstreamcli validate on the metadata that
#             `destdir` staged in WORK_DIR
#   launch    install into a prefix holding a blank; start the program from its entry with a
#             desktop launcher, in a folder without the table, and through the launcher command
#   deb       cpack -G DEB into WORK_DIR; check dpkg-deb --contents, the control fields, the
#             entry, and start the packaged program in the packaged table's folder
#   lintian   lintian on the package that `deb` made in WORK_DIR: any error or warning fails
# Environment (set by CTest): ZL_PREFIX (the configured prefix), ZL_EXPECTED (the file list,
# relative to a prefix), ZL_TABLE (the source table), ZL_PROBE_DIR (the launch probe's plugin
# folder), ZL_BINDIR, ZL_LIBEXECDIR and ZL_DATADIR (the install folders relative to a prefix),
# ZL_APP_ID (the application's id: the entry's, the icon's and the metadata's name), ZL_VERSION,
# ZL_HARDENED (1 when the build has Debian's hardening flags, 0 for a sanitizer build).
set -euo pipefail

entry_name=applications/$ZL_APP_ID.desktop
metainfo_name=metainfo/$ZL_APP_ID.metainfo.xml
launcher_name=zhuyin-lookup
# The program's folder under a prefix, off the PATH.
program_dir=$ZL_LIBEXECDIR/zhuyin-lookup
mode=$1 build=$2 work=$3
failures=0

source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_until.sh"
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The value of a key of the entry's [Desktop Entry] group, string escapes resolved.
entry_key() {
  local value
  value=$(awk -v key="$2=" '/^\[/ { group = $0 }
    group == "[Desktop Entry]" && index($0, key) == 1 {
      print substr($0, length(key) + 1)
      exit
    }' "$1")
  value=${value//\\\\/$'\x01'}
  value=${value//\\s/ }
  printf '%s' "${value//$'\x01'/\\}"
}

# The program an Exec value names: its first argument, unquoted the way a launcher does.
exec_program() {
  local value=${1//%%/%} program="" i c
  if [[ $value != \"* ]]; then
    printf '%s' "${value%% *}"
    return
  fi
  for ((i = 1; i < ${#value}; i++)); do
    c=${value:i:1}
    if [[ $c == '\' ]]; then
      i=$((i + 1))
      c=${value:i:1}
    elif [[ $c == '"' ]]; then
      break
    fi
    program+=$c
  done
  printf '%s' "$program"
}

# desktop-file-validate on an entry: errors, warnings and hints all fail. A hint is no fault of
# the file's format, but some are of the menus' (two main categories list the entry twice).
validate_entry() {
  local out
  out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate finds errors in $1"
  [[ -z $out ]] || { echo "$out"; fail "desktop-file-validate has something to say of $1"; }
}

# Installed files under a root, as absolute paths from it, sorted.
installed_files() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\.||' | LC_ALL=C sort
}

# The file list of ZL_EXPECTED under a prefix, sorted.
expected_files() {
  grep -v '^#' "$ZL_EXPECTED" | grep . | sed "s|^|$1/|" | LC_ALL=C sort
}

compare_lists() {  # what, wanted, got
  if ! diff -u --label expected --label installed "$2" "$3"; then
    fail "$1: the files differ from $ZL_EXPECTED"
  fi
}

# Checks the entry and the files it refers to, installed under PREFIX and found under ROOT.
check_entry() {  # root prefix
  local root=$1 prefix=$2 entry=$1$2/$ZL_DATADIR/$entry_name
  local path exec icon
  path=$(entry_key "$entry" Path)
  exec=$(exec_program "$(entry_key "$entry" Exec)")
  icon=$(entry_key "$entry" Icon)
  [[ $path == "$prefix/$ZL_DATADIR/zhuyin-lookup" ]] || fail "entry: Path is '$path'"
  [[ $exec == "$prefix/$program_dir/Project1" ]] || fail "entry: Exec names '$exec'"
  [[ -x $root$exec && -f $root$exec ]] || fail "entry: Exec '$exec' is not an installed program"
  cmp -s "$ZL_TABLE" "$root$path/phonetic.txt" || fail "entry: Path '$path' lacks the bundled table"
  local icons
  icons=$(find "$root$prefix/$ZL_DATADIR/icons/hicolor" -path "*/apps/$icon.png" | wc -l)
  ((icons > 0)) || fail "entry: no hicolor image for Icon '$icon'"
  [[ $icon == "$ZL_APP_ID" ]] || fail "entry: Icon is '$icon'"
  local key
  for key in Name Name[en] GenericName Categories Keywords; do
    [[ -n $(entry_key "$entry" "$key") ]] || fail "entry: no $key"
  done
  [[ $(entry_key "$entry" Name) == 注音查詢 ]] || fail "entry: Name is not 注音查詢"
  # The class of the program's X11 windows, which Qt takes from the application name (the deb
  # check has the program report it).
  [[ $(entry_key "$entry" StartupWMClass) == Project1 ]] ||
    fail "entry: StartupWMClass is '$(entry_key "$entry" StartupWMClass)'"
  # The desktop shows that the program is starting until its window is up.
  [[ $(entry_key "$entry" StartupNotify) == true ]] ||
    fail "entry: StartupNotify is '$(entry_key "$entry" StartupNotify)'"
}

# Starting the program offscreen with the launch probe, which prints one line
# "zl-launch-probe: <verdict>" from inside it; the runtime folder Qt wants stays in WORK_DIR.
probe_env() {
  mkdir -p -m 700 "$work/runtime"
  env QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$ZL_PROBE_DIR" \
    QT_QPA_GENERIC_PLUGINS=zl-launch-probe XDG_RUNTIME_DIR="$work/runtime" "$@"
}

# The probe's verdict when the view holds the table: a block per line, and the empty one
# behind its last line break.
table_loaded() {
  echo "loaded $(($(tr -cd '\n' <"$ZL_TABLE" | wc -c) + 1)) lines"
}

# Starts PROGRAM (with ARGS) in DIR and prints the probe's verdict; the names it reports are
# kept in WORK_DIR/names, the query field's menu in WORK_DIR/menu.
start_in() {  # dir program [args]
  local dir=$1
  shift
  (cd "$dir" && probe_env timeout 60 "$@" 2>"$work/stderr") >"$work/probe.out" || true
  sed -n 's/^zl-launch-probe-names: //p' "$work/probe.out" >"$work/names"
  sed -n 's/^zl-launch-probe-menu: //p' "$work/probe.out" >"$work/menu"
  sed -n 's/^zl-launch-probe: //p' "$work/probe.out"
}

# Runs the launcher command with ARGS and no probe; checks its exit status, that its output
# goes to the stream wanted, and that it matches PATTERN (a fixed string when it starts with
# "=").
expect_command() {  # launcher status stream pattern args...
  local launcher=$1 status=$2 stream=$3 pattern=$4 got=0
  shift 4
  timeout 60 "$launcher" "$@" >"$work/cmd.out" 2>"$work/cmd.err" || got=$?
  local shown="$launcher $*"
  ((got == status)) || fail "'$shown' exits with $got, not $status"
  local out=$work/cmd.out quiet=$work/cmd.err
  if [[ $stream == stderr ]]; then out=$work/cmd.err quiet=$work/cmd.out; fi
  local match=(grep -qE "$pattern")
  [[ $pattern != =* ]] || match=(grep -qxF "${pattern#=}")
  "${match[@]}" "$out" || { fail "'$shown' prints no '$pattern' on $stream"; cat "$out" >&2; }
  [[ ! -s $quiet ]] || { fail "'$shown' prints on the other stream"; cat "$quiet" >&2; }
}

# Starts the program the way a menu does, through GLib's launcher, which reads Exec and Path
# from the entry itself; prints the probe's verdict. The launcher returns at once, so the
# program's output is awaited in a file; a program the probe did not end is ended by its id,
# found through a marker in its environment.
launch_entry() {  # entry
  local out=$work/launch.out marker="zl-launch-$$-$RANDOM" pid i
  probe_env ZL_LAUNCH_MARKER="$marker" gio launch "$1" >"$out" 2>"$work/stderr" ||
    { cat "$work/stderr" >&2; return; }
  wait_until 60 grep -q '^zl-launch-probe: ' "$out" || true # the verdict, or none, printed below
  for pid in /proc/[0-9]*; do
    if grep -qzx "ZL_LAUNCH_MARKER=$marker" "$pid/environ" 2>/dev/null; then
      kill "${pid#/proc/}" 2>/dev/null || true
    fi
  done
  sed -n 's/^zl-launch-probe: //p' "$out"
}

expect_start() {  # verdict, wanted, how
  echo "started $3: ${1:-no report}"
  if [[ $1 != "$2"* ]]; then
    fail "started $3: want '$2'"
    cat "$work/stderr" >&2
  fi
}

case $mode in
destdir)
  rm -rf "$work" && mkdir -p "$work"
  DESTDIR=$work/root cmake --install "$build" >"$work/install.log"
  compare_lists "DESTDIR install" <(expected_files "$ZL_PREFIX") <(installed_files "$work/root")
  check_entry "$work/root" "$ZL_PREFIX"
  # Every icon is a PNG of the size its folder names.
  while read -r png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," ||
      fail "icon $png is $(file -b "$png")"
  done < <(find "$work/root$ZL_PREFIX/$ZL_DATADIR/icons" -name '*.png')
  copyright=$work/root$ZL_PREFIX/$ZL_DATADIR/doc/zhuyin-lookup/copyright
  for text in "License: MIT" "Permission is hereby granted" "Files: data/phonetic.txt" \
    "Open Government Data License, version 1.0" "CNS 11643"; do
    grep -qF "$text" "$copyright" || fail "copyright lacks '$text'"
  done
  # The table's licence in full: the OGDL-Taiwan-1.0 paragraph, its indent and " ." lines
  # undone, is the licence text as the source holds it.
  awk '/^License: OGDL-Taiwan-1.0$/ { on = 1; next } on && /^[^ ]/ { on = 0 } on' "$copyright" |
    sed 's/^ //; s/^\.$//' >"$work/ogdl.txt"
  [[ $(cat "$work/ogdl.txt") == "$(cat "$ZL_SOURCE/LICENSES/OGDL-Taiwan-1.0.txt")" ]] ||
    fail "copyright: the OGDL-Taiwan-1.0 text differs from the source's"
  # A manual page for every command.
  for command in "$work/root$ZL_PREFIX/$ZL_BINDIR"/*; do
    page=$work/root$ZL_PREFIX/$ZL_DATADIR/man/man1/$(basename "$command").1.gz
    [[ -f $page ]] || fail "no manual page for $(basename "$command")"
    zcat "$page" | grep -q "^\.TH $(basename "$command" | tr a-z A-Z) 1" ||
      fail "$page is not the page of $(basename "$command")"
  done
  # Every page a manual page refers to (".BR name (1)") is installed.
  for page in "$work/root$ZL_PREFIX/$ZL_DATADIR"/man/man1/*.1.gz; do
    for name in $(zcat "$page" | sed -nE 's/^\.BR ([A-Za-z0-9_.-]+) \(1\).*/\1/p' | sort -u); do
      [[ -f $work/root$ZL_PREFIX/$ZL_DATADIR/man/man1/$name.1.gz ]] ||
        fail "$(basename "$page") refers to $name(1), which is not installed"
    done
  done
  # The programs find Qt where the system keeps it, through no RUNPATH or RPATH of their own.
  for program in "$work/root$ZL_PREFIX/$program_dir"/* "$work/root$ZL_PREFIX/$ZL_BINDIR/zhuyin-check"; do
    readelf -d "$program" | grep -E '\((RUNPATH|RPATH)\)' &&
      fail "$(basename "$program") is installed with a library search path"
  done
  notice=$work/root$ZL_PREFIX/$ZL_DATADIR/zhuyin-lookup/README.md
  grep -qF "Open Government Data License" "$notice" || fail "the table's notice lacks its licence"
  ;;

validate)
  validate_entry "$work/root$ZL_PREFIX/$ZL_DATADIR/$entry_name"
  # The metadata as software centres read it: no error, no warning (pedantic notes are advice).
  metainfo=$work/root$ZL_PREFIX/$ZL_DATADIR/$metainfo_name
  out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
    fail "appstreamcli validate finds errors in $metainfo"
  echo "$out"
  if grep -qE '^[EW]: ' <<<"$out"; then fail "appstreamcli validate: $metainfo"; fi
  ;;

launch)
  rm -rf "$work" && mkdir -p "$work/elsewhere"
  # The launcher's lines in English, but where a case asks for Chinese.
  unset LANGUAGE LC_MESSAGES
  export LC_ALL=C.UTF-8
  prefix="$work/prefix with blank"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log"
  entry=$prefix/$ZL_DATADIR/$entry_name
  check_entry "" "$prefix"
  validate_entry "$entry"
  # Started from the entry by a desktop launcher, in its Path, the view holds the table; started
  # in a folder without it, the load error names that folder.
  expect_start "$(launch_entry "$entry")" "$(table_loaded)" "from the entry"
  expect_start "$(start_in "$work/elsewhere" "$prefix/$program_dir/Project1")" \
    "error box: Cannot open file \"$work/elsewhere/phonetic.txt\"." "in a folder without the table"

  # The launcher: the table of the current directory when it holds a phonetic.txt, whatever that
  # is (the program's own box then says what is wrong with it); else the bundled table.
  launcher=$prefix/$ZL_BINDIR/$launcher_name
  mkdir -p "$work/own" "$work/folder/phonetic.txt" "$work/dangling"
  head -n 2 "$ZL_TABLE" >"$work/own/phonetic.txt"
  ln -s missing.txt "$work/dangling/phonetic.txt"
  expect_start "$(start_in "$work/own" "$launcher")" "loaded 3 lines" \
    "by the launcher, in a folder with a table of its own"
  expect_start "$(start_in "$work/elsewhere" "$launcher")" "$(table_loaded)" \
    "by the launcher, in a folder without a table"
  expect_start "$(start_in "$work/folder" "$launcher")" \
    "error box: Cannot open file \"$work/folder/phonetic.txt\"" \
    "by the launcher, in a folder whose phonetic.txt is a folder"
  expect_start "$(start_in "$work/dangling" "$launcher")" \
    "error box: Cannot open file \"$work/dangling/phonetic.txt\"" \
    "by the launcher, in a folder whose phonetic.txt is a broken link"
  if ((EUID != 0)); then  # the superuser reads any file
    mkdir -p "$work/unreadable" && head -n 2 "$ZL_TABLE" >"$work/unreadable/phonetic.txt"
    chmod 000 "$work/unreadable/phonetic.txt"
    expect_start "$(start_in "$work/unreadable" "$launcher")" \
      "error box: Cannot open file \"$work/unreadable/phonetic.txt\"" \
      "by the launcher, in a folder whose phonetic.txt cannot be read"
  fi
  # Qt's own texts in the user's language: the query field's context menu as Qt's translation
  # gives it under zh_TW, and English under C (the texts without their shortcuts).
  while IFS='|' read -r locale texts; do
    start_in "$work/own" env LC_ALL="$locale" "$launcher" >/dev/null
    menu=$(sed 's/\t[^|]*//g' "$work/menu")
    [[ $menu == "$texts" ]] || fail "under $locale the query field's menu is '$menu', not '$texts'"
  done <<CASES
zh_TW.UTF-8|復原(&U)|重做(&R)|剪下(&T)|複製(&C)|貼上(&P)|刪除|全部選擇
C|&Undo|&Redo|Cu&t|&Copy|&Paste|Delete|Select All
CASES
  # Found through PATH by its name, as a user types it.
  expect_start "$(PATH="$prefix/$ZL_BINDIR:$PATH" start_in "$work/own" "$launcher_name")" \
    "loaded 3 lines" "by the launcher's name, through PATH"

  expect_command "$launcher" 0 stdout "^zhuyin-lookup $ZL_VERSION\$" --version
  # The help in the user's language, within 80 columns but for the line of the table's folder;
  # -h is --help.
  for help in "C.UTF-8 --help ^Usage: zhuyin-lookup " "C.UTF-8 -h ^Usage: zhuyin-lookup " \
    "zh_TW.UTF-8 --help ^用法：zhuyin-lookup " "en_US.UTF-8 --help ^Usage: zhuyin-lookup "; do
    read -r locale option pattern <<<"$help"
    expect_command env 0 stdout "$pattern" LC_ALL="$locale" "$launcher" "$option"
    grep -qxF "  $prefix/$ZL_DATADIR/zhuyin-lookup" "$work/cmd.out" ||
      fail "$option under $locale does not name the bundled table's folder on a line of its own"
    wide=$(grep -vxF "  $prefix/$ZL_DATADIR/zhuyin-lookup" "$work/cmd.out" | LC_ALL=C.UTF-8 wc -L)
    ((wide <= 80)) || { fail "$option under $locale is $wide columns wide"; cat "$work/cmd.out" >&2; }
  done
  [[ $(LC_ALL=zh_TW.UTF-8 "$launcher" --help) == *"與 zhuyin-check 相同"* ]] ||
    fail "--help under zh_TW.UTF-8 is not Chinese throughout"
  expect_command env 2 stderr "=用法：zhuyin-lookup [--help | --version | --check [檔案…]]" \
    LC_ALL= LC_MESSAGES=zh_TW.UTF-8 "$launcher" --versions
  for args in "--versions" "phonetic.txt" "--help --version" "--version x" ""; do
    read -ra argv <<<"$args"
    ((${#argv[@]})) || argv=("")
    expect_command "$launcher" 2 stderr "^Usage: zhuyin-lookup " "${argv[@]}"
  done
  # --check runs the table checker, with no display needed: clean, a fault, an unreadable file.
  printf 'ㄅㄚ=八\nㄅ一ㄢ=邊\n' >"$work/faulty.txt"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$launcher" --check "$ZL_TABLE" \
    >"$work/cmd.out" 2>&1 || fail "--check finds faults in the bundled table"
  [[ ! -s $work/cmd.out ]] || { fail "--check prints on a clean table"; cat "$work/cmd.out" >&2; }
  expect_command env 1 stdout "^$work/faulty.txt:2:2: 一 \(U\+4E00\) in a reading: the Zhuyin symbol is ㄧ" \
    -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 "$launcher" --check "$work/faulty.txt"
  expect_command env 2 stderr "^$work/missing.txt: No such file or directory$" LC_ALL=C "$launcher" --check \
    "$work/missing.txt"
  (cd "$work/own" && "$launcher" --check) || fail "--check without a file does not check ./phonetic.txt clean"

  # Folders with blanks, quotes and bytes that are not UTF-8: the table there is still found.
  odd=$work/$'odd dir \'"$ \xff\xfe'
  mkdir -p "$odd" && head -n 2 "$ZL_TABLE" >"$odd/phonetic.txt"
  expect_start "$(start_in "$odd" "$launcher")" "loaded 3 lines" \
    "by the launcher, in a folder whose name has blanks, quotes and bytes that are not UTF-8"

  # The display the platform Qt would choose must answer: otherwise one line that names it, and
  # status 1, never Qt's abort. The cases: QT_QPA_PLATFORM (empty when unset), XDG_SESSION_TYPE,
  # DISPLAY, WAYLAND_DISPLAY ("-" when unset) and the line the launcher prints.
  runtime=$work/runtime
  mkdir -p -m 700 "$runtime" && mkdir -p "$runtime/folder"
  # Stand-ins, ended with the run: a display that takes a connection and never answers (on
  # 127.0.0.1, port 6000 + its number), a Wayland socket that takes a connection and never
  # answers either, and one that no compositor serves any more.
  perl -MIO::Socket::INET -MIO::Socket::UNIX -e '
    my ($out, $socket) = @ARGV;
    my $wayland = IO::Socket::UNIX->new(Local => $socket, Listen => 1) or die "$socket: $!";
    # A socket left behind by a compositor that has ended: it exists, and refuses connections.
    IO::Socket::UNIX->new(Local => "$socket-stale", Listen => 1) or die "$socket-stale: $!";
    for my $port (6100 .. 6999) {
      my $x = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => $port, Listen => 5)
        or next;
      open(my $f, ">", "$out.new") or die; print $f "$port\n"; close $f; rename "$out.new", $out;
      alarm 600; select(undef, undef, undef, undef); # held until the run ends it
      exit 0;
    }
    die "no free port";' "$work/silent-port" "$runtime/zl-socket" &
  silent_pid=$!
  trap 'kill "$silent_pid" 2>/dev/null || true' EXIT
  wait_until 30 test -s "$work/silent-port" || fail "the silent display did not start"
  silent=127.0.0.1:$(($(cat "$work/silent-port") - 6000))
  none="zhuyin-lookup: no display to open the window on:"
  while IFS='|' read -r platform session display wayland line; do
    envs=(-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime"
      XDG_SESSION_TYPE="$session")
    [[ -n $platform ]] && envs+=(QT_QPA_PLATFORM="$platform")
    [[ $display != - ]] && envs+=(DISPLAY="$display")
    [[ $wayland != - ]] && envs+=(WAYLAND_DISPLAY="$wayland")
    started=$SECONDS
    (cd "$odd" && expect_command env 1 stderr "=$none $line" "${envs[@]}" "$launcher")
    (($(wc -l <"$work/cmd.err") == 1)) || fail "the launcher says more than one line"
    ((SECONDS - started < 20)) || fail "the launcher took $((SECONDS - started)) s on '$display'"
  done <<CASES
||-|-|no X display (DISPLAY is not set)
|x11||-|no X display (DISPLAY is empty)
||:7731|-|the X display ":7731" does not answer
||$silent|-|the X display "$silent" does not answer
||-|wayland-0|no Wayland socket at "$runtime/wayland-0"; no X display (DISPLAY is not set)
|wayland|:7731|-|no Wayland socket at "$runtime/wayland-0"; the X display ":7731" does not answer
||-||no Wayland display (WAYLAND_DISPLAY is empty); no X display (DISPLAY is not set)
|x11|-|$runtime/folder|no Wayland socket at "$runtime/folder"; no X display (DISPLAY is not set)
xcb|wayland|-|zl-socket|no X display (DISPLAY is not set)
XCB||:7731|-|the X display ":7731" does not answer
Wayland||-|zl-socket-stale|the Wayland display at "$runtime/zl-socket-stale" does not answer
|wayland|-|zl-socket|the Wayland display at "$runtime/zl-socket" does not answer; no X display (DISPLAY is not set)
wayland-egl:foo=1||-|$runtime/zl-socket-stale|the Wayland display at "$runtime/zl-socket-stale" does not answer
wayland||:7731|zl-no-socket|no Wayland socket at "$runtime/zl-no-socket"
xcb;wayland:foo=1||:7731|-|the X display ":7731" does not answer; no Wayland socket at "$runtime/wayland-0"
;||:7731|-|QT_QPA_PLATFORM names no platform
CASES
  # In the user's language.
  (cd "$odd" && expect_command env 1 stderr \
    "=zhuyin-lookup：沒有可開啟視窗的顯示器：Wayland 顯示器「$runtime/zl-socket-stale」沒有回應；沒有 X 顯示器（DISPLAY 未設定）" \
    -u DISPLAY -u QT_QPA_PLATFORM LANG=zh_TW.UTF-8 LC_ALL= XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=zl-socket-stale \
    "$launcher")

  # An X display that answers: the program starts on it where Qt chooses X11, where Wayland
  # fails and Qt falls back to X11, and where QT_QPA_PLATFORM chooses X11 over a Wayland socket.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/xvfb-display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  trap 'kill "$silent_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
  wait_until 30 test -s "$work/xvfb-display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  x_display=:$(cat "$work/xvfb-display")
  # Under AddressSanitizer's strict string checks, Qt's X11 platform stops in libxkbcommon-x11,
  # which gives strndup a name that has no NUL within the length it reads; not the program's.
  asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0
  for chosen in "x11" "wayland WAYLAND_DISPLAY=zl-no-socket" \
    "wayland WAYLAND_DISPLAY=zl-socket QT_QPA_PLATFORM=xcb"; do
    read -r session vars <<<"$chosen"
    # shellcheck disable=SC2086 # the variables, one word each
    expect_start "$(start_in "$odd" env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
      XDG_SESSION_TYPE="$session" DISPLAY="$x_display" XDG_RUNTIME_DIR="$runtime" $vars \
      ASAN_OPTIONS="$asan" "$launcher")" \
      "loaded 3 lines" "by the launcher on an X display, in an $session session${vars:+ ($vars)}"
    [[ $(cat "$work/names") == *" platform=xcb" ]] || fail "the program chose '$(cat "$work/names")'"
  done
  ;;

deb)
  rm -rf "$work" && mkdir -p "$work"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; exit 1; }
  debs=("$work"/*.deb)
  ((${#debs[@]} == 1)) || { fail "cpack made ${#debs[@]} packages"; exit 1; }
  deb=${debs[0]}
  echo "package: $deb"
  # dpkg-deb lists "./usr/bin/zhuyin-lookup"; folders end in "/".
  # What an install holds, and lintian's overrides, which only the package has.
  compare_lists "dpkg-deb --contents" \
    <({ expected_files /usr; echo "/usr/$ZL_DATADIR/lintian/overrides/zhuyin-lookup"; } | LC_ALL=C sort) \
    <(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\.||' | LC_ALL=C sort)
  package=$(dpkg-deb -f "$deb" Package)
  [[ $package == zhuyin-lookup ]] || fail "the package is named '$package'"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  # Stated by hand: the fonts, Qt's Wayland platform and translations; found by dpkg-shlibdeps:
  # Qt 6 Widgets and ICU.
  for dep in fonts-dejavu-core fonts-comic-neue fonts-arphic-uming qt6-wayland qt6-translations-l10n \
    libqt6widgets6 libicu; do
    grep -qE "(^|, )$dep" <<<"$depends" || fail "Depends lacks $dep"
  done
  dpkg-deb -x "$deb" "$work/root"
  check_entry "$work/root" /usr
  # The packaged programs as Debian builds its own: PIE, stack protector, read-only relocations
  # bound at start, and stripped of what dh_strip strips. Not asked of them: control-flow
  # protection, which Debian 12's C start files (crt1.o) lack, so that no program linked there
  # has it; fortified functions, which the program compiles with but never needs at run time
  # (packaging/lintian-overrides says why), so the sources' flags are checked in their place; and
  # of the display check, a stack protector, which a function with no buffer does not get.
  # A sanitizer build has flags of its own.
  programs=()
  ((ZL_HARDENED)) && programs=("$work/root/usr/$program_dir"/* "$work/root/usr/bin/zhuyin-check")
  ((ZL_HARDENED)) || echo "not a hardened build: no hardening checks"
  for program in "${programs[@]}"; do
    options=(--nofortify --nocfprotection)
    [[ $(basename "$program") == *-check ]] && options+=(--nostackprotector)
    hardening-check "${options[@]}" "$program" || fail "hardening-check: $program"
    sections=$(readelf -SW "$program" | grep -oE ' \.(comment|note) ' || true)
    [[ -z $sections ]] || fail "$program keeps the sections $sections"
  done
  for source in lookup/table_file_posix.cpp app/Project1.cpp; do
    ((ZL_HARDENED)) || break
    command=$(grep -F "\"file\": \"$ZL_SOURCE/$source\"" -B3 "$build/compile_commands.json" |
      grep '"command"' || true)
    for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
      [[ $command == *" $flag "* ]] || fail "$source is compiled without $flag"
    done
  done
  # The packaged program, stripped, still starts and reads the packaged table.
  packaged=$work/root/usr
  expect_start "$(start_in "$packaged/$ZL_DATADIR/zhuyin-lookup" "$packaged/$program_dir/Project1")" \
    "$(table_loaded)" "from the package, in its table folder"
  # The names it gives the desktop: its entry's, and the class the entry expects.
  [[ $(cat "$work/names") == "desktop=$ZL_APP_ID class=Project1 platform=offscreen" ]] ||
    fail "the packaged program gives the desktop '$(cat "$work/names")'"
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  [[ $maintainer =~ ^[^@\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer '$maintainer' has no address"
  validate_entry "$work/root/usr/$ZL_DATADIR/$entry_name"
  ;;

lintian)
  debs=("$work"/*.deb)
  [[ -f ${debs[0]} ]] || { fail "no package in $work"; exit 1; }
  # Every tag shown, informational ones too; only errors and warnings fail.
  lintian --tag-display-limit 0 --display-info --fail-on error,warning "${debs[0]}" \
    >"$work/lintian.out" || fail "lintian: ${debs[0]}"
  cat "$work/lintian.out"
  # Of the informational tags, those of a binary built or stripped otherwise than Debian's own
  # or with a library search path (RUNPATH) fail too.
  tags='hardening-[a-z-]+|binary-has-unneeded-section|custom-library-search-path'
  ((ZL_HARDENED)) || tags='binary-has-unneeded-section|custom-library-search-path'
  if grep -E " ($tags)( |\$)" "$work/lintian.out"; then
    fail "lintian: the package's programs are not built as Debian builds its own"
  fi
  ;;

*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac

((failures == 0))
