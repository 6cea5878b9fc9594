#!/usr/bin/env bash
# Runs Lullet's desktop tests: the installed program on a real (virtual) X desktop.
#
# Usage: tests/desktop/run.sh BUILD_DIR [CASE...]
#
# With CASE names (such as 11-protected-mode), only those cases run; without, every cases/*.sh in
# name order. The steps are the ones CTest runs as the tests desktop.setup, desktop.CASE and
# desktop.cleanup: desktop-up.sh installs the program from BUILD_DIR and starts one desktop for
# the whole run, case.sh runs each case on it (see there what a case gets), desktop-down.sh stops
# it. Screenshots and logs land in BUILD_DIR/desktop-artifacts/, emptied first.
set -uo pipefail

if (($# < 1)); then
  echo "usage: tests/desktop/run.sh BUILD_DIR [CASE...]" >&2
  exit 2
fi
# shellcheck source=tests/desktop/runner-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/runner-lib.sh"
runner_build "$1"

shopt -s nullglob
cases=("$RUNNER_HERE"/cases/*.sh)
shopt -u nullglob
if (($# > 1)); then
  cases=()
  for name in "${@:2}"; do
    name=${name%.sh}
    [[ -f $RUNNER_HERE/cases/$name.sh ]] || {
      echo "desktop: no case $name in $RUNNER_HERE/cases" >&2
      exit 2
    }
    cases+=("$RUNNER_HERE/cases/$name.sh")
  done
fi
if ((${#cases[@]} == 0)); then
  echo "desktop: no test cases in $RUNNER_HERE/cases" >&2
  exit 1
fi

rm -rf -- "$artifacts"
# Interrupted: end the running case (case.sh ends what it started), then the desktop.
step_pid=
stop() {
  if [[ -n $step_pid ]]; then
    kill -TERM "$step_pid" 2>/dev/null
    wait "$step_pid" 2>/dev/null
  fi
  "$RUNNER_HERE/desktop-down.sh" "$build" >/dev/null
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Each step in the background, so that a signal to this script is handled at once.
run_step() {
  "$@" &
  step_pid=$!
  wait "$step_pid"
  local rc=$?
  step_pid=
  return "$rc"
}

run_step "$RUNNER_HERE/desktop-up.sh" "$build" >/dev/null || exit 1
passed=0
failed=0
for case_file in "${cases[@]}"; do
  if run_step "$RUNNER_HERE/case.sh" "$build" "$(basename "$case_file" .sh)"; then
    ((passed++))
  else
    ((failed++))
  fi
done

echo "desktop artifacts: $artifacts"
echo "desktop: $passed passed, $failed failed"
((failed == 0))
