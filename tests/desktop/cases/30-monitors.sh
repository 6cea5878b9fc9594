#!/usr/bin/env bash
# Two monitors (one X screen split into RandR monitors): a preview covers both, the rest screen
# on the primary one and a second rest window on the other, each with the picture. When the
# monitors change during the preview (one replaced by another of another size and place, one
# removed, one added, the primary resized) the rest windows follow within a second and none is
# left over. Closing the rest window on the second monitor ends the preview: every rest window
# goes, and the program goes on. Then a protected rest covers both monitors too, refuses to close
# from the second one, and leaves no window when it ends.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools fluxbox Xvfb xrandr

step "a desktop of two monitors"
start_monitor_display 3200x1080
set_monitor L 1920x1080+0+0 primary
set_monitor R 1280x1024+1920+0
start_monitor_wm
xrandr --listmonitors
harness_screenshot "$ARTIFACTS/desktop.png"

# Protected mode, a rest after 1 minute of work and 1 of rest; a preview closes all the same.
write_options True "" 1 1
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "a preview covers both monitors"
click_at "$main" "${PREVIEW_XY[@]}"
harness_wait_window "$REST_TITLE" 10 >/dev/null || fail "Preview showed no rest screen"
want=$'1280x1024+1920+0\n1920x1080+0+0'
frames=$(wait_rest_frames 3 "$want") || fail "rest windows at ${frames//$'\n'/ }, not ${want//$'\n'/ }"
settled_screenshot "$ARTIFACTS/preview.png"
# Each monitor: the rest window's plain colour near its top-left corner (not the desktop's) and
# the picture in its middle.
plain=$(pixel "$ARTIFACTS/preview.png" 20 60)
[[ $plain != "$(pixel "$ARTIFACTS/desktop.png" 20 60)" ]] || fail "the desktop shows on the left"
for spot in "1940 60" "3180 1000"; do
  read -r x y <<<"$spot"
  [[ $(pixel "$ARTIFACTS/preview.png" "$x" "$y") == "$plain" ]] ||
    fail "the right monitor is not covered at $x,$y ($(pixel "$ARTIFACTS/preview.png" "$x" "$y"))"
done
for spot in "960 540" "2560 512"; do
  read -r x y <<<"$spot"
  [[ $(pixel "$ARTIFACTS/preview.png" "$x" "$y") != "$plain" ]] || fail "no picture at $x,$y"
done
# What shows beyond the right monitor's bottom edge (1024 to 1080) is no monitor's.

step "the second monitor replaced by one of another size and place"
xrandr --delmonitor R
set_monitor B 1024x768+2176+312
want=$'1024x768+2176+312\n1920x1080+0+0'
frames=$(wait_rest_frames 1 "$want") || fail "after the change: ${frames//$'\n'/ }, not ${want//$'\n'/ }"
settled_screenshot "$ARTIFACTS/replaced.png"
[[ $(pixel "$ARTIFACTS/replaced.png" 2190 380) == "$plain" ]] || fail "the new monitor is not covered"
[[ $(pixel "$ARTIFACTS/replaced.png" 2688 696) != "$plain" ]] || fail "no picture on the new monitor"
[[ $(pixel "$ARTIFACTS/replaced.png" 1940 60) != "$plain" ]] || fail "a stale rest window is left"

step "the second monitor removed, then added again"
xrandr --delmonitor B
frames=$(wait_rest_frames 1 "1920x1080+0+0") || fail "after the removal: ${frames//$'\n'/ }"
set_monitor R 1280x1024+1920+0
want=$'1280x1024+1920+0\n1920x1080+0+0'
frames=$(wait_rest_frames 1 "$want") || fail "after the addition: ${frames//$'\n'/ }, not ${want//$'\n'/ }"

step "the primary monitor resized"
xrandr --delmonitor L
set_monitor L 1600x900+0+0 primary
want=$'1280x1024+1920+0\n1600x900+0+0'
frames=$(wait_rest_frames 1 "$want") || fail "after the resize: ${frames//$'\n'/ }, not ${want//$'\n'/ }"
settled_screenshot "$ARTIFACTS/resized.png"
[[ $(pixel "$ARTIFACTS/resized.png" 800 450) != "$plain" ]] || fail "the picture left the middle"

step "closing the rest window on the second monitor ends the preview"
cover=
for id in $(rest_windows); do
  [[ $(frame_of "$id") == 1280x1024+1920+0 ]] && cover=$id
done
[[ -n $cover ]] || fail "no rest window on the second monitor"
close_window "$cover"
frames=$(wait_rest_frames 3 "") || fail "rest windows left after closing one: ${frames//$'\n'/ }"
harness_alive "$LULLET_PID" || fail "closing the rest window ended the program"
settled_screenshot "$ARTIFACTS/closed.png"

step "a protected rest covers both monitors"
harness_wait_window "$REST_TITLE" 70 >/dev/null || fail "no rest came"
two_rest_windows() { (($(rest_windows | wc -l) == 2)); }
harness_poll 3 two_rest_windows || fail "the rest has $(rest_windows | wc -l) windows, not 2"
settled_screenshot "$ARTIFACTS/rest.png"
for spot in "1940 60" "3180 1000" "20 880"; do
  read -r x y <<<"$spot"
  [[ $(pixel "$ARTIFACTS/rest.png" "$x" "$y") == "$plain" ]] ||
    fail "the rest leaves $x,$y uncovered ($(pixel "$ARTIFACTS/rest.png" "$x" "$y"))"
done
[[ $(pixel "$ARTIFACTS/rest.png" 2560 512) != "$plain" ]] || fail "no picture on the second monitor"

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
(($(rest_windows | wc -l) == 2)) || fail "after the refusal $(rest_windows | wc -l) rest windows show"

step "the end of the rest leaves no window"
# The rest may have begun while the preview was still being checked: wait for its end as the
# settings window's caption tells it, not for a fixed time.
wait_title "$main" '^Take a break in ' 75 >/dev/null ||
  fail "the rest did not end: $(xdotool getwindowname "$main")"
frames=$(wait_rest_frames 1 "") ||
  fail "rest windows left after the rest: ${frames//$'\n'/ } ($(xdotool getwindowname "$main"))"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
