#!/usr/bin/env bash
# A protected rest on openbox with two monitors: from its first moment each rest window shows on
# its own monitor, never both on one. Then its windows are moved by another client (wmctrl -e: a
# request to the window manager): openbox keeps a full screen window in place on its monitor, but
# makes it full screen on the other one when it is moved there. Moved 19 px down, shrunk on its
# monitor, moved onto the other monitor: each window is back full screen on its own monitor within
# seconds, the screen then looks as it did when the rest began, and the windows stay so. The rest
# (two minutes after one of work) runs on a faster clock, a minute lasting 24 s.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools wmctrl openbox Xvfb xrandr

# Whether the screen looks as in the screenshot FILE: at most 2000 pixels (a strip of a monitor
# is 1024 or more) off by more than a tenth, so that a window's edge showing counts, and a
# repainted pixel's rounding does not.
screen_is() {  # FILE
  harness_screenshot "$ARTIFACTS/now.png" >/dev/null 2>&1 || return 1
  local differ
  differ=$(/usr/bin/compare -metric AE -fuzz 10% "$ARTIFACTS/now.png" "$1" null: 2>&1) || true
  [[ $differ =~ ^[0-9]+$ ]] && ((differ <= 2000))
}

# Whether the rest window ID's frame is exactly WxH+X+Y and it is in the full screen state.
in_place() {  # ID WxH+X+Y
  frame_is "$1" "$2" && wm_state_has "$1" _NET_WM_STATE_FULLSCREEN
}

# Whether two rest windows lie on one monitor (by the middles of their frames; the left monitor
# ends at 1920), the other monitor left bare.
two_on_one_monitor() {
  local id frame w h x y left=0 right=0
  for id in $(rest_windows); do
    frame=$(frame_of "$id" 2>/dev/null) || continue
    IFS='x+' read -r w h x y <<<"$frame"
    if ((x + w / 2 < 1920)); then left=$((left + 1)); else right=$((right + 1)); fi
  done
  ((left > 1 || right > 1))
}

# Asks the window manager to move and size rest window ID to GEOMETRY (X,Y,W,H); fails naming
# WHAT unless it is back at WxH+X+Y, full screen, within HOLD_SECS, and the screen then looks as
# it did when the rest began (rest.png; within 10 s, as a screenshot of this screen alone takes a
# second on a loaded machine).
moved_and_back() {  # ID GEOMETRY WxH+X+Y WHAT
  local start shot=$ARTIFACTS/not-covered-${4// /-}.png
  start=$(now_ms)
  wmctrl -i -r "$1" -e "0,$2"
  harness_poll "$HOLD_SECS" in_place "$1" "$3" || fail "after $4 the rest window is not back at $3:
$(frame_of "$1"), $(xprop -id "$1" _NET_WM_STATE _NET_FRAME_EXTENTS)"
  echo "$4: back in $(($(now_ms) - start)) ms"
  if ! harness_poll 10 screen_is "$ARTIFACTS/rest.png"; then
    cp "$ARTIFACTS/now.png" "$shot" 2>/dev/null || true
    fail "after $4 the screen does not show the rest screen alone, as it did ($shot)"
  fi
}

fast_clock 400
step "a protected rest covers both monitors"
start_monitor_display 3200x1080
set_monitor L 1920x1080+0+0 primary
set_monitor R 1280x1024+1920+0
start_monitor_openbox
write_options True "pw" 2 1
start_lullet
main_window 10 >/dev/null || fail "the settings window did not open"
harness_wait_window "$REST_TITLE" $(($(clock_secs 61) + 10)) >/dev/null || fail "no rest came"
# Each window shows on its own monitor from the first, never both on one for a moment while the
# program puts them in place.
never_within 4 two_on_one_monitor ||
  fail "the rest windows were both on one monitor: $(rest_frames | tr '\n' ' ')"
both=$'1280x1024+1920+0\n1920x1080+0+0'
wait_rest_held_on "$both" "the start of the rest"
settled_screenshot "$ARTIFACTS/rest.png"
left='' right=''
for id in $(rest_windows); do
  case $(frame_of "$id") in
    1920x1080+0+0) left=$id ;;
    1280x1024+1920+0) right=$id ;;
  esac
done
[[ -n $left && -n $right ]] ||
  fail "the rest windows are not both on their monitors: ${left:-no left}, ${right:-no right}"

step "moved on its monitor or onto the other one, each comes back to its own"
moved_and_back "$left" 0,19,1920,1080 1920x1080+0+0 "a move of the left one 19 px down"
moved_and_back "$right" 2020,100,300,300 1280x1024+1920+0 "a move to 2020,100 300x300"
moved_and_back "$right" 100,100,800,600 1280x1024+1920+0 "a move onto the left monitor"
wait_rest_held_on "$both" "the moves"
never_within 2 ! rest_held_on "$both" ||
  fail "after the moves the rest windows left their monitors: $(rest_frames | tr '\n' ' ')"

harness_alive "$LULLET_PID" || fail "the program ended"
