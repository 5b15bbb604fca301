#!/usr/bin/env bash
# zhuyin-check under a Big5 locale writes Big5 to a pipe, each character Big5 lacks as its code
# point, and UTF-8 with --utf8; under a UTF-8 locale, UTF-8. A missing file is named once.
# Usage: tests/checker/output_locale_test.sh <zhuyin-check>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'ㄅ一ㄢ=邊한\n' >t.txt
status=0
expect() { # <name> <expected file> <actual file>
  if ! cmp -s "$2" "$3"; then
    echo "$1: expected"
    od -c "$2" | head -5
    echo "got"
    od -c "$3" | head -5
    status=1
  fi
}
line1='t.txt:1:2: 注音裡的 一 (U+4E00) 不是注音符號：應為 ㄧ (U+3127)'
line2='t.txt:1:6: 한 (U+D55C)：這個字沒有 Big5 碼，表格存成 Big5 時會失去它'

printf '%s\n%s\n' "$line1" "$line2" >utf8.expected
printf '%s\n%s\n' "$line1" "${line2/한/U+D55C}" | iconv -f UTF-8 -t BIG5 >big5.expected
LC_ALL=zh_TW "$check" --big5 t.txt | cat >big5.out
expect "Big5 locale" big5.expected big5.out
LC_ALL=zh_TW "$check" --big5 --utf8 t.txt | cat >utf8.out
expect "Big5 locale, --utf8" utf8.expected utf8.out
LC_ALL=zh_TW.UTF-8 "$check" --big5 t.txt | cat >utf8.out
expect "UTF-8 locale" utf8.expected utf8.out

LC_ALL=C.UTF-8 "$check" nosuch.txt 2>err.out
[[ $? == 2 ]] || { echo "a missing file: not exit status 2"; status=1; }
printf 'nosuch.txt: No such file or directory\n' >err.expected
expect "a missing file" err.expected err.out
exit $status
