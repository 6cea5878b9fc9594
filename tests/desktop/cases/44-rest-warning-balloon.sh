#!/usr/bin/env bash
# "Warn a minute before each rest" where the desktop has no notification service: the warning
# shows as the tray icon's own balloon instead, stays, and goes when the rest starts. Two minutes
# of work, so the warning comes a minute after the start, and the rest a minute later, on a
# faster clock. (Opening the menu would close the balloon too, so the rest is the clock's own.)
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

work=$(temp_dir)

# Our viewable override-redirect windows (menus, balloons, tooltips) as "ID W H" lines.
popups() {
  local id w h
  for id in $(xdotool search --onlyvisible --pid "$LULLET_PID" 2>/dev/null); do
    read -r w h < <(viewable_size "$id" override) || continue
    echo "$id $w $h"
  done
}
# The balloon: a popup that reads as the warning.
balloon=
balloon_shown() {
  local id w h
  while read -r id w h; do
    [[ -n $id ]] || continue
    import -display "$DISPLAY" -window "$id" "$ARTIFACTS/popup.png" 2>/dev/null || continue
    if /usr/bin/convert "$ARTIFACTS/popup.png" -colorspace Gray -resize 300% png:- |
      ocr - - --psm 6 2>/dev/null | tr -s ' \n' ' ' |
      grep -q "A rest starts in one minute"; then
      balloon=$id
      return 0
    fi
  done < <(popups)
  return 1
}

step "a session bus without a notification service"
start_private_bus "$work"
bus_name_owned org.freedesktop.Notifications && fail "a notification service is on the bus"

step "the warning chosen: the tray's balloon"
# A clock minute of 30 s: ample to choose the warning and read the balloon before the rest.
fast_clock 500
write_options False "" 1 2
start_lullet
main_window 10 >/dev/null || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no tray icon"
read -r ix iy < <(window_centre "$icon")
open_tray_menu "$ix" "$iy" >/dev/null || fail "no menu after a right click on the icon"
xdotool key --clearmodifiers Down Down Down Return
# Away from the icon, so that its tooltip does not come up.
xdotool mousemove 640 400
harness_poll "$(($(clock_secs 61) + 10))" balloon_shown ||
  fail "no balloon with the warning: $(popups | tr '\n' ';')"
harness_screenshot "$ARTIFACTS/balloon.png"
echo "balloon: $(popups | grep "^$balloon ")"

step "the balloon stays until the rest starts, and goes then"
window_shown "$REST_TITLE" && fail "the rest started before the balloon could be seen"
# The balloon is looked at until the rest screen shows: it may go a moment before, on the same
# tick, never earlier.
gone_at=
balloon_until_rest() {
  window_shown "$REST_TITLE" && return 0
  [[ -z $gone_at ]] && ! viewable_size "$balloon" >/dev/null && gone_at=$(now_ms)
  return 1
}
harness_poll "$(($(clock_secs 61) + 10))" balloon_until_rest || fail "no rest screen"
rest_at=$(now_ms)
if [[ -n $gone_at ]] && ((rest_at - gone_at > 2000)); then
  fail "the balloon went $(ms_as_secs $((rest_at - gone_at)))s before the rest started"
fi
harness_poll 3 ! viewable_size "$balloon" || fail "the balloon stayed after the rest started"
