#!/usr/bin/env bash
# Journeys 5 and 7 with the tray. The icon embeds in the tray and its tooltip counts down;
# "Minimize" hides the settings window (no taskbar entry) while the countdown goes on; a double
# click on the icon brings it back; closing asks "Exit Lullet?": No keeps everything, Yes takes
# the icon away and ends the program.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

write_options False "" 1 30
start_lullet
step "the icon embeds"
icon=$(tray_icon 10) || fail "no tray icon"
main=$(main_window 10) || fail "the settings window did not open"
xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the settings window has a taskbar entry"

step "the tooltip on screen counts down while the pointer rests on the icon"
tip=$(hover_tooltip "$icon") || fail "no tooltip appeared over the icon"
read -r ix iy < <(window_centre "$icon")
# The pointer stays where it is: Qt itself shows a fresh tooltip only after the pointer moves.
texts=()
text=
for i in 1 2 3 4; do
  # A second's change, read by OCR, which a loaded machine may take a few seconds for.
  tooltip_changes "$tip" "$ARTIFACTS/tooltip-$i.png" "$text" 8 ||
    fail "the tooltip on screen stood still or went away: ${texts[*]} then ${text:-nothing}"
  echo "tooltip $i: $text"
  texts+=("$text")
done
[[ $(xdotool getmouselocation) == "x:$ix y:$iy "* ]] || fail "the pointer moved"
# The README's picture: the countdown in the tooltip.
harness_screenshot "$ARTIFACTS/tray-tooltip.png"
/usr/bin/convert "$ARTIFACTS/tray-tooltip.png" -crop 420x80+0+$((iy - 70)) +repage \
  "$ARTIFACTS/tray-tooltip-crop.png"
distinct=$(printf '%s\n' "${texts[@]}" | sort -u | wc -l)
((distinct >= 3)) || fail "the tooltip on screen stood still: ${texts[*]}"
[[ ${texts[3]} =~ Take\ a\ break\ in\ 29:[0-9]+\ Minutes ]] ||
  fail "the tooltip does not show the countdown: ${texts[3]}"
# Its pixels too: the picture on screen differs between the second second and the last.
if [[ $(identify -format '%wx%h' "$ARTIFACTS/tooltip-2.png") == \
  "$(identify -format '%wx%h' "$ARTIFACTS/tooltip-4.png")" ]]; then
  pixels=$(/usr/bin/compare -metric AE "$ARTIFACTS/tooltip-2.png" "$ARTIFACTS/tooltip-4.png" \
    null: 2>&1 || true)
  if ! [[ $pixels =~ ^[0-9]+$ ]] || ((pixels == 0)); then
    fail "the tooltip's pixels stood still ($pixels)"
  fi
fi

step "Minimize hides the window"
before=$(xdotool getwindowname "$main")
click_at "$main" "${MINIMIZE_XY[@]}"
harness_poll 5 hidden "$main" || fail "the window is still shown"
# Hidden, the window shows nothing of the clock: seconds for the countdown to run on unseen.
sleep 2.5
harness_alive "$LULLET_PID" || fail "Minimize ended the program"

step "a double click on the icon brings it back, with the countdown gone on"
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
harness_wait_window "$MAIN_TITLE" 5 >/dev/null || fail "the double click did not show the window"
after=$(xdotool getwindowname "$main")
[[ $after != "$before" ]] || fail "the countdown stood still while hidden ($after)"
echo "before: $before; after: $after"

step "No keeps everything"
close_window "$main"
question=$(harness_wait_window "$EXIT_TITLE" 10) || fail "no exit question"
answer_box "$question" alt+n || fail "the question did not close"
# The program would end at once: two seconds in which it must not (the same look sees it end on
# Yes below).
never_within 2 ! harness_alive "$LULLET_PID" || fail "No ended the program"
tray_icon 2 >/dev/null || fail "No took the icon away"

step "Yes takes the icon away and ends the program"
exit_lullet "$main"
harness_screenshot "$ARTIFACTS/after-exit.png"
