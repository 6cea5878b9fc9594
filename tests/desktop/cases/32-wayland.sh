#!/usr/bin/env bash
# Lullet as a native Wayland client on weston: the first run shows the wizard; with settings it
# shows the settings window, whose title bar counts down second by second (the title reaches the
# screen only with a new frame of the window); a rest covers the whole output, panel included,
# and leaves no window behind; afterwards the title bar counts again; SIGTERM ends the program
# without a protocol error. Headless weston has no input, so the clock drives it all, a faster
# one: each of its seconds still far longer than a frame.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/wayland-lib.sh
source "$(dirname "$0")/../wayland-lib.sh"

# The rest window's plain ground must show at the output's corners.
small_pictures

at_exit wayland_stop

fail() {
  echo "FAILED at step \"${JOURNEY_STEP:-start}\": $1"
  echo "screenshots and logs: $ARTIFACTS"
  [[ -n ${WAYLAND_DIR:-} ]] && wayland_screenshot "$ARTIFACTS/failure.png" >/dev/null 2>&1
  [[ -f $ARTIFACTS/lullet.out ]] && cat "$ARTIFACTS/lullet.out"
  exit 1
}

# Waits until LOG holds a toplevel titled TITLE, prints its id.
wait_toplevel() {  # LOG TITLE SECS
  local end=$((SECONDS + $3)) id
  while ((SECONDS <= end)); do
    id=$(wayland_toplevel_of "$1" "$2")
    [[ -n $id ]] && { echo "$id"; return 0; }
    harness_alive "$LULLET_PID" || return 1
    sleep 0.2
  done
  return 1
}

# Titles given to toplevel ID that never reached the screen: no commit of its surface came
# between one and the next. The latest may still be on its way and is left out.
stale_titles() {  # LOG ID
  wayland_titles "$1" | awk -v t="$2" '$1 == t' | head -n -1 | awk '$2 == 0'
}

step "start-up"
wayland_start || fail "weston did not start"
cp "$WAYLAND_DIR/ready.png" "$ARTIFACTS/empty-desktop.png"

step "first run shows the wizard"
wayland_start_lullet "$ARTIFACTS/wizard-protocol.log"
wait_toplevel "$ARTIFACTS/wizard-protocol.log" "Welcome to Lullet 1.0" 10 >/dev/null ||
  fail "no wizard window on Wayland"
harness_kill_pid "$LULLET_PID"
LULLET_PID=

step "the settings window counts down in its title bar"
# A clock minute of 15 s: a second of it is a quarter of a real one, time enough for a frame
# after each title, and the minute of work is long enough to read the title bar off the screen.
fast_clock 250
write_options False "" 1 1
log=$ARTIFACTS/protocol.log
wayland_start_lullet "$log"
main=$(wait_toplevel "$log" "Lullet" 10) || fail "no settings window on Wayland"
counted_titles() {
  titles=$(wayland_titles "$log" | awk -v t="$main" '$1 == t' | cut -d' ' -f3-)
  (($(grep -c '^Take a break in 0:[0-9]* Minutes$' <<<"$titles") >= 3))
}
harness_poll 8 counted_titles || fail "in 8 s the title was set to: ${titles//$'\n'/, }"
stale=$(stale_titles "$log" "$main")
[[ -z $stale ]] || fail "titles never drawn (no frame after them): ${stale//$'\n'/, }"
# Whether the title bar on the screen (shot into BASE.png) counts down; what it reads is left in bar.
bar_counts() {  # BASE
  bar=
  wayland_screenshot "$1.png" || return 1
  bar=$(wayland_title_bar "$1.png" "$1-bar") || return 1
  [[ $bar =~ Take\ a\ break\ in\ 0:[0-9]+\ Minutes ]]
}
harness_poll 10 bar_counts "$ARTIFACTS/counting" || fail "the title bar reads \"$bar\""
echo "counting: title bar reads \"$bar\""

step "a rest covers the whole output"
rest=$(wait_toplevel "$log" "Time for a rest" "$(($(clock_secs 61) + 10))") ||
  fail "no rest window after a minute"
grep -q " -> xdg_toplevel@$rest\.set_fullscreen(" "$log" ||
  fail "the rest window did not ask for full screen"
harness_poll 5 wayland_fullscreen "$log" "$rest" ||
  fail "the compositor did not give the rest window the whole ${WAYLAND_WIDTH}x$WAYLAND_HEIGHT output"
# Once drawn, the panel's strip at the top and the corners show the rest window's plain ground
# (as at the bottom middle), not the desktop.
ground_everywhere() {
  local xy x y
  wayland_screenshot "$ARTIFACTS/rest.png" || return 1
  ground=$(pixel "$ARTIFACTS/rest.png" 960 1070)
  for xy in "8 8" "960 12" "1900 12" "8 1070" "1910 1070"; do
    read -r x y <<<"$xy"
    wrong="the rest window's ground ($ground) does not reach $x,$y"
    [[ $(pixel "$ARTIFACTS/rest.png" "$x" "$y") == "$ground" ]] || return 1
    wrong="the desktop shows at $x,$y during the rest"
    [[ $ground != "$(pixel "$ARTIFACTS/empty-desktop.png" "$x" "$y")" ]] || return 1
  done
}
wrong="no screenshot"
harness_poll 5 ground_everywhere || fail "$wrong"
stale=$(stale_titles "$log" "$main")
[[ -z $stale ]] || fail "titles never drawn during the rest: ${stale//$'\n'/, }"
wayland_titles "$log" | awk -v t="$main" '$1 == t' | tail -n 1 | grep -q 'Resting Now\.\.\.\.$' ||
  fail "the title does not say resting"

step "the rest ends and the title bar counts again"
harness_poll "$(($(clock_secs 61) + 10))" grep -q " -> xdg_toplevel@$rest\.destroy()" "$log" ||
  fail "the rest window stayed"
harness_poll 10 bar_counts "$ARTIFACTS/after-rest" ||
  fail "after the rest the title bar reads \"$bar\""
stale=$(stale_titles "$log" "$main")
[[ -z $stale ]] || fail "titles never drawn after the rest: ${stale//$'\n'/, }"
echo "after the rest: title bar reads \"$bar\""

step "SIGTERM ends the program cleanly"
kill -TERM "$LULLET_PID"
lullet_ended || fail "lullet still runs 5 s after SIGTERM"
status=0
wait "$LULLET_PID" || status=$?
LULLET_PID=
((status == 143)) || fail "lullet ended with status $status instead of by SIGTERM"
! grep -q 'wl_display@1\.error(' "$log" || fail "weston reported a protocol error: $(grep 'wl_display@1.error(' "$log")"
harness_alive "$WAYLAND_PID" || fail "weston went away"
