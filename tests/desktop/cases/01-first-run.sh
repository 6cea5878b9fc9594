#!/usr/bin/env bash
# A first start on a fresh machine (no Options.dat beside the program) opens the welcome wizard.
# Run by tests/desktop/run.sh, which provides LULLET_DIR, ARTIFACTS and the harness_* functions.
set -euo pipefail

if [[ -e $LULLET_DIR/Options.dat ]]; then
  echo "Options.dat exists before the first start"
  exit 1
fi

"$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.log" 2>&1 &
pid=$!
trap 'harness_kill_pid "$pid"' EXIT
trap 'exit 143' TERM

if ! win=$(harness_wait_window '^Welcome to Lullet 1\.0$' 10); then
  echo "--- lullet's output:"
  cat "$ARTIFACTS/lullet.log"
  exit 1
fi
harness_screenshot "$ARTIFACTS/first-run.png"

# xdotool matches titles case-insensitively; the title must be exactly this.
title=$(xdotool getwindowname "$win")
if [[ $title != "Welcome to Lullet 1.0" ]]; then
  echo "wizard title is \"$title\""
  exit 1
fi
if ! harness_alive "$pid"; then
  echo "lullet exited while showing the wizard"
  exit 1
fi
