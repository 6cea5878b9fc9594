#!/usr/bin/env bash
# Two monitors (one X screen split into RandR monitors): a preview covers both, the rest screen
# on the primary one and a second rest window on the other, each with the picture and no icon of
# its own. When the monitors change during the preview (one replaced by another of another size
# and place, one removed, one added, the primary resized) the rest windows follow at once (within
# a few seconds) and none is left over. Closing the rest window on the second monitor ends the
# preview: every rest window goes, and the program goes on. Then a protected rest (the program
# started again on a faster clock) covers both monitors too, refuses to close from the second one,
# and ends on time leaving no window.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools fluxbox Xvfb xrandr

# The rest windows' plain ground must show around the picture.
small_pictures

step "a desktop of two monitors"
start_monitor_display 3200x1080
set_monitor L 1920x1080+0+0 primary
set_monitor R 1280x1024+1920+0
start_monitor_wm
xrandr --listmonitors
harness_screenshot "$ARTIFACTS/desktop.png"

# Protected mode; a preview closes all the same. The clock's rest is far away: the preview has all
# the time it needs.
write_options True "" 1 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "a preview covers both monitors"
click_at "$main" "${PREVIEW_XY[@]}"
harness_wait_window "$REST_TITLE" 10 >/dev/null || fail "Preview showed no rest screen"
want=$'1280x1024+1920+0\n1920x1080+0+0'
frames=$(wait_rest_frames "$HOLD_SECS" "$want") ||
  fail "rest windows at ${frames//$'\n'/ }, not ${want//$'\n'/ }"
# The rest window's plain colour near the left monitor's top-left corner, once it is drawn there.
ground_drawn() {  # FILE
  harness_screenshot "$1" >/dev/null 2>&1 || return 1
  plain=$(pixel "$1" 20 60)
  [[ $plain != "$(pixel "$ARTIFACTS/desktop.png" 20 60)" ]]
}
harness_poll 5 ground_drawn "$ARTIFACTS/preview.png" || fail "the desktop shows on the left"
# Each monitor: that colour near its corners, the picture in its middle.
harness_poll 5 rest_shows "$ARTIFACTS/preview.png" "$plain" 1940,60 3180,1000 '!960,540' \
  '!2560,512' || fail "the preview on two monitors: $wrong"
# What shows beyond the right monitor's bottom edge (1024 to 1080) is no monitor's.

step "the rest windows carry no icon of their own, the settings window does"
# A rest covers every taskbar; switchers find the installed icon by the window's class.
xprop -id "$main" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL)' ||
  fail "the settings window has no icon"
for id in $(rest_windows); do
  icon=$(xprop -id "$id" _NET_WM_ICON)
  [[ $icon == *'not found'* ]] || fail "rest window $id has an icon: ${icon:0:80}"
  class=$(xprop -id "$id" WM_CLASS)
  [[ $class == *'"Lullet"'* ]] || fail "rest window $id has the class $class"
done

step "the second monitor replaced by one of another size and place"
xrandr --delmonitor R
set_monitor B 1024x768+2176+312
want=$'1024x768+2176+312\n1920x1080+0+0'
frames=$(wait_rest_frames "$HOLD_SECS" "$want") ||
  fail "after the change: ${frames//$'\n'/ }, not ${want//$'\n'/ }"
# Covered with the picture in its middle, and no stale rest window where the old one was.
harness_poll 5 rest_shows "$ARTIFACTS/replaced.png" "$plain" 2190,380 '!2688,696' '!1940,60' ||
  fail "after the change: $wrong"

step "the second monitor removed, then added again"
xrandr --delmonitor B
frames=$(wait_rest_frames "$HOLD_SECS" "1920x1080+0+0") || fail "after the removal: ${frames//$'\n'/ }"
set_monitor R 1280x1024+1920+0
want=$'1280x1024+1920+0\n1920x1080+0+0'
frames=$(wait_rest_frames "$HOLD_SECS" "$want") ||
  fail "after the addition: ${frames//$'\n'/ }, not ${want//$'\n'/ }"

step "the primary monitor resized"
xrandr --delmonitor L
set_monitor L 1600x900+0+0 primary
want=$'1280x1024+1920+0\n1600x900+0+0'
frames=$(wait_rest_frames "$HOLD_SECS" "$want") ||
  fail "after the resize: ${frames//$'\n'/ }, not ${want//$'\n'/ }"
harness_poll 5 rest_shows "$ARTIFACTS/resized.png" "$plain" '!800,450' ||
  fail "the picture left the middle: $wrong"

step "closing the rest window on the second monitor ends the preview"
cover=
for id in $(rest_windows); do
  [[ $(frame_of "$id") == 1280x1024+1920+0 ]] && cover=$id
done
[[ -n $cover ]] || fail "no rest window on the second monitor"
close_window "$cover"
frames=$(wait_rest_frames "$HOLD_SECS" "") ||
  fail "rest windows left after closing one: ${frames//$'\n'/ }"
harness_alive "$LULLET_PID" || fail "closing the rest window ended the program"
settled_screenshot "$ARTIFACTS/closed.png"
harness_kill_pid "$LULLET_PID"

step "a protected rest covers both monitors"
# A clock minute of 6 s: the rest comes after one of them, and four of them outlast the checks of
# the rest on a loaded machine.
fast_clock 100
rest_minutes=4
write_options True "" "$rest_minutes" 1
start_lullet
main=$(main_window 10) || fail "the settings window did not open again"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 61) + 10))" >/dev/null || fail "no rest came"
started=$(now_ms)
two_rest_windows() { (($(rest_windows | wc -l) == 2)); }
harness_poll 3 two_rest_windows || fail "the rest has $(rest_windows | wc -l) windows, not 2"
harness_poll 5 rest_shows "$ARTIFACTS/rest.png" "$plain" 1940,60 3180,1000 20,880 '!2560,512' ||
  fail "the rest on two monitors: $wrong"

step "the protected rest refuses to close from the second monitor"
cover=
for id in $(rest_windows); do
  read -r x _ _ _ < <(window_geometry "$id")
  ((x >= 1920)) && cover=$id
done
[[ -n $cover ]] || fail "no rest window on the second monitor"
close_window "$cover"
mapfile -t covers < <(rest_windows)
box=$(wait_box '^Lullet$' 5 "$main" "${covers[@]}") || fail "closing the second window was not refused"
settled_screenshot "$ARTIFACTS/must-wait.png"
answer_box "$box" || fail "the refusal did not close"
# A window the close reached would go at once; the same look saw both come.
never_within 1 ! two_rest_windows || fail "after the refusal $(rest_windows | wc -l) rest windows show"
two_rest_windows || fail "the rest ended before its checks were done: a longer rest is needed"

step "the rest ends on time and leaves no window"
rest_ends_in_time "$main" "$started" "$rest_minutes" 1
frames=$(wait_rest_frames "$HOLD_SECS" "") ||
  fail "rest windows left after the rest: ${frames//$'\n'/ } ($(xdotool getwindowname "$main"))"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
echo "the protected rest lasted ${lasted}s"
