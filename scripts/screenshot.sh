#!/usr/bin/env bash
# Takes a screenshot of an installed Lullet on the headless test desktop, for the docs.
#
# Usage: scripts/screenshot.sh [--screen] INSTALL_DIR "Window title regex" out.png [SETUP [ACTION]]
#
# The program runs from a scratch copy of INSTALL_DIR (the original stays untouched) with an empty
# HOME. Once a visible window whose title matches the regex (xdotool's, case-insensitive) is up,
# out.png gets that window alone, or with --screen the whole 1280x1024 screen.
#   SETUP   shell command run before the program starts, e.g. to copy an Options.dat into
#           "$LULLET_DIR"
#   ACTION  shell command run once the program has started (LULLET_PID is set), e.g. xdotool
#           clicks that open the window to capture
# Both run in bash with DISPLAY, LULLET_DIR and the harness_* functions (tests/desktop/harness.sh).
set -euo pipefail

usage() {
  echo "usage: scripts/screenshot.sh [--screen] INSTALL_DIR \"Window title regex\" out.png" \
    "[SETUP [ACTION]]" >&2
  exit 2
}
whole_screen=0
if [[ ${1:-} == --screen ]]; then
  whole_screen=1
  shift
fi
(($# >= 3 && $# <= 5)) || usage
install_dir=$1 title=$2 out=$3 setup=${4:-} action=${5:-}
[[ $out == /* ]] || out=$PWD/$out
if [[ ! -x $install_dir/lullet ]]; then
  echo "screenshot.sh: no lullet program in $install_dir" >&2
  exit 1
fi
mkdir -p -- "$(dirname -- "$out")"

repo=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tests/desktop/harness.sh
source "$repo/tests/desktop/harness.sh"
harness_start
harness_export_functions

export LULLET_DIR=$HARNESS_DIR/Lullet
cp -a -- "$install_dir/." "$LULLET_DIR/"
log=$HARNESS_DIR/lullet.log

[[ -z $setup ]] || bash -c "$setup"
"$LULLET_DIR/lullet" >"$log" 2>&1 &
export LULLET_PID=$!
trap 'harness_kill_pid "$LULLET_PID"; harness_stop' EXIT
[[ -z $action ]] || bash -c "$action"

if ! window=$(harness_wait_window "$title" 15); then
  echo "--- lullet's output:" >&2
  cat "$log" >&2
  exit 1
fi
# Qt paints right after the window maps; give it a moment so the picture is not blank.
sleep 0.5
if ((whole_screen)); then
  harness_screenshot "$out"
else
  harness_screenshot "$out" "$window"
fi
echo "$out: $(xdotool getwindowname "$window")"
