#!/usr/bin/env bash
# Starts COUNT harness desktops (default 12) at the same moment and checks that each comes up on a
# display of its own whose server is that desktop's, and that stopping them leaves none of their
# processes running. They all begin their search at the first display of a range of only
# COUNT + 4, so that most of them find a display taken, many by a server started at the same moment,
# and must go on to another. The range lies above the default one (and :999), at a place taken
# from this script's PID, so that two runs at once seldom share it.
#
# Usage: tests/desktop/harness-parallel-start.sh [COUNT]
set -uo pipefail
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/desktop/harness.sh
source "$here/harness.sh"
count=${1:-12}
export LULLET_TEST_DISPLAY_FIRST=$((1000 + $$ % 40 * (count + 8)))
export LULLET_TEST_DISPLAY_LAST=$((LULLET_TEST_DISPLAY_FIRST + count + 3)) HARNESS_DISPLAY_OFFSET=0
work=$(mktemp -d "${TMPDIR:-/tmp}/lullet-parallel.XXXXXX") || exit 1
trap 'touch "$work/stop"; wait; rm -rf -- "$work"' EXIT

# One desktop: waits for the start signal, reports its display and processes, holds the desktop
# until told to stop.
desktop() {  # INDEX
  local me=$work/$1
  mkdir -p "$me"
  HARNESS_LOG_DIR=$me/logs
  until [[ -e $work/go ]]; do sleep 0.01; done
  if ! harness_start 2>"$me/start.err"; then
    echo failed >"$me/display.new"
    mv "$me/display.new" "$me/display"
    return 1
  fi
  printf '%s\n' "${_harness_pids[@]}" >"$me/pids"
  echo "$DISPLAY" >"$me/display.new"
  mv "$me/display.new" "$me/display"
  until [[ -e $work/stop ]]; do sleep 0.05; done
  harness_stop
}

for ((i = 0; i < count; i++)); do
  desktop "$i" &
done
touch "$work/go"
all_reported() {
  local i
  for ((i = 0; i < count; i++)); do [[ -e $work/$i/display ]] || return 1; done
}
harness_poll 90 all_reported || echo "not every desktop reported within 90 s"

problems=0
problem() {
  echo "$1"
  problems=$((problems + 1))
}
declare -A owner=()
for ((i = 0; i < count; i++)); do
  display=$(cat "$work/$i/display" 2>/dev/null) || display=
  case $display in
    '') problem "desktop $i did not report" ;;
    failed) problem "desktop $i did not start: $(cat "$work/$i/start.err")" ;;
    *)
      [[ -z ${owner[$display]+x} ]] ||
        problem "desktops ${owner[$display]} and $i are both on $display"
      owner[$display]=$i
      xvfb=$(sed -n 's/^\([0-9]*\):.*:Xvfb$/\1/p' "$work/$i/pids")
      _harness_x_listener "$xvfb" "${display#:}" ||
        problem "desktop $i's Xvfb ($xvfb) does not hold $display"
      xdpyinfo -display "$display" >/dev/null 2>&1 || problem "$display of desktop $i does not answer"
      ;;
  esac
done
moved=0
for log in "$work"/*/logs/xvfb.log; do
  (($(grep -c -- '--- trying' "$log") > 1)) && moved=$((moved + 1))
done
echo "displays: ${!owner[*]}; $moved desktop(s) lost a display to another and went on"

touch "$work/stop"
wait
for ((i = 0; i < count; i++)); do
  [[ -f $work/$i/pids ]] || continue
  while IFS=: read -r pid start name; do
    [[ $(_harness_starttime "$pid") == "$start" ]] && harness_alive "$pid" &&
      problem "desktop $i's $name ($pid) still runs after harness_stop"
  done <"$work/$i/pids"
done

if ((problems > 0)); then
  echo "$problems problem(s) with $count desktops started at once"
  exit 1
fi
echo "$count desktops started at once, each on a display of its own"
