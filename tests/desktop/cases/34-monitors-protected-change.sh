#!/usr/bin/env bash
# Monitors that change during a protected rest (one replaced by another of another size and
# place, the primary one made larger) are covered again, full screen and above, within a second,
# under a window manager that follows monitor changes (openbox; fluxbox learns monitors only when
# it starts).
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools openbox Xvfb xrandr

# Whether the screenshot FILE shows the rest windows' plain colour at each X,Y given.
covered_at() {  # FILE X,Y...
  local file=$1 spot
  shift
  for spot in "$@"; do
    [[ $(pixel "$file" "${spot%,*}" "${spot#*,}") == "$PLAIN" ]] ||
      fail "$file: $spot shows $(pixel "$file" "${spot%,*}" "${spot#*,}"), not the rest screen"
  done
}

step "a desktop of two monitors under openbox"
start_monitor_display 3200x1080
set_monitor L 1920x1080+0+0 primary
set_monitor R 1280x1024+1920+0
start_monitor_openbox
harness_screenshot "$ARTIFACTS/desktop.png"

write_options True "" 1 1
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "a protected rest covers both monitors"
harness_wait_window "$REST_TITLE" 70 >/dev/null || fail "no rest came"
wait_rest_held_on $'1280x1024+1920+0\n1920x1080+0+0' "the start of the rest"
settled_screenshot "$ARTIFACTS/rest.png"
PLAIN=$(pixel "$ARTIFACTS/rest.png" 20 20)
[[ $PLAIN != "$(pixel "$ARTIFACTS/desktop.png" 20 20)" ]] || fail "the desktop shows on the left"
covered_at "$ARTIFACTS/rest.png" 1940,20 3180,1000

step "the second monitor replaced by one of another size and place"
xrandr --delmonitor R
set_monitor B 1024x768+2176+312
wait_rest_held_on $'1024x768+2176+312\n1920x1080+0+0' "the change"
settled_screenshot "$ARTIFACTS/replaced.png"
covered_at "$ARTIFACTS/replaced.png" 2190,330 3190,1070 20,20

step "the primary monitor made larger"
xrandr --delmonitor L
set_monitor L 2100x1080+0+0 primary
wait_rest_held_on $'1024x768+2176+312\n2100x1080+0+0' "the resize"
settled_screenshot "$ARTIFACTS/grown.png"
covered_at "$ARTIFACTS/grown.png" 2090,20 2090,1070 2190,330

step "the end of the rest leaves no window"
wait_title "$main" '^Take a break in ' 75 >/dev/null ||
  fail "the rest did not end: $(xdotool getwindowname "$main")"
frames=$(wait_rest_frames 1 "") || fail "rest windows left after the rest: ${frames//$'\n'/ }"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
