# shellcheck shell=bash
# What the include checks' tests share, sourced by them: a scratch tree in $tree (removed at the
# end), and `expect_report CHECK EXPECTED`, which runs the check script CHECK on the tree and
# fails, showing both, unless the check fails reporting exactly EXPECTED.
set -uo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

expect_report() {
  local check=$1 expected=$2 report status
  report=$(bash "$check" "$tree")
  status=$?
  if [[ $status == 0 || $report != "$expected" ]]; then
    echo "exit status $status; reported:"
    echo "$report"
    echo "expected, with a failure:"
    echo "$expected"
    exit 1
  fi
}
