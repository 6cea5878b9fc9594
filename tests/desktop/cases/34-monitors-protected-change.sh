#!/usr/bin/env bash
# Monitors that change during a protected rest (one replaced by another of another size and
# place, the primary one made larger) are covered again, full screen and above, at once (within a
# few seconds), under a window manager that follows monitor changes (openbox; fluxbox learns
# monitors only when it starts). The rest runs on a faster clock, ends on time and leaves no
# window.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools openbox Xvfb xrandr

# The rest windows' plain ground must show around the picture.
small_pictures

# Takes screenshots into FILE until one shows the rest windows' plain COLOUR at each X,Y given;
# fails otherwise. Generous: on a loaded machine a screenshot of this wide screen alone takes
# seconds, and the program repaints a grown window only when it gets its turn.
covered_at() {  # FILE COLOUR X,Y...
  harness_poll 15 rest_shows "$@" || fail "${1##*/}: $wrong"
}

step "a desktop of two monitors under openbox"
start_monitor_display 3200x1080
set_monitor L 1920x1080+0+0 primary
set_monitor R 1280x1024+1920+0
start_monitor_openbox
harness_screenshot "$ARTIFACTS/desktop.png"

# A clock minute of 6 s: the rest comes after one of them, and six of them outlast the checks of
# the rest on a loaded machine.
fast_clock 100
rest_minutes=6
write_options True "" "$rest_minutes" 1
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "a protected rest covers both monitors"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 61) + 10))" >/dev/null || fail "no rest came"
started=$(now_ms)
wait_rest_held_on $'1280x1024+1920+0\n1920x1080+0+0' "the start of the rest"
# The rest windows' plain colour near the left monitor's top-left corner, once it is drawn there.
ground_drawn() {
  harness_screenshot "$ARTIFACTS/rest.png" >/dev/null 2>&1 || return 1
  PLAIN=$(pixel "$ARTIFACTS/rest.png" 20 20)
  [[ $PLAIN != "$(pixel "$ARTIFACTS/desktop.png" 20 20)" ]]
}
harness_poll 5 ground_drawn || fail "the desktop shows on the left"
covered_at "$ARTIFACTS/rest.png" "$PLAIN" 1940,20 3180,1000

step "the second monitor replaced by one of another size and place"
xrandr --delmonitor R
set_monitor B 1024x768+2176+312
wait_rest_held_on $'1024x768+2176+312\n1920x1080+0+0' "the change"
covered_at "$ARTIFACTS/replaced.png" "$PLAIN" 2190,330 3190,1070 20,20

step "the primary monitor made larger"
xrandr --delmonitor L
set_monitor L 2100x1080+0+0 primary
wait_rest_held_on $'1024x768+2176+312\n2100x1080+0+0' "the resize"
covered_at "$ARTIFACTS/grown.png" "$PLAIN" 2090,20 2090,1070 2190,330

step "the rest ends on time and leaves no window"
(($(rest_windows | wc -l) == 2)) ||
  fail "the rest ended before its checks were done: a longer rest is needed on this machine"
rest_ends_in_time "$main" "$started" "$rest_minutes" 1
frames=$(wait_rest_frames "$HOLD_SECS" "") || fail "rest windows left after the rest: ${frames//$'\n'/ }"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
echo "the protected rest lasted ${lasted}s"
