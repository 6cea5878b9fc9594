#!/usr/bin/env bash
# A protected rest's window that another client moves or resizes (wmctrl -e: a request to the
# window manager) is back within seconds, covering the whole screen again: on fluxbox, which
# grants the request and keeps the window in the full screen state, moved and shrunk, moved 19 px
# down, one pixel short. Put below the others (wmctrl -b add,below), it is above them again, the
# toolbar under it. The screen then looks as it did when the rest began. The rest (two minutes
# after one of work) runs on a faster clock, a minute lasting 24 s. Under a scale factor of 1.5
# too, where fluxbox at times tells the window moved 19 px down that it is 65534 pixels wide and
# high: the rest screen is painted all the same.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

need_tools wmctrl

# Whether the screen looks as in the screenshot FILE: at most 2000 pixels (a strip of the screen
# is 1280 or more) off by more than a tenth, so that a window's edge showing counts, and a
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

# Whether rest window ID is out of the window manager's below state and in its above state.
kept_above() {  # ID
  ! wm_state_has "$1" _NET_WM_STATE_BELOW && wm_state_has "$1" _NET_WM_STATE_ABOVE
}

# Asks the window manager to move and size rest window ID to GEOMETRY (X,Y,W,H); fails naming
# WHAT unless it is back at WxH+X+Y, full screen, within 6 s (a loaded machine; the keeper looks
# again within a second), and the screen then looks as it did when the rest began (rest.png).
moved_and_back() {  # ID GEOMETRY WxH+X+Y WHAT
  local start ms shot=$ARTIFACTS/not-covered-${4// /-}.png
  start=$(date +%s%N)
  wmctrl -i -r "$1" -e "0,$2"
  harness_poll 6 in_place "$1" "$3" || fail "after $4 the rest window is not back at $3:
$(frame_of "$1"), $(xprop -id "$1" _NET_WM_STATE _NET_FRAME_EXTENTS)"
  ms=$((($(date +%s%N) - start) / 1000000))
  echo "$4: back in ${ms} ms"
  if ! harness_poll 2 screen_is "$ARTIFACTS/rest.png"; then
    cp "$ARTIFACTS/now.png" "$shot" 2>/dev/null || true
    fail "after $4 the screen does not show the rest screen alone, as it did ($shot)"
  fi
}

# On fluxbox, the program under QT_SCALE_FACTOR SCALE (its logical pixels then differ from the
# screen's): a protected rest covers the screen and comes back when moved or resized.
on_fluxbox() {  # SCALE
  local saver
  step "fluxbox at scale $1: a protected rest covers the screen"
  write_options True "pw" 2 1
  QT_SCALE_FACTOR=$1 start_lullet
  main_window 10 >/dev/null || fail "the settings window did not open"
  saver=$(harness_wait_window "$REST_TITLE" $(($(clock_secs 61) + 10))) || fail "no rest came"
  harness_poll 5 frame_is "$saver" 1280x1024+0+0 || fail "the rest screen does not cover the screen"
  settled_screenshot "$ARTIFACTS/rest.png"
  # The toolbar's corner shows the rest screen, not the desktop.
  [[ $(pixel "$ARTIFACTS/rest.png" 5 1020) != "$(pixel "$ARTIFACTS/desktop.png" 5 1020)" ]] ||
    fail "the toolbar shows over the rest screen"

  step "fluxbox at scale $1: moved and resized, it comes back"
  moved_and_back "$saver" 100,100,300,300 1280x1024+0+0 "a move to 100,100 300x300"
  moved_and_back "$saver" 0,19,1280,1024 1280x1024+0+0 "a move 19 px down"
  moved_and_back "$saver" 0,0,1279,1024 1280x1024+0+0 "a resize one pixel short"

  step "fluxbox at scale $1: put below the toolbar, it comes back above"
  wmctrl -i -r "$saver" -b add,below
  harness_poll 6 kept_above "$saver" || fail "put below, the rest window stays below:
$(xprop -id "$saver" _NET_WM_STATE)"
  if ! harness_poll 3 screen_is "$ARTIFACTS/rest.png"; then
    fail "put below, the screen does not show the rest screen alone, as it did"
  fi
  harness_kill_pid "$LULLET_PID"
}

fast_clock 400
settled_screenshot "$ARTIFACTS/desktop.png"
on_fluxbox 1
on_fluxbox 1.5
