#!/usr/bin/env bash
# Runs Lullet's desktop tests: the installed program on real (virtual) X desktops.
#
# Usage: tests/desktop/run.sh BUILD_DIR [CASE...]
#
# With CASE names (such as 11-protected-mode), only those cases run; without, every cases/*.sh and
# the harness's own check. BUILD_DIR must be configured with the tests (LULLET_BUILD_TESTS=ON):
# this runs them through CTest, LULLET_DESKTOP_JOBS at once (default: three per processor, at
# most 16), each case on a desktop of its own (case.sh), with the install of desktop-up.sh around
# them. Screenshots and logs land in BUILD_DIR/desktop-artifacts/CASE/, emptied first. The last
# line counts the cases: "desktop: N passed, N failed".
set -uo pipefail

if (($# < 1)); then
  echo "usage: tests/desktop/run.sh BUILD_DIR [CASE...]" >&2
  exit 2
fi
# shellcheck source=tests/desktop/runner-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/runner-lib.sh"
runner_build "$1"
jobs=$(runner_jobs) || exit 2

shopt -s nullglob
cases=("$RUNNER_HERE"/cases/*.sh)
shopt -u nullglob
cases=("${cases[@]##*/}")
cases=("${cases[@]%.sh}")
select=(-L '^desktop$')
if (($# > 1)); then
  cases=()
  for name in "${@:2}"; do
    name=${name%.sh}
    [[ -f $RUNNER_HERE/cases/$name.sh ]] || {
      echo "desktop: no case $name in $RUNNER_HERE/cases" >&2
      exit 2
    }
    cases+=("$name")
  done
  pattern=$(printf '%s|' "${cases[@]}")
  select+=(-R "^desktop\\.(${pattern%|})\$")
fi
if ((${#cases[@]} == 0)); then
  echo "desktop: no test cases in $RUNNER_HERE/cases" >&2
  exit 1
fi
[[ -f $build/CTestTestfile.cmake ]] || {
  echo "desktop: $build has no tests (configure it with -DLULLET_BUILD_TESTS=ON)" >&2
  exit 2
}
# CTest knows the cases that were there when BUILD_DIR was last configured or built.
known=" $(ctest --test-dir "$build" -N -L '^desktop$' | sed -n 's/^ *Test *#[0-9]*: desktop\.//p' |
  tr '\n' ' ') "
for name in "${cases[@]}"; do
  [[ $known == *" $name "* ]] || {
    echo "desktop: $build does not know the case $name yet (cmake --build $build updates it)" >&2
    exit 2
  }
done

rm -rf -- "$artifacts"
# Interrupted: CTest, when killed, leaves its tests running, so the cases (case.sh, CTest's
# children) are told first; each ends its case and desktop, and this script waits for them.
ctest_pid=
# shellcheck disable=SC2317 # called from the traps
stop() {
  [[ -n $ctest_pid ]] || return 0
  local steps pid
  steps=$(children_of "$ctest_pid")
  for pid in $steps; do kill -TERM "$pid" 2>/dev/null; done
  kill -TERM "$ctest_pid" 2>/dev/null
  wait "$ctest_pid" 2>/dev/null
  for pid in $steps; do
    runner_wait_gone "$pid" 60 || echo "desktop: step $pid still runs after 60 s" >&2
  done
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

echo "desktop: ${#cases[@]} case(s), up to $jobs at a time"
ctest --test-dir "$build" "${select[@]}" -j"$jobs" --output-on-failure --no-tests=error &
ctest_pid=$!
wait "$ctest_pid"
ctest_rc=$?
ctest_pid=

passed=0
failed=0
for name in "${cases[@]}"; do
  if [[ $(cat "$artifacts/$name/result" 2>/dev/null) == "PASS $name" ]]; then
    ((passed++))
  else
    ((failed++))
  fi
done
echo "desktop artifacts: $artifacts"
echo "desktop: $passed passed, $failed failed"
((failed == 0 && ctest_rc == 0))
