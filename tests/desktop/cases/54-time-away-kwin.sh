#!/usr/bin/env bash
# "Count time away as a rest" on KDE's compositor (KWin 5.27, headless, with XWayland), whose idle
# time comes to Lullet through the standard Wayland idle protocol (ext_idle_notifier_v1, on a
# connection of the program's own), whether Lullet runs as a native Wayland client or as an X
# client on XWayland: in a Wayland session, XWayland sees only X clients' input. KWin's fake
# input stands for the user. With the choice on, an absence of the rest's length holds the
# countdown at the start of the work interval, past the time the rest was due, and no rest screen
# comes; the first input lets the countdown run again from the full interval, and natively the
# rest then comes on time. Turned off, the same absence changes nothing: the rest comes on time.
# Natively the countdown is read from the client's protocol log, on XWayland from X.
set -euo pipefail
# shellcheck source=tests/desktop/kwin-lib.sh
source "$(dirname "$0")/../kwin-lib.sh"
compositor_own_namespace "$0" "$@"
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/wayland-lib.sh
source "$(dirname "$0")/../wayland-lib.sh"
# shellcheck source=tests/desktop/time-away-lib.sh
source "$(dirname "$0")/../time-away-lib.sh"

need_tools kwin_wayland Xwayland xdotool wayland-scanner cc
at_exit kwin_stop

# The session a Plasma Wayland login gives its programs.
KDE_SESSION=(XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
  KDE_SESSION_VERSION=5)

fail() {
  echo "FAILED at step \"${JOURNEY_STEP:-start}\": $1"
  echo "screenshots and logs: $ARTIFACTS"
  [[ -n ${KWIN_PID:-} ]] && kwin_screenshot "$ARTIFACTS/failure.png" >/dev/null 2>&1
  [[ -f $ARTIFACTS/lullet.out ]] && cat "$ARTIFACTS/lullet.out"
  exit 1
}

away_input() { kwin_fake_input move; }

# Natively the settings window ($main) is the toplevel titled "Lullet" before the first tick, and
# what the program shows is read from its protocol log ($log); on XWayland, $main is its X window.
native=true
away_title() {
  if $native; then
    grep -F " -> xdg_toplevel@$main.set_title(" "$log" | tail -n 1 |
      sed 's/.*set_title("\(.*\)")$/\1/'
  else
    xdotool getwindowname "$main" 2>/dev/null
  fi
}
away_rested() {
  if $native; then
    grep -qF '.set_title("Time for a rest")' "$log"
  else
    window_shown "$REST_TITLE"
  fi
}

# Starts Lullet as a native Wayland client, its protocol log into LOG.
start_native() {  # LOG
  log=$1
  env -u DISPLAY "${KDE_SESSION[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.out" 2>"$log" &
  LULLET_PID=$!
  started=$(now_ms)
  harness_poll 15 wayland_toplevel_of "$log" Lullet || fail "no native settings window"
  main=$(wayland_toplevel_of "$log" Lullet)
}

# The idle source asked KWin for one notification, by the standard protocol.
asked_by_the_standard_protocol() {
  (($(protocol_events "$log" asked) == 1)) || fail "not one idle notification asked of KWin"
  grep -qE -- '-> ext_idle_notifier_v1@[0-9]+\.get_idle_notification\(' "$log" ||
    fail "the idle notification was not asked by ext_idle_notifier_v1"
}

step "KWin with XWayland, and input through its fake input protocol"
kwin_start --fake-input || fail "KWin did not start"
kwin_fake_input move || fail "KWin takes no fake input"

step "native, on: away a rest's length, the countdown held at the full interval, no rest"
away_setup
away_choose true
start_native "$ARTIFACTS/native-on.protocol.log"
away_held "$started"
asked_by_the_standard_protocol
(($(protocol_events "$log" idled) >= 1)) || fail "KWin told no idle time through its protocol"

step "native, back: the countdown runs again from the full interval, the rest on time"
back=$(now_ms)
away_back
(($(protocol_events "$log" resumed) >= 1)) || fail "KWin told no input through its protocol"
away_rest_on_time "$back"
away_stop_input
harness_kill_pid "$LULLET_PID"
LULLET_PID=

step "native, off: the same absence, and the rest on time"
away_choose false
start_native "$ARTIFACTS/native-off.protocol.log"
away_rest_on_time "$started"
(($(protocol_events "$log" asked) == 0)) || fail "an idle source was opened with the choice off"
harness_kill_pid "$LULLET_PID"
LULLET_PID=

step "XWayland, on: away a rest's length, the countdown held, no rest"
away_choose true
# Only the program's own Wayland connection, its idle source's, writes to this log.
log=$ARTIFACTS/xwayland-on.protocol.log
env "${KDE_SESSION[@]}" QT_QPA_PLATFORM=xcb WAYLAND_DEBUG=1 "$LULLET_DIR/lullet" \
  >"$ARTIFACTS/lullet.out" 2>"$log" &
LULLET_PID=$!
started=$(now_ms)
native=false
main=$(main_window 15) || fail "no settings window on XWayland"
away_held "$started"
asked_by_the_standard_protocol

step "XWayland, back: the countdown runs again from the full interval"
away_back
(($(protocol_events "$log" resumed) >= 1)) || fail "KWin told no input through its protocol"
away_stop_input
