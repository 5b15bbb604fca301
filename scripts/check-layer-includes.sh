#!/usr/bin/env bash
# The window layer's parts stay apart: the shared part (framework/*.h, framework/*.cpp) includes
# no platform header, only its own headers, the core's and the C++ standard library's; and the
# two platform layers (framework/qt/, framework/win32/) never include each other; and the window
# (framework/, app/) includes none of the tests' doubles (testing/) and nothing of the table
# checker (checker/). Prints each include that breaks this; fails on any.
# Usage: scripts/check-layer-includes.sh [source root, default the repository]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/standard-headers.sh
root=${1:-.}
status=0
header_of() {
  sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$1"
}
includes() {
  grep -nE '^[[:space:]]*#[[:space:]]*include' "$1" || true
}

# The shared part.
while IFS= read -r file; do
  while IFS=: read -r line include; do
    header=$(header_of "$include")
    if [[ $include =~ \< ]]; then
      [[ $standard == *" $header "* ]] && continue
    elif [[ $header =~ ^framework/[^/]+\.h$ || $header == lookup/* || $header == checker/* ]]; then
      continue # the table checker: below
    fi
    echo "${file#"$root"/}:$line: the shared window layer includes a platform header: $header"
    status=1
  done < <(includes "$file")
done < <(find "$root/framework" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# Each platform layer, against the other.
for pair in qt:win32 win32:qt; do
  layer=${pair%%:*} other=${pair##*:}
  [[ -d $root/framework/$layer ]] || continue
  while IFS= read -r file; do
    while IFS=: read -r line include; do
      header=$(header_of "$include")
      if [[ $header == framework/$other/* ]]; then
        echo "${file#"$root"/}:$line: framework/$layer includes framework/$other: $header"
        status=1
      fi
    done < <(includes "$file")
  done < <(find "$root/framework/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done
# The program's window, against the test doubles.
while IFS= read -r file; do
  while IFS=: read -r line include; do
    header=$(header_of "$include")
    if [[ $header == testing/* ]]; then
      echo "${file#"$root"/}:$line: the program includes a test double: $header"
      status=1
    elif [[ $header == checker/* ]]; then
      echo "${file#"$root"/}:$line: the window includes the table checker: $header"
      status=1
    fi
  done < <(includes "$file")
done < <(find "$root/framework" "$root/app" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
exit $status
