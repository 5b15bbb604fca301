#!/usr/bin/env bash
# Compares code page 950 as ICU's "windows-950-2000" table has it (the Linux build) with
# Windows' own converter (the cross build, run here under Wine), through the core's converter
# interface: every single byte and lead-range pair decoded, every UTF-16 unit encoded.
# Prints each kind of difference with its count and first examples; the full list of
# differing lines goes to the file given as third argument.
# Usage: tools/cp950dump/compare.sh [linux-build] [windows-build] [differences-file]
set -euo pipefail
cd "$(dirname "$0")/../.."
linux=${1:-build}
windows=${2:-build-windows}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$linux/tools/cp950dump/cp950dump" >"$tmp/icu"
cmake/wine-run.sh "$PWD/$windows/wineprefix" "$windows/tools/cp950dump/cp950dump.exe" |
  tr -d '\r' >"$tmp/windows"
[ "$(wc -l <"$tmp/icu")" = "$(wc -l <"$tmp/windows")" ] || { echo "dumps differ in length" >&2; exit 1; }

# One line per difference: kind, case, ICU's answer, Windows' answer.
paste -d '|' "$tmp/icu" "$tmp/windows" | awk -F '|' '
  $1 != $2 {
    n = split($1, a, " "); m = split($2, b, " ")
    icu = ""; for (i = 3; i <= n; ++i) icu = icu (i > 3 ? " " : "") a[i]
    win = ""; for (i = 3; i <= m; ++i) win = win (i > 3 ? " " : "") b[i]
    if (a[1] == "D") {
      if (length(a[2]) == 2) kind = "decode, single byte"
      else if (n == 4 && m == 3 && a[3] == "U+FFFD" && b[3] == "U+FFFD")
        kind = "decode, pair: ICU lead alone + byte read afresh, Windows one undefined pair"
      else if (substr(a[2], 1, 2) == "FF" || substr(a[2], 3, 2) == "FF") kind = "decode, pair with the byte FF"
      else if (icu ~ /FFFD/ && win !~ /FFFD/) kind = "decode, pair: Windows only"
      else if (win ~ /FFFD/ && icu !~ /FFFD/) kind = "decode, pair: ICU only"
      else kind = "decode, pair: other"
    } else {
      if (icu == "") kind = "encode: ICU writes nothing, Windows \"?\""
      else if (icu ~ /!$/ && win !~ /!$/) kind = "encode: Windows only"
      else if (win ~ /!$/ && icu !~ /!$/) kind = "encode: ICU only"
      else kind = "encode: both, different bytes"
    }
    print kind "|" a[2] "|" icu "|" win
  }' >"$tmp/diff"

if [ -n "${3:-}" ]; then cp "$tmp/diff" "$3"; fi
echo "cases compared: $(wc -l <"$tmp/icu"), differing: $(wc -l <"$tmp/diff")"
cut -d '|' -f 1 "$tmp/diff" | sort | uniq -c | sort -rn | while read -r count kind; do
  echo
  echo "$kind: $count  (case: ICU | Windows)"
  awk -F '|' -v kind="$kind" '$1 == kind && n++ < 8 { printf "  %s: %s | %s\n", $2, $3, $4 }' "$tmp/diff"
done
