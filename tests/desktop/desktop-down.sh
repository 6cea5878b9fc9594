#!/usr/bin/env bash
# Removes the install that desktop-up.sh made for BUILD_DIR's desktop cases, once they have run.
#
# Usage: tests/desktop/desktop-down.sh BUILD_DIR
set -uo pipefail
# shellcheck source=tests/desktop/runner-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/runner-lib.sh"
runner_build "${1:-}"
rm -rf -- "$install"
echo "desktop: removed $install"
