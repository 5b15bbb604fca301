#!/usr/bin/env bash
# The core (lookup/) builds without a window and on every system: it includes nothing of the
# window layer (framework/), and only its system back ends (*_icu, *_posix, *_win32) include
# anything beyond the C++ standard library. Prints each include that breaks this; fails on any.
# Usage: scripts/check-core-includes.sh [core folder, default lookup]
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-lookup}
source scripts/standard-headers.sh
status=0
while IFS= read -r file; do
  base=$(basename "$file")
  backend=0
  [[ $base =~ _(icu|posix|win32)\.(h|cpp)$ ]] && backend=1
  while IFS=: read -r line include; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$include")
    if [[ $header == framework/* ]]; then
      echo "$file:$line: includes the window layer: $header"
      status=1
    elif [[ $include =~ \< && $backend == 0 && $standard != *" $header "* ]]; then
      echo "$file:$line: includes a system header outside the back ends: $header"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$core" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
