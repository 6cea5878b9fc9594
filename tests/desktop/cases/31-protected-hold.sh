#!/usr/bin/env bash
# A protected rest holds: its screen is full screen above the toolbar, comes back within a second
# when minimised or unmapped, and goes back on top when the settings window is raised over it;
# the "must wait" box on Alt+F4 still shows above it and answers, and the rest ends on time
# leaving no window. A preview (always closable) stays the ordinary framed window.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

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

# Whether the screen shows the rest screen alone, as it did when the rest started.
shows_rest_alone() {
  harness_screenshot "$ARTIFACTS/now.png" >/dev/null 2>&1 || return 1
  [[ $(/usr/bin/compare -metric AE "$ARTIFACTS/now.png" "$ARTIFACTS/rest.png" null: 2>&1) == 0 ]]
}

# Waits up to a second for the rest screen to be viewable, full screen and alone on the screen.
wait_held() {  # ID WHAT
  local end=$((SECONDS + 2)) start
  start=$(date +%s%N)
  while ((SECONDS <= end)); do
    if held "$1" && shows_rest_alone; then
      (($(date +%s%N) - start <= 1000000000)) || fail "after $2 the rest screen took over a second"
      return 0
    fi
    sleep 0.05
  done
  cp "$ARTIFACTS/now.png" "$ARTIFACTS/not-held.png" 2>/dev/null || true
  fail "after $2 the rest screen is not back, full screen and on top, within a second:
$(xwininfo -id "$1" | grep -E 'Map State|Absolute|Width|Height'); $(xprop -id "$1" _NET_WM_STATE)"
}

# The screen's pixels where the toolbar sits show the rest screen, as elsewhere along the bottom.
toolbar_covered() {  # SHOT
  local at_toolbar above
  at_toolbar=$(pixel "$1" 5 1012)
  above=$(pixel "$1" 5 990)
  [[ $at_toolbar == "$above" ]]
}

write_options True "pw" 1 1
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
settled_screenshot "$ARTIFACTS/desktop.png"
toolbar_covered "$ARTIFACTS/desktop.png" && fail "the test cannot tell the toolbar from what is above"

step "a preview in protected mode is an ordinary framed window"
click_at "$main" "${PREVIEW_XY[@]}"
preview=$(harness_wait_window "$REST_TITLE" 10) || fail "no preview"
harness_poll 5 titled "$preview" || fail "the preview has no title bar (frame top $(frame_top "$preview"))"
full_screen "$preview" && fail "the preview is full screen"
wm_state_has "$preview" _NET_WM_STATE_ABOVE && fail "the preview is kept above"
close_preview "$preview"

step "the protected rest covers the screen and the toolbar"
saver=$(harness_wait_window "$REST_TITLE" 70) || fail "no rest after a minute"
started=$SECONDS
harness_poll 5 held "$saver" || fail "the rest screen is not full screen"
settled_screenshot "$ARTIFACTS/rest.png"
toolbar_covered "$ARTIFACTS/rest.png" || fail "the toolbar is drawn over the rest screen"

# After each disturbance a fifth of a second for it to take effect, then the rest screen must be
# back within a second.
step "minimised, it comes back"
xdotool windowminimize "$saver"
sleep 0.2
wait_held "$saver" "windowminimize"
harness_screenshot "$ARTIFACTS/after-minimize.png"

step "the settings window raised over it"
xdotool windowraise "$main"
sleep 0.2
wait_held "$saver" "windowraise"
xdotool windowactivate "$main" >/dev/null 2>&1 || true
sleep 0.2
wait_held "$saver" "windowactivate"
xdotool windowmap "$main" windowraise "$main" >/dev/null 2>&1 || true
sleep 0.2
wait_held "$saver" "a second windowraise"
harness_screenshot "$ARTIFACTS/after-raise.png"
toolbar_covered "$ARTIFACTS/after-raise.png" || fail "the toolbar is drawn over the rest screen"

step "unmapped, it comes back"
xdotool windowunmap "$saver"
sleep 0.2
wait_held "$saver" "windowunmap"
harness_screenshot "$ARTIFACTS/after-unmap.png"

step "the must-wait box shows above the rest screen and answers"
close_window "$saver"
box=$(wait_box '^Lullet$' 5 "$main" "$saver") || fail "Alt+F4 was not refused"
settled_screenshot "$ARTIFACTS/must-wait.png"
read -r bx by bw bh < <(window_geometry "$box")
[[ $(pixel "$ARTIFACTS/must-wait.png" $((bx + bw / 2)) $((by + bh / 2))) != \
  "$(pixel "$ARTIFACTS/after-raise.png" $((bx + bw / 2)) $((by + bh / 2)))" ]] ||
  fail "the box does not show on the screen"
answer_box "$box" || fail "the refusal did not close"
wait_held "$saver" "the refusal"

step "the rest ends on time, leaving no window"
rest_ends_on_time "$main" "$started"
if wait_box '^(Lullet|Time for a rest)$' 1 "$main" >/dev/null; then fail "a window was left"; fi
harness_alive "$LULLET_PID" || fail "the program ended"
echo "rest held through minimise, unmap and raises; lasted ${lasted}s"
