#!/usr/bin/env bash
# The core (lookup/) and the table checker (checker/) build without a window and on every
# system: neither includes anything of the window layer (framework/), the core nothing of the
# checker, and in each only the system back ends (*_icu, *_posix, *_win32) include anything
# beyond the C++ standard library. Prints each include that breaks this; fails on any.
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
    elif [[ $room == lookup && $header == checker/* ]]; then
      echo "${file#"$root"/}:$line: the core includes the table checker: $header"
      status=1
    elif [[ $include =~ \< && $backend == 0 && $standard != *" $header "* ]]; then
      echo "${file#"$root"/}:$line: includes a system header outside the back ends: $header"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$root/lookup" "$root/checker" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
