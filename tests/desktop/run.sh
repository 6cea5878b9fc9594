#!/usr/bin/env bash
# Runs Lullet's desktop tests: the installed program on a real (virtual) X desktop.
#
# Usage: tests/desktop/run.sh BUILD_DIR [CASE...]
#
# With CASE names (such as 11-protected-mode), only those cases run.
# The program is installed from BUILD_DIR into a scratch folder, harness.sh starts one desktop for
# the whole run, and every cases/*.sh runs in name order as `bash CASE`, under a time limit of
# LULLET_CASE_TIMEOUT seconds (default 240). A case passes by exiting 0. It gets:
#   LULLET_DIR             its own fresh copy of the installed program folder (no Options.dat yet)
#   ARTIFACTS              its own empty folder, BUILD_DIR/desktop-artifacts/CASE/, for screenshots,
#                          recordings and logs; the case's own output goes to ARTIFACTS/output.log
#   HOME, XDG_RUNTIME_DIR  fresh and empty
#   DISPLAY, DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER  of the shared desktop
#   HARNESS_LIB            the path of harness.sh
#   the harness functions, exported: harness_wait_window, harness_screenshot, harness_kill_pid,
#                          harness_alive, harness_record_start, harness_record_stop (see harness.sh)
# A case ends every process it starts. A lullet from a case's folder still running after the case
# fails it, and is killed.
set -uo pipefail

if (($# < 1)); then
  echo "usage: tests/desktop/run.sh BUILD_DIR [CASE...]" >&2
  exit 2
fi
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
build=$(cd -- "$1" 2>/dev/null && pwd) || {
  echo "desktop: build folder $1 does not exist" >&2
  exit 2
}

shopt -s nullglob
cases=("$here"/cases/*.sh)
shopt -u nullglob
if (($# > 1)); then
  cases=()
  for name in "${@:2}"; do
    name=${name%.sh}
    [[ -f $here/cases/$name.sh ]] || {
      echo "desktop: no case $name in $here/cases" >&2
      exit 2
    }
    cases+=("$here/cases/$name.sh")
  done
fi
if ((${#cases[@]} == 0)); then
  echo "desktop: no test cases in $here/cases" >&2
  exit 1
fi

artifacts=$build/desktop-artifacts
rm -rf -- "$artifacts"
mkdir -p "$artifacts"

# shellcheck source=tests/desktop/harness.sh
source "$here/harness.sh"
export HARNESS_LIB=$here/harness.sh
HARNESS_LOG_DIR=$artifacts/harness
harness_start || {
  echo "desktop: the test desktop did not start; its logs are in $HARNESS_LOG_DIR" >&2
  exit 1
}

# shellcheck disable=SC2153 # set by harness_start
work=$HARNESS_DIR/run
install=$work/install
mkdir -p "$work"
if ! cmake --install "$build" --prefix "$install" >"$artifacts/install.log" 2>&1; then
  sed 's/^/    /' "$artifacts/install.log" >&2
  echo "desktop: cmake --install $build failed" >&2
  exit 1
fi
if [[ ! -x $install/lullet ]]; then
  echo "desktop: the install from $build has no lullet program" >&2
  exit 1
fi

# PIDs of processes running the lullet file inside FOLDER (zombies have no exe link).
lullets_in() {
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    [[ $exe == "$1/lullet" ]] && echo "${p#/proc/}"
  done
}

harness_export_functions

# Interrupted: end the running case (timeout passes SIGTERM on to its whole group), then the desktop.
case_pid=
stop_case() {
  [[ -n $case_pid ]] || return 0
  kill -TERM "$case_pid" 2>/dev/null
  wait "$case_pid" 2>/dev/null
  local pid
  for pid in $(lullets_in "$case_dir/Lullet"); do
    kill -KILL "$pid" 2>/dev/null
  done
}
trap 'stop_case; harness_stop' EXIT

passed=0
failed=0
for case_file in "${cases[@]}"; do
  name=$(basename "$case_file" .sh)
  case_artifacts=$artifacts/$name
  case_dir=$work/$name
  mkdir -p "$case_artifacts" "$case_dir"
  cp -a "$install" "$case_dir/Lullet"
  harness_ensure_tray || echo "desktop: the tray could not be restarted before $name" >&2

  # Fresh HOME and runtime folder for this case only; the subshell keeps them from the next one.
  # It runs in the background so that a signal to this script is handled at once, not after the
  # case; timeout puts the case in a process group of its own and ends all of it.
  (
    harness_fresh_home "$case_dir" || exit 1
    export LULLET_DIR=$case_dir/Lullet ARTIFACTS=$case_artifacts
    cd "$case_artifacts" || exit 1
    exec timeout --kill-after=10 "${LULLET_CASE_TIMEOUT:-240}" bash "$case_file" </dev/null
  ) >"$case_artifacts/output.log" 2>&1 &
  case_pid=$!
  wait "$case_pid"
  rc=$?
  case_pid=

  leftovers=$(lullets_in "$case_dir/Lullet")
  if [[ -n $leftovers ]]; then
    echo "desktop: $name left lullet running (pid ${leftovers//$'\n'/, }); killing it" \
      >>"$case_artifacts/output.log"
    for pid in $leftovers; do
      kill -KILL "$pid" 2>/dev/null
    done
    ((rc == 0)) && rc=1
  fi

  if ((rc == 0)); then
    echo "PASS $name"
    ((passed++))
  else
    if ((rc == 124)); then
      echo "FAIL $name (no result within ${LULLET_CASE_TIMEOUT:-120} s)"
    else
      echo "FAIL $name (exit $rc)"
    fi
    sed 's/^/    /' "$case_artifacts/output.log"
    ((failed++))
  fi
done

echo "desktop artifacts: $artifacts"
echo "desktop: $passed passed, $failed failed"
((failed == 0))
