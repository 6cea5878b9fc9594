#!/usr/bin/env bash
# Journeys 5 and 7 with the tray. The icon embeds in the tray and its tooltip counts down;
# "Minimize" hides the settings window (no taskbar entry) while the countdown goes on; a double
# click on the icon brings it back; closing asks "Exit Lullet?": No keeps everything, Yes takes
# the icon away and ends the program.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

write_options False "" 1 30
start_lullet
step "the icon embeds"
icon=$(tray_icon 10) || fail "no tray icon"
main=$(main_window 10) || fail "the settings window did not open"
xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the settings window has a taskbar entry"

step "the tooltip counts down"
read -r ix iy < <(window_centre "$icon")
xdotool mousemove "$ix" "$iy"
sleep 2
xdotool mousemove $((ix + 1)) "$iy"
sleep 1.5
harness_screenshot "$ARTIFACTS/tray-tooltip.png"
/usr/bin/convert "$ARTIFACTS/tray-tooltip.png" -crop 420x80+0+$((iy - 70)) +repage \
  "$ARTIFACTS/tray-tooltip-crop.png"
sleep 1.2
harness_screenshot "$ARTIFACTS/tray-tooltip-later.png"
/usr/bin/convert "$ARTIFACTS/tray-tooltip-later.png" -crop 420x80+0+$((iy - 70)) +repage \
  "$ARTIFACTS/tray-tooltip-later-crop.png"
if cmp -s "$ARTIFACTS/tray-tooltip-crop.png" "$ARTIFACTS/tray-tooltip-later-crop.png"; then
  fail "the tooltip did not change between two seconds"
fi

step "Minimize hides the window"
before=$(xdotool getwindowname "$main")
click_at "$main" "${MINIMIZE_XY[@]}"
sleep 0.5
! xdotool search --onlyvisible --name "$MAIN_TITLE" >/dev/null 2>&1 || fail "the window is still shown"
sleep 2.5
harness_alive "$LULLET_PID" || fail "Minimize ended the program"

step "a double click on the icon brings it back, with the countdown gone on"
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
harness_wait_window "$MAIN_TITLE" 5 >/dev/null || fail "the double click did not show the window"
after=$(xdotool getwindowname "$main")
[[ $after != "$before" ]] || fail "the countdown stood still while hidden ($after)"
echo "before: $before; after: $after"

step "No keeps everything"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
question=$(harness_wait_window '^Exit Lullet\?$' 10) || fail "no exit question"
answer_box "$question" alt+n || fail "the question did not close"
sleep 0.5
harness_alive "$LULLET_PID" || fail "No ended the program"
tray_icon 2 >/dev/null || fail "No took the icon away"

step "Yes takes the icon away and ends the program"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
question=$(harness_wait_window '^Exit Lullet\?$' 10) || fail "no exit question"
answer_box "$question" Return || true
for _ in $(seq 50); do
  harness_alive "$LULLET_PID" || break
  sleep 0.1
done
! harness_alive "$LULLET_PID" || fail "Yes did not end the program"
harness_screenshot "$ARTIFACTS/after-exit.png"
