#!/usr/bin/env bash
# A rest screen whose window another client destroys (xdotool windowclose: XDestroyWindow, as when
# a window manager dies with the window in its frame). During a protected rest (on a faster
# clock: a minute lasts 24 s) it comes back at once, full screen, and stays until the rest is
# over; a preview destroyed that way counts as closed, and the next "Preview" shows the rest
# screen again. No X errors are printed.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

# Waits up to TIMEOUT seconds for a visible rest screen other than EXCEPT_ID; prints its id.
wait_other_rest_screen() {  # EXCEPT_ID TIMEOUT
  local end=$((SECONDS + $2)) id
  while ((SECONDS <= end)); do
    for id in $(rest_windows); do
      [[ $id != "$1" ]] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# The outer frame, title bar included, covers the 1280x1024 screen.
covers_screen() { frame_is "$1" 1280x1024+0+0; }  # ID

# Long enough a rest to destroy its window and watch it come back.
fast_clock 400
write_options True "pw" 1 1
# Qt reports X errors only in its debug output: switched on here, so that any would be seen.
export QT_LOGGING_RULES='qt.qpa.xcb.debug=true'
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "a protected rest destroyed from outside comes back"
saver=$(harness_wait_window "$REST_TITLE" $(($(clock_secs 61) + 10))) ||
  fail "no rest after a minute"
started=$(now_ms)
wait_title "$main" '^Resting Now\.\.\.\.$' 3 >/dev/null || fail "the title does not say resting"
harness_poll 5 covers_screen "$saver" || fail "the rest screen does not cover the screen"
xdotool windowclose "$saver"
back=$(wait_other_rest_screen "$saver" 5) || fail "the rest screen did not come back within 5 s"
harness_poll 5 covers_screen "$back" || fail "the rest screen came back without covering the screen:
$(frame_of "$back"), $(xprop -id "$back" _NET_FRAME_EXTENTS _NET_WM_STATE)"
settled_screenshot "$ARTIFACTS/came-back.png"
# Two ticks in which the title must keep saying so.
resting() { [[ $(xdotool getwindowname "$main") == 'Resting Now....' ]]; }
never_within "$(ms_as_secs "$(clock_ms 2)")" ! resting || fail "the rest ended when its window went"

step "the rest screen stays until the rest ends"
rest_ends_in_time "$main" "$started"

step "a preview destroyed from outside counts as closed"
click_at "$main" "${PREVIEW_XY[@]}"
preview=$(harness_wait_window "$REST_TITLE" 10) || fail "Preview showed no rest screen"
harness_poll 5 covers_screen "$preview" || fail "the preview does not cover the screen"
xdotool windowclose "$preview"
# A rest screen brought back would show at once, as in the rest above: three seconds in which none
# may.
rest_shown() { [[ -n $(rest_windows) ]]; }
never_within 3 rest_shown || fail "a rest screen still shows after the preview's window went"

step "Preview shows the rest screen again"
click_at "$main" "${PREVIEW_XY[@]}"
again=$(wait_other_rest_screen "$preview" 5) || fail "Preview showed nothing after the last one's window went"
harness_poll 5 covers_screen "$again" || fail "the new preview does not cover the screen"
settled_screenshot "$ARTIFACTS/preview-again.png"
close_preview "$again"

harness_alive "$LULLET_PID" || fail "the program ended"
if grep -qi 'xcb error\|BadWindow\|BadDrawable' "$ARTIFACTS/lullet.log"; then
  fail "X errors were printed"
fi
echo "rest screen came back; rest lasted ${lasted}s"
