#!/usr/bin/env bash
# "Count time away as a rest" on sway, whose idle time comes to Lullet, a native Wayland client
# there, through the compositor's idle protocol (org_kde_kwin_idle, on a Wayland connection of
# the program's own); wtype's keys stand for the user. With the choice on, an absence of the
# rest's length holds the countdown at the start of the work interval, past the time the rest was
# due, and no rest screen comes; the first input lets the countdown run again from the full
# interval, and with input the rest comes on time. Turned off, the same absence changes nothing:
# the rest comes on time. The countdown is read from the titles in the client's protocol log.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/wayland-lib.sh
source "$(dirname "$0")/../wayland-lib.sh"
# shellcheck source=tests/desktop/sway-lib.sh
source "$(dirname "$0")/../sway-lib.sh"
# shellcheck source=tests/desktop/time-away-lib.sh
source "$(dirname "$0")/../time-away-lib.sh"

at_exit sway_stop

fail() {
  echo "FAILED at step \"${JOURNEY_STEP:-start}\": $1"
  echo "logs: $ARTIFACTS"
  [[ -f $ARTIFACTS/lullet.out ]] && cat "$ARTIFACTS/lullet.out"
  exit 1
}

# The settings window: the toplevel titled "Lullet" before the first tick.
main=
away_title() {
  grep -F " -> xdg_toplevel@$main.set_title(" "$log" | tail -n 1 | sed 's/.*set_title("\(.*\)")$/\1/'
}
away_rested() { grep -qF '.set_title("Time for a rest")' "$log"; }
away_input() { sway_key; }

# Starts Lullet on sway as a Wayland session starts it, its protocol log into LOG.
start_on_sway() {  # LOG
  log=$1
  env -u DISPLAY XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=1 "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.out" 2>"$log" &
  LULLET_PID=$!
  started=$(now_ms)
  harness_poll 10 wayland_toplevel_of "$log" Lullet || fail "no settings window on sway"
  main=$(wayland_toplevel_of "$log" Lullet)
  [[ -n $main ]] || fail "no settings window on sway"
}

step "sway, headless"
sway_start || fail "sway did not start"

step "on: away a rest's length, the countdown held at the full interval, no rest"
away_setup
away_choose true
start_on_sway "$ARTIFACTS/on.protocol.log"
away_held "$started"
(($(protocol_events "$log" asked) == 1)) || fail "not one idle notification asked of sway"
(($(protocol_events "$log" idled) >= 1)) || fail "sway told no idle time through its protocol"

step "back: the countdown runs again from the full interval, the rest on time"
back=$(now_ms)
away_back
(($(protocol_events "$log" resumed) >= 1)) || fail "sway told no input through its protocol"
away_rest_on_time "$back"
away_stop_input
harness_kill_pid "$LULLET_PID"
LULLET_PID=

step "off: the same absence, and the rest on time"
away_choose false
start_on_sway "$ARTIFACTS/off.protocol.log"
away_rest_on_time "$started"
(($(protocol_events "$log" asked) == 0)) || fail "an idle source was opened with the choice off"
