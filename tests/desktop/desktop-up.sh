#!/usr/bin/env bash
# Starts the desktop that BUILD_DIR's desktop cases share, and leaves it running.
#
# Usage: tests/desktop/desktop-up.sh BUILD_DIR
#
# Installs the program from BUILD_DIR into the desktop's scratch folder, starts harness.sh's
# desktop and writes its state to BUILD_DIR/desktop-state.sh, from which case.sh runs cases on it
# and desktop-down.sh stops it. The harness's logs go to BUILD_DIR/desktop-artifacts/harness/.
# A desktop still up from an earlier run of this build folder is stopped first.
set -uo pipefail
# shellcheck source=tests/desktop/runner-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/runner-lib.sh"
runner_build "${1:-}"

[[ -f $state ]] && "$RUNNER_HERE/desktop-down.sh" "$build"
rm -rf -- "$artifacts/harness"
mkdir -p "$artifacts"

# shellcheck source=tests/desktop/harness.sh
source "$RUNNER_HERE/harness.sh"
HARNESS_LOG_DIR=$artifacts/harness
harness_start || {
  echo "desktop: the test desktop did not start; its logs are in $HARNESS_LOG_DIR" >&2
  exit 1
}

install=$HARNESS_DIR/run/install
mkdir -p "$HARNESS_DIR/run"
if ! cmake --install "$build" --prefix "$install" >"$artifacts/install.log" 2>&1; then
  sed 's/^/    /' "$artifacts/install.log" >&2
  echo "desktop: cmake --install $build failed" >&2
  exit 1
fi
if [[ ! -x $install/lullet ]]; then
  echo "desktop: the install from $build has no lullet program" >&2
  exit 1
fi

harness_save_state "$state" || {
  echo "desktop: cannot write $state" >&2
  exit 1
}
# From here on the desktop outlives this script.
trap - EXIT HUP INT TERM
echo "desktop: up on $DISPLAY; state in $state"
