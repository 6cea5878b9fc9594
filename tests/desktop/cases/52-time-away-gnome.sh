#!/usr/bin/env bash
# "Count time away as a rest" in a GNOME Wayland session (headless mutter 43), where the idle count
# is mutter's own: two Lullets at once, one an X client on XWayland, whose X server sees only X
# clients' input, and one a native Wayland client. With the choice on, an absence of the rest's
# length holds both countdowns at the start of the work interval, past the time the rest was due,
# and no rest screen comes; once the user is back (mutter's ResetIdletime every half second stands
# for input: headless mutter has no input devices) both countdowns run again from the full
# interval and the rest comes on time. With the choice off, the same absence changes nothing. The
# clock runs ten times faster (a minute is 6 s: the rest of one minute is 6 s of real idle time,
# two minutes of work 12 s); the idle count runs on real time.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/mutter-lib.sh
source "$(dirname "$0")/../mutter-lib.sh"

need_tools gdbus
at_exit mutter_stop

choices=$HOME/.config/lullet/lullet.conf
native_dir=$(temp_dir)
native_log=$ARTIFACTS/native.wayland.log
NATIVE_PID=
fast_clock 100
# The rest is due 121 ticks after a work interval begins.
due_ms=$(clock_ms 121)
shortest=$((due_ms * 9 / 10 - 1000))

count_time_away() {  # true|false
  mkdir -p "$(dirname "$choices")"
  printf '[General]\nwarnBeforeRest=false\ncountTimeAway=%s\n' "$1" >"$choices"
}

# Both Lullets as in a GNOME Wayland session: the settings of a rest of one minute after two.
start_both() {
  write_options False "" 1 2
  LULLET_DIR=$native_dir/lullet write_options False "" 1 2
  XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb "$LULLET_DIR/lullet" \
    >"$ARTIFACTS/lullet.log" 2>&1 &
  LULLET_PID=$!
  env -u DISPLAY XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=1 "$native_dir/lullet/lullet" >"$ARTIFACTS/native.out" 2>"$native_log" &
  NATIVE_PID=$!
}

stop_both() {
  harness_kill_pid "$LULLET_PID"
  LULLET_PID=
  harness_kill_pid "$NATIVE_PID"
  NATIVE_PID=
}
at_exit stop_both

# The native client's last countdown title, from its protocol log.
native_title() {
  grep -o '\.set_title("\(Take a break in [^"]*\|Resting Now\.\.\.\.\)")' "$native_log" |
    tail -n 1 | sed 's/^\.set_title("\(.*\)")$/\1/'
}
native_title_is() { [[ $(native_title) =~ $1 ]]; }  # REGEX
native_rest_shown() { grep -qF '.set_title("Time for a rest")' "$native_log"; }

step "mutter with XWayland, its idle count on the session bus"
mutter_start || fail "mutter did not start"
harness_poll 10 mutter_idletime >/dev/null || fail "mutter's IdleMonitor does not answer"
cp -a "$LULLET_DIR" "$native_dir/lullet"

step "on: both Lullets started with the choice made"
count_time_away true
# Mutter has counted idle time since it started: input stands in until both countdowns are seen
# past their first second, so that the full interval seen next is the countdown put back.
(
  while :; do
    mutter_reset_idletime
    sleep 0.5
  done
) &
starter=$!
at_exit kill "$starter"
start_both
main=$(main_window 15) || fail "no settings window on XWayland"
running='^Take a break in (1:5[0-8]|1:[0-4][0-9]|0:[0-9]+) Minutes$'
wait_title "$main" "$running" 10 >/dev/null || fail "the countdown did not start"
harness_poll 10 native_title_is "$running" ||
  fail "the native client's countdown did not start: $(native_title)"
kill "$starter"
wait "$starter" 2>/dev/null || true
mutter_reset_idletime || fail "mutter refused ResetIdletime"
away=$(now_ms)

step "away a rest's length: both countdowns held at the full interval, no rest"
# Six real seconds without input count; the countdown then shows the first second of work.
wait_title "$main" '^Take a break in 1:59 Minutes$' 10 >/dev/null ||
  fail "the countdown was not put back: $(xdotool getwindowname "$main")"
held=$(($(now_ms) - away))
echo "held after $(ms_as_secs "$held")s away (mutter idle $(mutter_idletime) ms)"
((held >= 5000)) || fail "the countdown went back after $(ms_as_secs "$held")s, before a rest's length"
harness_poll 3 native_title_is '^Take a break in 1:59 Minutes$' ||
  fail "the native client's countdown was not put back: $(native_title)"
rest_shown() { window_shown "$REST_TITLE" || native_rest_shown; }
# Past the time the rest was due, and a little more.
never_within "$(ms_as_secs $((due_ms - held + 3000)))" rest_shown ||
  fail "a rest screen came while the user was away"
title=$(xdotool getwindowname "$main")
[[ $title == "Take a break in 1:59 Minutes" ]] || fail "the countdown moved while away: $title"
[[ $(native_title) == "Take a break in 1:59 Minutes" ]] ||
  fail "the native client's countdown moved while away: $(native_title)"

step "back: both countdowns run again from the full interval, the rest on time"
(
  while :; do
    mutter_reset_idletime
    sleep 0.5
  done
) &
resetter=$!
at_exit kill "$resetter"
back=$(now_ms)
title=$(title_after_tick "$main" 3) || fail "the countdown stood still after the input"
[[ $title =~ ^Take\ a\ break\ in\ 1:5[0-8]\ Minutes$ ]] ||
  fail "the countdown did not run on from the full interval: $title"
harness_poll 3 native_title_is '^Take a break in 1:5[0-8] Minutes$' ||
  fail "the native client's countdown did not run on from the full interval: $(native_title)"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 121) + 10))" >/dev/null ||
  fail "no rest after a whole work interval of input"
rested=$(($(now_ms) - back))
echo "rest $(ms_as_secs "$rested")s after the return"
((rested >= shortest)) || fail "the rest came $(ms_as_secs "$rested")s after the return, early"
harness_poll 5 native_rest_shown || fail "no native rest after a whole work interval of input"
kill "$resetter"
wait "$resetter" 2>/dev/null || true
stop_both

step "off: the same absence, and the rest on time"
count_time_away false
start_both
started=$(now_ms)
main=$(main_window 15) || fail "the settings window did not open again"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 121) + 10))" >/dev/null ||
  fail "no rest with the choice off: $(xdotool getwindowname "$main")"
rested=$(($(now_ms) - started))
echo "rest after $(ms_as_secs "$rested")s (mutter idle $(mutter_idletime) ms)"
((rested >= shortest)) || fail "the rest came after $(ms_as_secs "$rested")s, early"
((rested <= due_ms * 5 / 4 + 3000)) || fail "the rest came after $(ms_as_secs "$rested")s, late"
harness_poll 5 native_rest_shown || fail "no native rest with the choice off"
