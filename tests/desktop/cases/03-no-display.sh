#!/usr/bin/env bash
# Without a graphical display the program says so in one line and exits non-zero.
set -euo pipefail

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$LULLET_DIR/lullet" \
  >"$ARTIFACTS/stdout.txt" 2>"$ARTIFACTS/stderr.txt" || status=$?
if [[ $status -eq 0 ]]; then
  echo "lullet exited with 0 without a display"
  exit 1
fi
if [[ $status -ge 128 ]]; then
  echo "lullet died of a signal ($status) without a display"
  exit 1
fi
lines=$(wc -l <"$ARTIFACTS/stderr.txt")
if [[ $lines -ne 1 ]] || ! grep -q 'no graphical display' "$ARTIFACTS/stderr.txt"; then
  echo "expected one line about the missing display, got:"
  cat "$ARTIFACTS/stderr.txt"
  exit 1
fi

# A display that does not answer is refused as clearly.
status=0
DISPLAY=:999 "$LULLET_DIR/lullet" >/dev/null 2>"$ARTIFACTS/stderr-999.txt" || status=$?
if [[ $status -eq 0 || $status -ge 128 ]] || ! grep -q 'does not answer' "$ARTIFACTS/stderr-999.txt"; then
  echo "an unreachable display gave status $status and:"
  cat "$ARTIFACTS/stderr-999.txt"
  exit 1
fi
