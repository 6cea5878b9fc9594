#!/usr/bin/env bash
# Installs the program from BUILD_DIR once for all the desktop cases of a run.
#
# Usage: tests/desktop/desktop-up.sh BUILD_DIR
#
# `cmake --install` into BUILD_DIR/desktop-install/, emptied first; case.sh copies that folder for
# each case, which gets a desktop of its own. The install's log is
# BUILD_DIR/desktop-artifacts/install.log.
set -uo pipefail
# shellcheck source=tests/desktop/runner-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/runner-lib.sh"
runner_build "${1:-}"

rm -rf -- "$install"
mkdir -p "$artifacts"
if ! cmake --install "$build" --prefix "$install" >"$artifacts/install.log" 2>&1; then
  sed 's/^/    /' "$artifacts/install.log" >&2
  echo "desktop: cmake --install $build failed" >&2
  exit 1
fi
if [[ ! -x $install/lullet ]]; then
  echo "desktop: the install from $build has no lullet program" >&2
  exit 1
fi
echo "desktop: installed into $install"
