#!/usr/bin/env bash
# Lullet as a native Wayland client on weston: the first run shows the wizard; with settings it
# shows the settings window, whose title bar counts down second by second (the title reaches the
# screen only with a new frame of the window); a rest covers the whole output, panel included,
# and leaves no window behind; afterwards the title bar counts again; SIGTERM ends the program
# without a protocol error. Headless weston has no input, so the clock drives it all.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/wayland-lib.sh
source "$(dirname "$0")/../wayland-lib.sh"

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
harness_poll 5 bar_counts "$ARTIFACTS/counting" || fail "the title bar reads \"$bar\""
echo "counting: title bar reads \"$bar\""

step "a rest covers the whole output"
rest=$(wait_toplevel "$log" "Time for a rest" 70) || fail "no rest window after a minute"
grep -q " -> xdg_toplevel@$rest\.set_fullscreen(" "$log" ||
  fail "the rest window did not ask for full screen"
harness_poll 5 wayland_fullscreen "$log" "$rest" ||
  fail "the compositor did not give the rest window the whole ${WAYLAND_WIDTH}x$WAYLAND_HEIGHT output"
# Drawn once its ground reaches the top left corner, where the panel was.
ground_at_corner() {
  wayland_screenshot "$ARTIFACTS/rest.png" &&
    [[ $(pixel "$ARTIFACTS/rest.png" 8 8) == "$(pixel "$ARTIFACTS/rest.png" 960 1070)" ]]
}
harness_poll 5 ground_at_corner || true
# The panel's strip at the top and the corners show the rest window's plain ground, not the
# desktop.
ground=$(pixel "$ARTIFACTS/rest.png" 960 1070)
for xy in "8 8" "960 12" "1900 12" "8 1070" "1910 1070"; do
  read -r x y <<<"$xy"
  [[ $(pixel "$ARTIFACTS/rest.png" "$x" "$y") == "$ground" ]] ||
    fail "the rest window's ground does not reach $x,$y"
  [[ $ground != "$(pixel "$ARTIFACTS/empty-desktop.png" "$x" "$y")" ]] ||
    fail "the desktop shows at $x,$y during the rest"
done
stale=$(stale_titles "$log" "$main")
[[ -z $stale ]] || fail "titles never drawn during the rest: ${stale//$'\n'/, }"
wayland_titles "$log" | awk -v t="$main" '$1 == t' | tail -n 1 | grep -q 'Resting Now\.\.\.\.$' ||
  fail "the title does not say resting"

step "the rest ends and the title bar counts again"
harness_poll 70 grep -q " -> xdg_toplevel@$rest\.destroy()" "$log" || fail "the rest window stayed"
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
