# shellcheck shell=bash
# What the steps of a desktop test run share (desktop-up.sh, case.sh, desktop-down.sh, run.sh):
# the build folder, where its installed program and the artifacts lie, and how many cases run at
# once. Source it, then call runner_build BUILD_DIR.
# shellcheck disable=SC2034 # the names set here are the runner steps'

RUNNER_HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)

# Sets build (absolute), install (the program as desktop-up.sh installed it, which every case
# copies) and artifacts for BUILD_DIR.
runner_build() {
  build=$(cd -- "${1:-}" 2>/dev/null && pwd) || {
    echo "desktop: build folder ${1:-(none)} does not exist" >&2
    exit 2
  }
  install=$build/desktop-install
  artifacts=$build/desktop-artifacts
}

# How many cases run side by side: LULLET_DESKTOP_JOBS, else three per processor, at most 16. A
# case mostly waits for the program's clock and windows, so it needs a third of a processor or
# less; the heavy ones (compositors, several X servers) claim more through CTest's PROCESSORS.
runner_jobs() {
  local jobs=${LULLET_DESKTOP_JOBS:-}
  if [[ -n $jobs ]]; then
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || {
      echo "desktop: LULLET_DESKTOP_JOBS=$jobs is not a positive number" >&2
      exit 2
    }
    echo "$jobs"
    return
  fi
  jobs=$(($(nproc 2>/dev/null || echo 1) * 3))
  echo $((jobs > 16 ? 16 : jobs))
}

# PIDs of processes running the lullet file inside FOLDER (zombies have no exe link).
lullets_in() {
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    [[ $exe == "$1/lullet" ]] && echo "${p#/proc/}"
  done
}

# PIDs of the live children of process PID.
children_of() {
  local stat fields
  for stat in /proc/[0-9]*/stat; do
    { read -r stat <"$stat"; } 2>/dev/null || continue
    read -r -a fields <<<"${stat##*) }"
    [[ ${fields[1]} == "$1" && ${fields[0]} != [ZX] ]] && echo "${stat%% *}"
  done
}

# Waits up to SECS for process PID to end (a zombie has ended); false when it still runs.
runner_wait_gone() {  # PID SECS
  local stat i
  for ((i = 0; i < $2 * 10; i++)); do
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
    stat=${stat##*) }
    [[ ${stat:0:1} == [ZX] ]] && return 0
    sleep 0.1
  done
  return 1
}
