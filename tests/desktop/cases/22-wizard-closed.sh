#!/usr/bin/env bash
# A first run whose wizard is closed with its close box: the program goes on in the tray with
# 30 minutes of work and 1 of rest. Opened from the tray, the settings window shows those times,
# and its arrows keep them within 1 to 59: down then up on "Rest after" starts no rest.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

start_lullet
wizard=$(harness_wait_window '^Welcome to Lullet 1.0$' 10) || fail "no wizard on a first run"
icon=$(tray_icon 10) || fail "no tray icon"

step "close the wizard"
xdotool windowactivate --sync "$wizard" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
sleep 1
! xdotool search --onlyvisible --name '^Welcome to Lullet' >/dev/null 2>&1 || fail "the wizard stayed"
[[ ! -e $LULLET_DIR/Options.dat ]] || fail "closing the wizard saved settings"

step "open the settings window from the tray"
xdotool mousemove --window "$icon" 5 5 click --repeat 2 --delay 80 1
main=$(main_window 10) || fail "a double click on the icon did not show the settings window"
sleep 1.2
wait_title "$main" '^Take a break in 29:[0-9]+ Minutes$' 3 >/dev/null ||
  fail "the clock does not count 30 minutes: $(xdotool getwindowname "$main")"
harness_screenshot "$ARTIFACTS/settings-after-closed-wizard.png"
window_shot "$main" "$ARTIFACTS/settings-window.png"

step "down, then up on Rest after"
click_at "$main" "${VSCROLL1_DOWN_XY[@]}"
sleep 0.3
wait_title "$main" '^Take a break in 30:[0-9]+ Minutes$' 3 >/dev/null ||
  fail "down did not make the work interval 31 minutes: $(xdotool getwindowname "$main")"
xdotool mousemove --window "$main" 168 180 click 1
sleep 0.3
wait_title "$main" '^Take a break in 29:[0-9]+ Minutes$' 3 >/dev/null ||
  fail "up did not bring the work interval back to 30: $(xdotool getwindowname "$main")"
sleep 2
if xdotool search --onlyvisible --name '^Time for a rest$' >/dev/null 2>&1; then
  fail "a rest started after moving the arrows"
fi
