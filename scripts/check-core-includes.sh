#!/usr/bin/env bash
# The core (lookup/) builds without a window and on every system: it includes nothing of the
# window layer (framework/), of the test doubles (testing/) nor of the table checker (checker/),
# and only its system back ends (*_icu, *_posix, *_win32) include anything beyond the C++
# standard library. The test doubles (testing/) keep the core's rules but may include each
# other; so does the table checker (checker/), which builds on the core. Prints each include
# that breaks this; fails on any.
# Usage: scripts/check-core-includes.sh [source root, default the repository]
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-.}
source scripts/standard-headers.sh
status=0
while IFS= read -r file; do
  room=${file#"$root"/}
  room=${room%%/*}
  base=$(basename "$file")
  backend=0
  [[ $base =~ _(icu|posix|win32)\.(h|cpp)$ ]] && backend=1
  while IFS=: read -r line include; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$include")
    if [[ $header == framework/* ]]; then
      echo "${file#"$root"/}:$line: includes the window layer: $header"
      status=1
    elif [[ $header == testing/* && $room != testing ]]; then
      echo "${file#"$root"/}:$line: the core includes a test double: $header"
      status=1
    elif [[ $header == checker/* && $room != checker ]]; then
      echo "${file#"$root"/}:$line: the core includes the table checker: $header"
      status=1
    elif [[ $include =~ \< && $backend == 0 && $standard != *" $header "* ]]; then
      echo "${file#"$root"/}:$line: includes a system header outside the back ends: $header"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$root/lookup" "$root/testing" "$root/checker" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
