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
# A full 1920x1080 screen, at half its size for the README.
copy_half() {
  if [[ -s $art/$1 ]]; then
    convert "$art/$1" -resize 50% "$repo/docs/$2"
    echo "docs/$2 <- $1 (half size)"
  else
    echo "missing: $art/$1" >&2
  fi
}
copy 01-first-run/wizard-window.png wizard.png
copy 01-first-run/settings-window-alone.png main-window.png
copy_half "56-bundled-pictures/centred-Meadow.jpg.png" rest-screen-centred.png
copy_half 56-bundled-pictures/tiled-scale1.png rest-screen-tiled.png
copy 14-tray/tray-tooltip-crop.png tray-tooltip.png
copy 08-about/about-window.png about.png
copy 40-tray-menu/tray-menu-crop.png tray-menu.png
