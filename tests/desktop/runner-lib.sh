# shellcheck shell=bash
# What the steps of a desktop test run share (desktop-up.sh, case.sh, desktop-down.sh, run.sh):
# the build folder, and where its desktop's state and the artifacts lie. Source it, then call
# runner_build BUILD_DIR.
# shellcheck disable=SC2034 # the names set here are the runner steps'

RUNNER_HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)

# Sets build (absolute), state (the running desktop's state file) and artifacts for BUILD_DIR.
runner_build() {
  build=$(cd -- "${1:-}" 2>/dev/null && pwd) || {
    echo "desktop: build folder ${1:-(none)} does not exist" >&2
    exit 2
  }
  state=$build/desktop-state.sh
  artifacts=$build/desktop-artifacts
}

# PIDs of processes running the lullet file inside FOLDER (zombies have no exe link).
lullets_in() {
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    [[ $exe == "$1/lullet" ]] && echo "${p#/proc/}"
  done
}
