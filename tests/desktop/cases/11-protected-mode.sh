#!/usr/bin/env bash
# Journey 3. Protected mode: a scroll bar moved while locked is refused; after the right password
# it changes the minutes; during the rest, Alt+F4 and the close box are refused with "You must
# wait untill the rest time has elapsed" and the screen stays until the rest is over.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

# An older file with the password in plain form: accepted, and kept hashed from here on.
write_options True "open sesame" 1 1
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "locked scroll bar"
click_at "$main" "${VSCROLL1_DOWN_XY[@]}"
box=$(wait_box '^Lullet$' 5 "$main") || fail "no refusal when the scroll bar moved"
harness_screenshot "$ARTIFACTS/refused.png"
answer_box "$box" || fail "the refusal did not close"

step "enter the password"
click_at "$main" "${ENTER_PASSWORD_XY[@]}"
entry=$(harness_wait_window '^Enter you Password$' 5) || fail "no password box"
xdotool windowactivate --sync "$entry" >/dev/null 2>&1 || true
xdotool type --delay 20 'open sesame'
xdotool key Return
harness_poll 5 hidden "$entry" || fail "the password box stayed"
# A refusal would come at once: a second in which none may.
if wait_box '^Lullet$' 1 "$main" >/dev/null; then fail "the right password was refused"; fi

step "unlocked scroll bar"
# The bar moved once while refused (1 -> 2); this move makes it 3 and the work interval 3 minutes.
click_at "$main" "${VSCROLL1_DOWN_XY[@]}"
if wait_box '^Lullet$' 1 "$main" >/dev/null; then fail "unlocked, the move was still refused"; fi
wait_title "$main" '^Take a break in 2:[0-9]+ Minutes$' 3 >/dev/null ||
  fail "the work interval did not become 3 minutes: $(xdotool getwindowname "$main")"
# Back to 1 minute for the rest that follows (Up arrow twice).
xdotool mousemove --window "$main" "${VSCROLL1_UP_XY[@]}" click 1 click 1
wait_title "$main" '^Take a break in 0:[0-9]+ Minutes$' 3 >/dev/null ||
  fail "could not go back to 1 minute: $(xdotool getwindowname "$main")"

step "a protected rest refuses to close"
saver=$(harness_wait_window "$REST_TITLE" 70) || fail "no rest"
started=$SECONDS
harness_poll 5 wm_state_has "$saver" _NET_WM_STATE_FULLSCREEN || fail "the rest is not full screen"
close_window "$saver"
box=$(wait_box '^Lullet$' 5 "$main" "$saver") || fail "Alt+F4 was not refused"
harness_screenshot "$ARTIFACTS/must-wait.png"
answer_box "$box" || fail "the refusal did not close"
window_shown "$REST_TITLE" || fail "Alt+F4 closed the rest"

# A protected rest is full screen, without a title bar: a click where the close box would be
# reaches the rest screen and closes nothing.
xdotool mousemove 1272 8 click 1
# The rest would close at once: a second in which it must stay.
sleep 1
window_shown "$REST_TITLE" || fail "a click closed the rest"

step "the rest ends on time"
rest_ends_on_time "$main" "$started"

step "a preview closes at once"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no preview"
close_preview "$saver"
