#!/usr/bin/env bash
# Journey 3. Protected mode: a scroll bar moved while locked is refused and the minutes stay; after
# the right password it changes them, steps made while refused included. During a rest (started
# from the tray's "Rest now", on a faster clock), Alt+F4 and the close box are refused with "You
# must wait untill the rest time has elapsed", the screen stays until the rest is over, and the
# work countdown then starts again from the full interval.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

# A clock minute of 30 s: the rest is long enough to try closing it twice and watch it stay, and
# five minutes of work leave the locked and unlocked steps far from the tick's own rest.
fast_clock 500
# An older file with the password in plain form: accepted, and kept hashed from here on.
write_options True "open sesame" 1 5
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no tray icon"

step "locked scroll bar"
click_at "$main" "${VSCROLL1_DOWN_XY[@]}"
box=$(wait_box '^Lullet$' 5 "$main") || fail "no refusal when the scroll bar moved"
harness_screenshot "$ARTIFACTS/refused.png"
answer_box "$box" || fail "the refusal did not close"
title=$(title_after_tick "$main") || fail "the clock stood still"
[[ $title =~ ^Take\ a\ break\ in\ 4:[0-9]+\ Minutes$ ]] ||
  fail "the refused move changed the work interval: $title"

step "enter the password"
click_at "$main" "${ENTER_PASSWORD_XY[@]}"
entry=$(harness_wait_window '^Enter you Password$' 5) || fail "no password box"
xdotool windowactivate --sync "$entry" >/dev/null 2>&1 || true
xdotool type --delay 20 'open sesame'
xdotool key Return
harness_poll 5 hidden "$entry" || fail "the password box stayed"
# A refusal would come at once; the same look found the one above.
never_within 3 wait_box '^Lullet$' 0 "$main" || fail "the right password was refused"

step "unlocked scroll bar"
# The bar moved once while refused (5 -> 6); this move makes it 7 and the work interval 7 minutes.
click_at "$main" "${VSCROLL1_DOWN_XY[@]}"
never_within 3 wait_box '^Lullet$' 0 "$main" || fail "unlocked, the move was still refused"
wait_title "$main" '^Take a break in 6:[0-9]+ Minutes$' 5 >/dev/null ||
  fail "the work interval did not become 7 minutes: $(xdotool getwindowname "$main")"
# The up arrow lowers it again (twice: 5 minutes).
xdotool mousemove --window "$main" "${VSCROLL1_UP_XY[@]}" click 1 click 1
wait_title "$main" '^Take a break in 4:[0-9]+ Minutes$' 5 >/dev/null ||
  fail "the up arrow did not bring it back to 5 minutes: $(xdotool getwindowname "$main")"

step "Rest now starts a protected rest"
read -r ix iy < <(window_centre "$icon")
menu=$(open_tray_menu "$ix" "$iy") || fail "no menu after a right click on the icon"
started=$(now_ms)
xdotool key --clearmodifiers Down Down Return # the second entry: "Rest now"
harness_poll 5 hidden "$menu" || fail "the menu stayed open"
saver=$(harness_wait_window "$REST_TITLE" 5) || fail "Rest now showed no rest screen"
wait_title "$main" '^Resting Now\.\.\.\.$' 3 >/dev/null || fail "the title does not say resting"

step "a protected rest refuses to close"
harness_poll 5 wm_state_has "$saver" _NET_WM_STATE_FULLSCREEN || fail "the rest is not full screen"
close_window "$saver"
box=$(wait_box '^Lullet$' 5 "$main" "$saver") || fail "Alt+F4 was not refused"
harness_screenshot "$ARTIFACTS/must-wait.png"
answer_box "$box" || fail "the refusal did not close"
window_shown "$REST_TITLE" || fail "Alt+F4 closed the rest"

# A protected rest is full screen, without a title bar: a click where the close box would be
# reaches the rest screen and closes nothing. The rest would close at once; the same look sees
# it go when the rest ends.
xdotool mousemove 1272 8 click 1
never_within 3 ! window_shown "$REST_TITLE" || fail "a click closed the rest"

step "the rest ends on time"
rest_ends_in_time "$main" "$started" 1 5
echo "rest lasted ${lasted}s of a $(clock_secs 61)s rest"

step "a preview closes at once"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no preview"
close_preview "$saver"
