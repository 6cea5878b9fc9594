#!/usr/bin/env bash
# Copies the screenshots that the desktop tests took into docs/, where the README shows them.
# Run scripts/test.sh first (or tests/desktop/run.sh BUILD_DIR).
# Usage: scripts/update-screenshots.sh [BUILD_DIR]
set -euo pipefail
repo=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
art=${1:-$repo/build-test}/desktop-artifacts
copy() {
  if [[ -s $art/$1 ]]; then
    cp "$art/$1" "$repo/docs/$2"
    echo "docs/$2 <- $1"
  else
    echo "missing: $art/$1" >&2
  fi
}
copy 01-first-run/wizard-window.png wizard.png
copy 01-first-run/settings-window-alone.png main-window.png
copy 10-rest-cycle/rest-screen.png rest-screen-centred.png
copy 12-wallpaper/wallpaper-wmf.png rest-screen-tiled-wmf.png
copy 14-tray/tray-tooltip-crop.png tray-tooltip.png
copy 08-about/about-window.png about.png
copy 40-tray-menu/tray-menu-crop.png tray-menu.png
