# The one wait of the shell tests, sourced by them. `wait_until SECONDS COMMAND...` runs COMMAND
# until it succeeds, for SECONDS at most, and fails if it never does. It returns as soon as the
# command succeeds (a tenth of a second between tries), so the time can be generous: a loaded
# machine is slow.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
