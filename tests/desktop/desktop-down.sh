#!/usr/bin/env bash
# Stops the desktop that desktop-up.sh left running for BUILD_DIR; nothing to do when none is.
#
# Usage: tests/desktop/desktop-down.sh BUILD_DIR
set -uo pipefail
# shellcheck source=tests/desktop/runner-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/runner-lib.sh"
runner_build "${1:-}"
[[ -f $state ]] || exit 0

# shellcheck source=tests/desktop/harness.sh
source "$RUNNER_HERE/harness.sh"
# Even with a part of it gone, the rest is ended: harness_stop ends only what is still ours.
harness_load_state "$state" || echo "desktop: stopping what is left of it" >&2
[[ -n ${_harness_pids+x} ]] && harness_stop
rm -f -- "$state"
echo "desktop: down"
