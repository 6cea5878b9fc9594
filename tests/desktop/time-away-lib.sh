#!/usr/bin/env bash
# The steps of "Count time away as a rest" on a desktop whose idle time comes from its
# compositor. Sourced by cases/*.sh after journey-lib.sh; the case says how the program is seen
# and how the user is stood for by defining
#   away_title     print the settings window's title now
#   away_rested    true once a rest window has come
#   away_input     one bit of input, such as a user at work makes
# The clock runs ten times faster (a minute is 6 s: a rest of one minute is 6 s of real idle
# time, the work interval of two minutes 12 s); the idle count runs on real time.
#
#   away_choose BOOL          write countTimeAway=BOOL into lullet.conf, before the program starts
#   away_setup                the fast clock and two minutes of work, a minute of rest
#   away_held STARTED_MS      away since the program started: the countdown put back to the full
#                             interval after a rest's length, held there past the time the rest
#                             was due, and no rest
#   away_back                 input every half second from now on: the countdown runs again from
#                             the full interval
#   away_rest_on_time FROM_MS the rest comes a work interval after FROM_MS, not earlier
#   away_stop_input           no more input
#   protocol_events LOG WHAT  how many times LOG shows the idle protocols' WHAT: asked (a
#                             notification asked for), idled, resumed

away_choose() {  # true|false
  mkdir -p "$HOME/.config/lullet"
  printf '[General]\nwarnBeforeRest=false\ncountTimeAway=%s\n' "$1" >"$HOME/.config/lullet/lullet.conf"
}

away_setup() {
  fast_clock 100
  write_options False "" 1 2
  # The rest is due 121 ticks after a work interval begins.
  AWAY_DUE_MS=$(clock_ms 121)
  AWAY_SHORTEST_MS=$((AWAY_DUE_MS * 9 / 10 - 1000))
}

# Waits up to SECS for the title to match REGEX; leaves the last one read in away_last.
_away_title_is() {  # REGEX
  away_last=$(away_title)
  [[ $away_last =~ $1 ]]
}

away_held() {  # STARTED_MS
  # The countdown runs first, from the first second of work; the absence puts it back there.
  harness_poll 10 _away_title_is '^Take a break in (1:5[0-8]|1:[0-4][0-9]|0:[0-9]+) Minutes$' ||
    fail "the countdown did not start: $away_last"
  harness_poll 10 _away_title_is '^Take a break in 1:59 Minutes$' ||
    fail "the countdown was not put back: $away_last"
  local held=$(($(now_ms) - $1))
  echo "held after $(ms_as_secs "$held")s away"
  ((held >= 5000)) ||
    fail "the countdown went back after $(ms_as_secs "$held")s, before a rest's length"
  # Past the time the rest was due, and a little more.
  local left=$((AWAY_DUE_MS + 3000 - held))
  ((left > 0)) || left=1000
  never_within "$(ms_as_secs "$left")" away_rested || fail "a rest screen came while the user was away"
  away_last=$(away_title)
  [[ $away_last == "Take a break in 1:59 Minutes" ]] || fail "the countdown moved while away: $away_last"
}

away_back() {
  # Stopped by taking its flag away, so that it ends between two inputs, leaving nothing behind.
  AWAY_INPUT_FLAG=$(temp_dir)/input
  touch "$AWAY_INPUT_FLAG"
  (
    while [[ -e $AWAY_INPUT_FLAG ]]; do
      away_input
      sleep 0.5
    done
  ) &
  AWAY_INPUT_PID=$!
  at_exit away_stop_input
  local before
  before=$(away_title)
  harness_poll 3 ! _away_title_is "^${before}\$" || fail "the countdown stood still after the input"
  [[ $away_last =~ ^Take\ a\ break\ in\ 1:5[0-8]\ Minutes$ ]] ||
    fail "the countdown did not run on from the full interval: $away_last"
  echo "after the input: $away_last"
}

away_rest_on_time() {  # FROM_MS
  harness_poll "$(($(clock_secs 121) + 10))" away_rested ||
    fail "no rest after a whole work interval: $(away_title)"
  local rested=$(($(now_ms) - $1))
  echo "rest $(ms_as_secs "$rested")s after the work interval began"
  ((rested >= AWAY_SHORTEST_MS)) || fail "the rest came after $(ms_as_secs "$rested")s, early"
  ((rested <= AWAY_DUE_MS * 5 / 4 + 3000)) || fail "the rest came after $(ms_as_secs "$rested")s, late"
}

away_stop_input() {
  [[ -n ${AWAY_INPUT_PID:-} ]] || return 0
  rm -f -- "$AWAY_INPUT_FLAG"
  wait "$AWAY_INPUT_PID" 2>/dev/null || true
  AWAY_INPUT_PID=
}

# WAYLAND_DEBUG=1 prints each request a client sends (ext_idle_notifier_v1@N.get_idle_notification,
# org_kde_kwin_idle@N.get_idle_timeout) and each event it gets (ext_idle_notification_v1@N.idled(),
# org_kde_kwin_idle_timeout@N.idle(), and their resumed()).
protocol_events() {  # LOG asked|idled|resumed
  local pattern
  case $2 in
    asked) pattern='-> (ext_idle_notifier_v1@[0-9]+\.get_idle_notification|org_kde_kwin_idle@[0-9]+\.get_idle_timeout)\(' ;;
    idled) pattern='(ext_idle_notification_v1@[0-9]+\.idled|org_kde_kwin_idle_timeout@[0-9]+\.idle)\(\)' ;;
    resumed) pattern='(ext_idle_notification_v1|org_kde_kwin_idle_timeout)@[0-9]+\.resumed\(\)' ;;
  esac
  grep -cE "^\[[ 0-9.]+\] +$pattern" "$1" || true
}
