#!/usr/bin/env bash
# A protected rest holds: its screen is full screen above the toolbar, comes back at once when
# minimised or unmapped, and goes back on top when the settings window is raised over it; the
# "must wait" box on Alt+F4 still shows above it and answers, and the rest ends on time leaving
# no window. A preview (always closable) stays the ordinary framed window. The rest comes from
# the tray menu's "Rest now", on a faster clock.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

# The toolbar's strip must show the rest screen's plain ground, as the strip above it does.
small_pictures

# Whether ID is full screen: window state, and its inside at 0,0 covering 1280x1024 unframed.
full_screen() {  # ID
  wm_state_has "$1" _NET_WM_STATE_FULLSCREEN || return 1
  [[ $(window_geometry "$1") == "0 0 1280 1024" ]]
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }  # ID
held() { viewable "$1" && full_screen "$1"; }  # ID

# The top of window ID's frame, its title bar.
frame_top() {  # ID
  local top
  read -r _ _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //; s/,//g')
  echo "${top:-0}"
}
titled() { (($(frame_top "$1") > 10)); }  # ID

# Whether the screen shows the rest screen alone, as it did when the rest started: hardly any
# pixel differs (the toolbar alone would be 30000 of them, the settings window 100000).
shows_rest_alone() {
  screen_differs_from "$ARTIFACTS/rest.png" "$ARTIFACTS/now.png" && return 1
  return 0
}

# Takes a screenshot into NOW; true when more than a few hundred of its pixels differ from those
# of BEFORE. The count is left in differing.
screen_differs_from() {  # BEFORE NOW
  differing=
  harness_screenshot "$2" >/dev/null 2>&1 || return 1
  differing=$(/usr/bin/compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | awk '{printf "%d", $1}')
  ((differing > 500))
}

held_alone() { held "$1" && shows_rest_alone; }  # ID

# Waits up to HOLD_SECS for the rest screen ID to be viewable, full screen and alone on the
# screen again; fails naming WHAT otherwise.
wait_held() {  # ID WHAT
  local from
  from=$(now_ms)
  if harness_poll "$HOLD_SECS" held_alone "$1"; then
    echo "rest screen back $(($(now_ms) - from)) ms after $2"
    return 0
  fi
  cp "$ARTIFACTS/now.png" "$ARTIFACTS/not-held.png" 2>/dev/null || true
  fail "after $2 the rest screen is not back, full screen and on top, within $HOLD_SECS s
($differing pixels differ from the rest screen):
$(xwininfo -id "$1" | grep -E 'Map State|Absolute|Width|Height'); $(xprop -id "$1" _NET_WM_STATE)"
}

# Disturbs the held rest screen with COMMAND... while the program is stopped, waits for the
# disturbance to show on the screen, then for the program to undo it.
disturb() {  # WHAT PROBE COMMAND...
  local what=$1 probe=$2
  shift 2
  disturb_stopped "$probe" "$@" || fail "$what did not show on the screen within 2 s"
  wait_held "$saver" "$what"
}

# The screen's pixels where the toolbar sits show the rest screen, as elsewhere along the bottom.
toolbar_covered() {  # SHOT
  local at_toolbar above
  at_toolbar=$(pixel "$1" 5 1012)
  above=$(pixel "$1" 5 990)
  [[ $at_toolbar == "$above" ]]
}

# A clock minute of 12 s: a rest of three of them outlasts the checks below on a loaded machine,
# and the work minutes never run out, so the one rest is the one "Rest now" starts.
fast_clock 200
rest_minutes=3
write_options True "pw" "$rest_minutes" 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no tray icon"
settled_screenshot "$ARTIFACTS/desktop.png"
toolbar_covered "$ARTIFACTS/desktop.png" && fail "the test cannot tell the toolbar from what is above"

step "a preview in protected mode is an ordinary framed window"
click_at "$main" "${PREVIEW_XY[@]}"
preview=$(harness_wait_window "$REST_TITLE" 10) || fail "no preview"
harness_poll 5 titled "$preview" || fail "the preview has no title bar (frame top $(frame_top "$preview"))"
full_screen "$preview" && fail "the preview is full screen"
wm_state_has "$preview" _NET_WM_STATE_ABOVE && fail "the preview is kept above"
close_preview "$preview"

step "Rest now: the protected rest covers the screen and the toolbar"
read -r ix iy < <(window_centre "$icon")
menu=$(open_tray_menu "$ix" "$iy") || fail "no menu after a right click on the icon"
started=$(now_ms)
xdotool key --clearmodifiers Down Down Return # the second entry: "Rest now"
harness_poll 5 hidden "$menu" || fail "the menu stayed open"
saver=$(harness_wait_window "$REST_TITLE" 5) || fail "Rest now showed no rest screen"
harness_poll 5 held "$saver" || fail "the rest screen is not full screen"
settled_screenshot "$ARTIFACTS/rest.png"
toolbar_covered "$ARTIFACTS/rest.png" || fail "the toolbar is drawn over the rest screen"

step "minimised, it comes back"
disturb "windowminimize" "! viewable $saver" xdotool windowminimize "$saver"
harness_screenshot "$ARTIFACTS/after-minimize.png"

step "the settings window raised over it"
# The window manager may keep a window that is above above by itself; then the settings window
# never shows and the rest screen is simply still there.
over_rest() { screen_differs_from "$ARTIFACTS/rest.png" "$ARTIFACTS/over.png"; }
raise() {  # WHAT COMMAND...
  local what=$1
  shift
  if disturb_stopped over_rest "$@"; then
    echo "$what: the settings window showed over the rest screen"
  else
    echo "$what: the window manager kept the rest screen on top"
  fi
  wait_held "$saver" "$what"
}
raise "windowraise" xdotool windowraise "$main"
raise "windowactivate" xdotool windowactivate "$main"
raise "a second windowraise" xdotool windowmap "$main" windowraise "$main"
harness_screenshot "$ARTIFACTS/after-raise.png"
toolbar_covered "$ARTIFACTS/after-raise.png" || fail "the toolbar is drawn over the rest screen"

step "unmapped, it comes back"
disturb "windowunmap" "! viewable $saver" xdotool windowunmap "$saver"
harness_screenshot "$ARTIFACTS/after-unmap.png"

step "the must-wait box shows above the rest screen and answers"
close_window "$saver"
box=$(wait_box '^Lullet$' 5 "$main" "$saver") || fail "Alt+F4 was not refused"
read -r bx by bw bh < <(window_geometry "$box")
# Its middle shows something else than the rest screen there.
box_on_screen() {
  harness_screenshot "$ARTIFACTS/must-wait.png" >/dev/null 2>&1 &&
    [[ $(pixel "$ARTIFACTS/must-wait.png" $((bx + bw / 2)) $((by + bh / 2))) != \
      "$(pixel "$ARTIFACTS/rest.png" $((bx + bw / 2)) $((by + bh / 2)))" ]]
}
harness_poll 5 box_on_screen || fail "the box does not show on the screen"
answer_box "$box" || fail "the refusal did not close"
wait_held "$saver" "the refusal"
if ! viewable "$saver"; then
  fail "the rest ended before its checks were done: a longer rest is needed on this machine"
fi

step "the rest ends on time, leaving no window"
# The clock stood still while the program was stopped.
rest_ends_in_time "$main" $((started + STOPPED_MS)) "$rest_minutes" 30
never_within 1 wait_box '^(Lullet|Time for a rest)$' 0 "$main" || fail "a window was left"
harness_alive "$LULLET_PID" || fail "the program ended"
echo "rest held through minimise, unmap and raises; lasted ${lasted}s besides ${STOPPED_MS} ms stopped"
