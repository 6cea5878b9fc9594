#!/usr/bin/env bash
# Runs one desktop case on a desktop of its own (harness.sh), started for the case and stopped
# after it, so that cases can run side by side.
#
# Usage: tests/desktop/case.sh BUILD_DIR CASE        (CASE such as 11-protected-mode)
#
# desktop-up.sh installs the program from BUILD_DIR first. The case runs as `bash cases/CASE.sh`
# under a time limit of LULLET_CASE_TIMEOUT seconds (default 240) and passes by exiting 0. It gets:
#   LULLET_DIR             its own fresh copy of the installed program folder (no Options.dat yet)
#   ARTIFACTS              its own empty folder, BUILD_DIR/desktop-artifacts/CASE/, for screenshots,
#                          recordings and logs; the case's own output goes to ARTIFACTS/output.log,
#                          its desktop's logs to ARTIFACTS/harness/
#   HOME, XDG_RUNTIME_DIR  fresh and empty
#   DISPLAY, DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER  of its own desktop
#   HARNESS_LIB            the path of harness.sh
#   the harness functions, exported: harness_wait_window, harness_poll, harness_screenshot,
#                          harness_kill_pid, harness_alive, harness_record_start,
#                          harness_record_stop (see harness.sh)
# A case ends every process it starts. A lullet from a case's folder still running after the case
# fails it, and is killed. The outcome's line (PASS CASE or FAIL CASE ...) is also left in
# ARTIFACTS/result. A signal, or the end of the process that started this script (a runner that
# was killed), ends the case and its desktop.
set -uo pipefail
# shellcheck source=tests/desktop/runner-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/runner-lib.sh"
runner_build "${1:-}"
name=${2:-}
name=${name%.sh}
case_file=$RUNNER_HERE/cases/$name.sh
[[ -n $name && -f $case_file ]] || {
  echo "desktop: no case '$name' in $RUNNER_HERE/cases" >&2
  exit 2
}
[[ -x $install/lullet ]] || {
  echo "desktop: no installed program in $install (tests/desktop/desktop-up.sh installs it)" >&2
  exit 1
}

case_artifacts=$artifacts/$name
rm -rf -- "$case_artifacts"
mkdir -p "$case_artifacts"
runner=$PPID

# Prints the outcome and leaves it in the case's artifacts.
result() {  # LINE
  echo "$1"
  echo "$1" >"$case_artifacts/result"
}

# shellcheck source=tests/desktop/harness.sh
source "$RUNNER_HERE/harness.sh"
export HARNESS_LOG_DIR=$case_artifacts/harness
harness_start || {
  result "FAIL $name (its desktop did not start; logs in $HARNESS_LOG_DIR)"
  exit 1
}
harness_export_functions
export HARNESS_LIB=$RUNNER_HERE/harness.sh
lullet_dir=$HARNESS_DIR/Lullet
cp -a "$install" "$lullet_dir" || {
  result "FAIL $name (cannot copy $install)"
  exit 1
}
timeout=${LULLET_CASE_TIMEOUT:-240}

kill_leftovers() {
  local pid
  for pid in $(lullets_in "$lullet_dir"); do
    kill -KILL "$pid" 2>/dev/null
  done
}

# However this script ends: the case first (timeout passes SIGTERM on to its whole group), then
# what it left, then the desktop.
case_pid=
tick_pid=
# shellcheck disable=SC2317 # called from the traps
finish() {
  if [[ -n $case_pid ]]; then
    kill -TERM "$case_pid" 2>/dev/null
    wait "$case_pid" 2>/dev/null
    kill_leftovers
    result "FAIL $name (interrupted)" >/dev/null
  fi
  [[ -n $tick_pid ]] && kill "$tick_pid" 2>/dev/null
  harness_stop
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# HOME and the runtime folder are the fresh ones of the case's desktop. The case runs in the
# background so that a signal to this script is handled at once, not after the case; timeout puts
# the case in a process group of its own and ends all of it.
(
  export LULLET_DIR=$lullet_dir ARTIFACTS=$case_artifacts
  cd "$case_artifacts" || exit 1
  exec timeout --kill-after=10 "$timeout" bash "$case_file" </dev/null
) >"$case_artifacts/output.log" 2>&1 &
case_pid=$!

# Waits for the case, looking every second whether the runner that started this script is still
# there: CTest, when it is killed, leaves its tests running.
while :; do
  sleep 1 &
  tick_pid=$!
  finished=
  wait -n -p finished "$case_pid" "$tick_pid"
  rc=$?
  if [[ ${finished:-} == "$case_pid" ]]; then
    case_pid=
    kill "$tick_pid" 2>/dev/null
    wait "$tick_pid" 2>/dev/null
    tick_pid=
    break
  fi
  tick_pid=
  if [[ $(_harness_ppid $$) != "$runner" ]]; then
    echo "desktop: the runner of $name went away; ending the case" >>"$case_artifacts/output.log"
    exit 143
  fi
done

leftovers=$(lullets_in "$lullet_dir")
if [[ -n $leftovers ]]; then
  echo "desktop: $name left lullet running (pid ${leftovers//$'\n'/, }); killing it" \
    >>"$case_artifacts/output.log"
  kill_leftovers
  ((rc == 0)) && rc=1
fi

if ((rc == 0)); then
  result "PASS $name"
  exit 0
fi
if ((rc == 124)); then
  result "FAIL $name (no result within $timeout s)"
else
  result "FAIL $name (exit $rc)"
fi
sed 's/^/    /' "$case_artifacts/output.log"
echo "    artifacts: $case_artifacts"
exit 1
