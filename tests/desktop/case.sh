#!/usr/bin/env bash
# Runs one desktop case on the desktop that desktop-up.sh left running for BUILD_DIR.
#
# Usage: tests/desktop/case.sh BUILD_DIR CASE        (CASE such as 11-protected-mode)
#
# The case runs as `bash cases/CASE.sh` under a time limit of LULLET_CASE_TIMEOUT seconds
# (default 240) and passes by exiting 0. It gets:
#   LULLET_DIR             its own fresh copy of the installed program folder (no Options.dat yet)
#   ARTIFACTS              its own empty folder, BUILD_DIR/desktop-artifacts/CASE/, for screenshots,
#                          recordings and logs; the case's own output goes to ARTIFACTS/output.log
#   HOME, XDG_RUNTIME_DIR  fresh and empty
#   DISPLAY, DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER  of the shared desktop
#   HARNESS_LIB            the path of harness.sh
#   the harness functions, exported: harness_wait_window, harness_poll, harness_screenshot,
#                          harness_kill_pid, harness_alive, harness_record_start,
#                          harness_record_stop (see harness.sh)
# A case ends every process it starts. A lullet from a case's folder still running after the case
# fails it, and is killed.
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

# shellcheck source=tests/desktop/harness.sh
source "$RUNNER_HERE/harness.sh"
[[ -f $state ]] || {
  echo "desktop: no test desktop is up for $build (tests/desktop/desktop-up.sh starts one)" >&2
  exit 1
}
harness_load_state "$state" || {
  echo "desktop: the test desktop of $build is not whole; its logs are in $artifacts/harness" >&2
  exit 1
}
# A tray host of an earlier case may have taken the tray away; a restarted fluxbox is the
# desktop's from then on, for the cases after this one and for desktop-down.sh.
harness_ensure_tray || echo "desktop: the tray could not be restarted before $name" >&2
harness_save_state "$state"
harness_export_functions
export HARNESS_LIB=$RUNNER_HERE/harness.sh

case_artifacts=$artifacts/$name
case_dir=$HARNESS_DIR/run/$name
rm -rf -- "$case_artifacts" "$case_dir"
mkdir -p "$case_artifacts" "$case_dir"
cp -a "$HARNESS_DIR/run/install" "$case_dir/Lullet"
timeout=${LULLET_CASE_TIMEOUT:-240}

# shellcheck disable=SC2317 # also called from the traps
kill_leftovers() {
  local pid
  for pid in $(lullets_in "$case_dir/Lullet"); do
    kill -KILL "$pid" 2>/dev/null
  done
}

# Interrupted: end the case (timeout passes SIGTERM on to its whole group) and what it left.
case_pid=
# shellcheck disable=SC2317 # called from the traps
stop_case() {
  [[ -n $case_pid ]] || return 0
  kill -TERM "$case_pid" 2>/dev/null
  wait "$case_pid" 2>/dev/null
  kill_leftovers
}
trap 'stop_case; exit 129' HUP
trap 'stop_case; exit 130' INT
trap 'stop_case; exit 143' TERM

# Fresh HOME and runtime folder for this case only. The case runs in the background so that a
# signal to this script is handled at once, not after the case; timeout puts the case in a
# process group of its own and ends all of it.
(
  harness_fresh_home "$case_dir" || exit 1
  export LULLET_DIR=$case_dir/Lullet ARTIFACTS=$case_artifacts
  cd "$case_artifacts" || exit 1
  exec timeout --kill-after=10 "$timeout" bash "$case_file" </dev/null
) >"$case_artifacts/output.log" 2>&1 &
case_pid=$!
wait "$case_pid"
rc=$?
case_pid=

leftovers=$(lullets_in "$case_dir/Lullet")
if [[ -n $leftovers ]]; then
  echo "desktop: $name left lullet running (pid ${leftovers//$'\n'/, }); killing it" \
    >>"$case_artifacts/output.log"
  kill_leftovers
  ((rc == 0)) && rc=1
fi

if ((rc == 0)); then
  echo "PASS $name"
  exit 0
fi
if ((rc == 124)); then
  echo "FAIL $name (no result within $timeout s)"
else
  echo "FAIL $name (exit $rc)"
fi
sed 's/^/    /' "$case_artifacts/output.log"
echo "    artifacts: $case_artifacts"
exit 1
