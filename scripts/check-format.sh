#!/usr/bin/env bash
# The C++ sources are as clang-format (Debian's, from scripts/deps.sh) formats them with the
# repository's .clang-format: prints what it would change, and fails if anything.
# Usage: scripts/check-format.sh [file ...]   (default: every .cpp and .h git knows)
# To format them: git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i --style=file
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
  files=("$@")
else
  mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
fi
clang-format --version
clang-format --dry-run -Werror --style=file "${files[@]}"
