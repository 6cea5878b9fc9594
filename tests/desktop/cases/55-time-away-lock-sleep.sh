#!/usr/bin/env bash
# "Count time away as a rest" with a locked screen and a sleeping machine, on an X11 session whose
# idle count a moving pointer keeps at zero all along, so only the lock or the sleep can count.
# logind is a stand-in on a system bus of the case's own, the screen saver one on the session bus:
# they say the screen locked or the machine went to sleep without doing either.
# - logind's session locked for a rest's length, then unlocked: no rest screen, the countdown
#   from the full interval; the same with the screen saver active.
# - PrepareForSleep(true), a rest's length, (false): the ticks in between count nothing, and on
#   waking the countdown is back at the full interval.
# - A rest showing, "asleep" longer than what is left of it: the rest ends at once on waking.
# - Turned off, a lock changes nothing: the rest comes on time.
# The clock runs ten times faster (a minute is 6 s: the rest of one minute is 6 s, two minutes of
# work 12 s); the lock and the sleep are measured in real time.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/logind-lib.sh
source "$(dirname "$0")/../logind-lib.sh"

choices=$HOME/.config/lullet/lullet.conf
count_time_away() {  # true|false
  mkdir -p "$(dirname "$choices")"
  printf '[General]\nwarnBeforeRest=false\ncountTimeAway=%s\n' "$1" >"$choices"
}
title_is() { [[ $(xdotool getwindowname "$1" 2>/dev/null) == "$2" ]]; }  # ID TITLE
fast_clock 100
write_options False "" 1 2
due_ms=$(clock_ms 121)
shortest=$((due_ms * 9 / 10 - 1000))
rest_ms=$(clock_ms 60)

start_standin_logind c1
start_standin_screensaver org.freedesktop.ScreenSaver

# A small move of the pointer every half second stands for a user at work all along.
(
  while :; do
    xdotool mousemove_relative -- 1 0 sleep 0.25 mousemove_relative -- -1 0 sleep 0.25
  done
) &
mover=$!
at_exit kill "$mover"

# The countdown held at the start of the work interval while LOCK is on, past the time the rest
# was due; then, with it off, running again from the full interval.
away_while() {  # LOCK WHAT
  local locked held
  "$1" true
  locked=$(now_ms)
  wait_title "$main" '^Take a break in 1:59 Minutes$' 10 >/dev/null ||
    fail "$2: the countdown was not put back: $(xdotool getwindowname "$main")"
  held=$(($(now_ms) - locked))
  echo "$2: held after $(ms_as_secs "$held")s"
  ((held >= rest_ms * 9 / 10)) || fail "$2: held after $(ms_as_secs "$held")s, before a rest's length"
  never_within 3 window_shown "$REST_TITLE" || fail "$2: a rest screen came while locked"
  title=$(xdotool getwindowname "$main")
  [[ $title == "Take a break in 1:59 Minutes" ]] || fail "$2: the countdown moved while locked: $title"
  "$1" false
  title=$(title_after_tick "$main" 3) || fail "$2: the countdown stood still after the unlock"
  [[ $title =~ ^Take\ a\ break\ in\ 1:5[0-8]\ Minutes$ ]] ||
    fail "$2: the countdown did not run on from the full interval: $title"
}

step "on: locked, then unlocked"
count_time_away true
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
wait_title "$main" '^Take a break in 1:[0-4][0-9] Minutes$' 10 >/dev/null ||
  fail "the countdown did not run: $(xdotool getwindowname "$main")"
away_while standin_locked "logind"

step "on: the screen saver active, then not"
wait_title "$main" '^Take a break in 1:[0-4][0-9] Minutes$' 10 >/dev/null ||
  fail "the countdown did not run: $(xdotool getwindowname "$main")"
away_while standin_saver_active "screen saver"

step "on: asleep a rest's length during work"
wait_title "$main" '^Take a break in 1:[0-4][0-9] Minutes$' 10 >/dev/null ||
  fail "the countdown did not run: $(xdotool getwindowname "$main")"
standin_sleep true
slept=$(now_ms)
# The ticks that still come count nothing (a tick already on its way when the signal left may
# still show).
sleep 0.3
before=$(xdotool getwindowname "$main")
never_within 2 ! title_is "$main" "$before" ||
  fail "the countdown ran while asleep: $before, then $(xdotool getwindowname "$main")"
sleep "$(ms_as_secs $((rest_ms + 1000 - ($(now_ms) - slept))))"
standin_sleep false
title=$(title_after_tick "$main" 3) || fail "the countdown stood still on waking"
[[ $title =~ ^Take\ a\ break\ in\ 1:5[0-9]\ Minutes$ ]] ||
  fail "the countdown was not back at the full interval on waking: $title"
woke=$(now_ms)

step "on: a rest showing, asleep past its end"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 121) + 10))" >/dev/null ||
  fail "no rest after a whole work interval of input"
rested=$(($(now_ms) - woke))
((rested >= shortest)) || fail "the rest came $(ms_as_secs "$rested")s after waking, early"
standin_sleep true
slept=$(now_ms)
# Longer than the rest: it would have ended by now, had the ticks counted.
never_within "$(ms_as_secs $((rest_ms + 1500)))" ! window_shown "$REST_TITLE" ||
  fail "the rest ended while the machine slept"
standin_sleep false
woke=$(now_ms)
rest_gone 3 || fail "the rest did not end on waking after $(ms_as_secs $((woke - slept)))s asleep"
echo "rest gone $(ms_as_secs $(($(now_ms) - woke)))s after waking"
harness_kill_pid "$LULLET_PID"
LULLET_PID=

step "off: locked, and the rest on time"
count_time_away false
start_lullet
started=$(now_ms)
main=$(main_window 10) || fail "the settings window did not open again"
standin_locked true
harness_wait_window "$REST_TITLE" "$(($(clock_secs 121) + 10))" >/dev/null ||
  fail "no rest with the choice off: $(xdotool getwindowname "$main")"
rested=$(($(now_ms) - started))
echo "rest after $(ms_as_secs "$rested")s"
((rested >= shortest)) || fail "the rest came after $(ms_as_secs "$rested")s, early"
((rested <= due_ms * 5 / 4 + 3000)) || fail "the rest came after $(ms_as_secs "$rested")s, late"
