#!/usr/bin/env bash
# A rest screen whose window another client destroys (xdotool windowclose: XDestroyWindow, as when
# a window manager dies with the window in its frame). During a protected rest it comes back at
# once, full screen, and stays until the rest is over; a preview destroyed that way counts as
# closed, and the next "Preview" shows the rest screen again. No X errors are printed.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

# Window ids of visible rest screens.
rest_screens() { xdotool search --onlyvisible --name '^Time for a rest$' 2>/dev/null || true; }

# Waits up to TIMEOUT seconds for a visible rest screen other than EXCEPT_ID; prints its id.
wait_other_rest_screen() {  # EXCEPT_ID TIMEOUT
  local end=$((SECONDS + $2)) id
  while ((SECONDS <= end)); do
    for id in $(rest_screens); do
      [[ $id != "$1" ]] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# The outer frame, title bar included, must cover the 1280x1024 screen.
covers_screen() {  # ID
  local X Y WIDTH HEIGHT left right top bottom
  read -r X Y WIDTH HEIGHT < <(window_geometry "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  ((X - left == 0 && Y - top == 0 && WIDTH + left + right == 1280 &&
    HEIGHT + top + bottom == 1024))
}

write_options True "pw" 1 1
# Qt reports X errors only in its debug output: switched on here, so that any would be seen.
export QT_LOGGING_RULES='qt.qpa.xcb.debug=true'
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "a protected rest destroyed from outside comes back"
saver=$(harness_wait_window '^Time for a rest$' 70) || fail "no rest after a minute"
started=$SECONDS
wait_title "$main" '^Resting Now\.\.\.\.$' 3 >/dev/null || fail "the title does not say resting"
sleep 1
xdotool windowclose "$saver"
back=$(wait_other_rest_screen "$saver" 1) || fail "the rest screen did not come back within a second"
sleep 1
covers_screen "$back" || fail "the rest screen came back without covering the screen:" \
  "$(window_geometry "$back"), $(xprop -id "$back" _NET_FRAME_EXTENTS _NET_WM_STATE)"
harness_screenshot "$ARTIFACTS/came-back.png"
wait_title "$main" '^Resting Now\.\.\.\.$' 1 >/dev/null || fail "the rest ended when its window went"

step "the rest screen stays until the rest ends"
while [[ -n $(rest_screens) ]]; do
  ((SECONDS - started <= 70)) || fail "the rest screen stayed past the rest"
  sleep 0.2
done
lasted=$((SECONDS - started))
((lasted >= 55)) || fail "the rest screen went after ${lasted}s, before the rest was over"
wait_title "$main" '^Take a break in 0:(60|59|58|57) Minutes$' 3 >/dev/null ||
  fail "the countdown did not start again: $(xdotool getwindowname "$main")"

step "a preview destroyed from outside counts as closed"
click_at "$main" "${PREVIEW_XY[@]}"
preview=$(harness_wait_window '^Time for a rest$' 10) || fail "Preview showed no rest screen"
sleep 0.5
xdotool windowclose "$preview"
sleep 1
[[ -z $(rest_screens) ]] || fail "a rest screen still shows after the preview's window went"

step "Preview shows the rest screen again"
click_at "$main" "${PREVIEW_XY[@]}"
again=$(wait_other_rest_screen "$preview" 5) || fail "Preview showed nothing after the last one's window went"
sleep 1
covers_screen "$again" || fail "the new preview does not cover the screen"
harness_screenshot "$ARTIFACTS/preview-again.png"
xdotool windowactivate --sync "$again" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do
  [[ -z $(rest_screens) ]] && break
  sleep 0.1
done
[[ -z $(rest_screens) ]] || fail "the new preview did not close"

harness_alive "$LULLET_PID" || fail "the program ended"
if grep -qi 'xcb error\|BadWindow\|BadDrawable' "$ARTIFACTS/lullet.log"; then
  fail "X errors were printed"
fi
echo "rest screen came back; rest lasted ${lasted}s"
