#!/usr/bin/env bash
# "Count time away as a rest" on an X11 session, with the X server's own idle count (Xvfb offers
# MIT-SCREEN-SAVER; xdotool's input resets it). Chosen from the tray icon's menu, an absence of
# the rest's length holds the countdown at the start of the work interval, past the time the rest
# was due, and no rest screen comes; the first input after it lets the countdown run again from
# the full interval, and with input the rest then comes on time. Turned off, the same absence
# changes nothing: the rest comes on time. The clock runs ten times faster (a minute is 6 s: the
# rest of one minute is 6 s of real idle time, two minutes of work 12 s); the idle count runs on
# real time.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

choices=$HOME/.config/lullet/lullet.conf
fast_clock 100
write_options False "" 1 2
# The rest is due 121 ticks after a work interval begins.
due_ms=$(clock_ms 121)
shortest=$((due_ms * 9 / 10 - 1000))

step "on: chosen from the tray icon's menu"
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no tray icon"
read -r ix iy < <(window_centre "$icon")
wait_title "$main" '^Take a break in ' 10 >/dev/null || fail "the countdown did not start"
open_tray_menu "$ix" "$iy" >/dev/null || fail "no menu after a right click on the icon"
# The fourth choice, below the warning.
xdotool key --clearmodifiers Down Down Down Down Return
chosen=$(now_ms)
harness_poll 5 grep -qx "countTimeAway=true" "$choices" 2>/dev/null ||
  fail "the choice was not kept: $(cat "$choices" 2>/dev/null)"

step "away a rest's length: the countdown held at the full interval, no rest"
# Six real seconds without input count; the countdown then shows the first second of work.
wait_title "$main" '^Take a break in 1:59 Minutes$' 10 >/dev/null ||
  fail "the countdown was not put back: $(xdotool getwindowname "$main")"
held=$(($(now_ms) - chosen))
echo "held after $(ms_as_secs "$held")s away"
((held >= 5000)) || fail "the countdown went back after $(ms_as_secs "$held")s, before a rest's length"
# Past the time the rest was due when the menu was used, and a little more.
never_within "$(ms_as_secs $((due_ms + 3000)))" window_shown "$REST_TITLE" ||
  fail "a rest screen came while the user was away"
title=$(xdotool getwindowname "$main")
[[ $title == "Take a break in 1:59 Minutes" ]] || fail "the countdown moved while away: $title"

step "back: the countdown runs again from the full interval, the rest on time"
# A small move of the pointer every half second stands for a user at work.
(
  while :; do
    xdotool mousemove_relative -- 1 0 sleep 0.25 mousemove_relative -- -1 0 sleep 0.25
  done
) &
mover=$!
at_exit kill "$mover"
back=$(now_ms)
title=$(title_after_tick "$main" 3) || fail "the countdown stood still after the input"
[[ $title =~ ^Take\ a\ break\ in\ 1:5[0-8]\ Minutes$ ]] ||
  fail "the countdown did not run on from the full interval: $title"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 121) + 10))" >/dev/null ||
  fail "no rest after a whole work interval of input"
rested=$(($(now_ms) - back))
echo "rest $(ms_as_secs "$rested")s after the return"
((rested >= shortest)) || fail "the rest came $(ms_as_secs "$rested")s after the return, early"
kill "$mover"
wait "$mover" 2>/dev/null || true
harness_kill_pid "$LULLET_PID"
LULLET_PID=

step "off: the same absence, and the rest on time"
mkdir -p "$(dirname "$choices")"
printf '[General]\nwarnBeforeRest=false\ncountTimeAway=false\n' >"$choices"
start_lullet
started=$(now_ms)
main=$(main_window 10) || fail "the settings window did not open again"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 121) + 10))" >/dev/null ||
  fail "no rest with the choice off: $(xdotool getwindowname "$main")"
rested=$(($(now_ms) - started))
echo "rest after $(ms_as_secs "$rested")s"
((rested >= shortest)) || fail "the rest came after $(ms_as_secs "$rested")s, early"
((rested <= due_ms * 5 / 4 + 3000)) || fail "the rest came after $(ms_as_secs "$rested")s, late"
