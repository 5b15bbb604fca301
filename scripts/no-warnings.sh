# Sourced by the build scripts. `build_step COMMAND...` runs a configure or build step. Under
# ZL_NO_WARNINGS=1 (CI sets it) the step's output is kept and searched: a CMake warning or a
# compiler's or linker's warning fails the step, and the project's own sources compile with
# -Werror (ZL_WERROR). Elsewhere the step just runs.
build_step() {
  if [[ ${ZL_NO_WARNINGS:-} != 1 ]]; then
    "$@"
    return
  fi
  local log status=0
  log=$(mktemp)
  # Both streams into the log; what the step prints goes where its standard output goes, and
  # the warnings found are printed again on standard error.
  set -o pipefail
  "$@" 2>&1 | tee "$log" || status=$?
  if ((status == 0)) && grep -qE 'CMake (Deprecation )?Warning|: warning:' "$log"; then
    grep -E -A8 'CMake (Deprecation )?Warning|: warning:' "$log" >&2
    echo "error: the build warns (just above), and CI takes no warning. Fix the source or the" \
      "CMake code that warns; scripts/no-warnings.sh is the check." >&2
    status=1
  fi
  rm -f "$log"
  return "$status"
}

# The configure arguments that go with it: the project's own targets compile with -Werror.
werror_args() {
  if [[ ${ZL_NO_WARNINGS:-} == 1 ]]; then echo -DZL_WERROR=ON; fi
}
