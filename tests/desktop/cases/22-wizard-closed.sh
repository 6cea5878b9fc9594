#!/usr/bin/env bash
# A first run whose wizard is closed with its close box: the program goes on in the tray with
# 30 minutes of work and 1 of rest. Opened from the tray, the settings window shows those times,
# and its arrows keep them within 1 to 59: down then up on "Rest after" starts no rest.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

start_lullet
wizard=$(harness_wait_window "$WIZARD_TITLE" 10) || fail "no wizard on a first run"
icon=$(tray_icon 10) || fail "no tray icon"

step "close the wizard"
close_window "$wizard"
harness_poll 5 ! window_shown '^Welcome to Lullet' || fail "the wizard stayed"
[[ ! -e $LULLET_DIR/Options.dat ]] || fail "closing the wizard saved settings"

step "open the settings window from the tray"
xdotool mousemove --window "$icon" 5 5 click --repeat 2 --delay 80 1
main=$(main_window 10) || fail "a double click on the icon did not show the settings window"
wait_title "$main" '^Take a break in 29:[0-9]+ Minutes$' 5 >/dev/null ||
  fail "the clock does not count 30 minutes: $(xdotool getwindowname "$main")"
settled_screenshot "$ARTIFACTS/settings-after-closed-wizard.png"
window_shot "$main" "$ARTIFACTS/settings-window.png"

step "down, then up on Rest after"
click_at "$main" "${VSCROLL1_DOWN_XY[@]}"
wait_title "$main" '^Take a break in 30:[0-9]+ Minutes$' 5 >/dev/null ||
  fail "down did not make the work interval 31 minutes: $(xdotool getwindowname "$main")"
xdotool mousemove --window "$main" "${VSCROLL1_UP_XY[@]}" click 1
wait_title "$main" '^Take a break in 29:[0-9]+ Minutes$' 5 >/dev/null ||
  fail "up did not bring the work interval back to 30: $(xdotool getwindowname "$main")"
# A rest would start at once: three seconds in which none may.
never_within 3 window_shown "$REST_TITLE" || fail "a rest started after moving the arrows"
