#!/usr/bin/env bash
# A StatusNotifierItem tray that starts after Lullet. Lullet starts with no
# org.kde.StatusNotifierWatcher on its session bus, so its icon goes to the XEmbed tray (the shared
# desktop's fluxbox). When xfce4-panel's tray then registers the watcher, the icon stays where it
# is: Qt chooses the kind of tray once, and no StatusNotifierItem is registered until Lullet is
# started again. The icon keeps working where it is; started again, Lullet registers its item.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

need_tools xfce4-panel
work=$(temp_dir)

step "Lullet starts on a session bus with no StatusNotifierWatcher"
start_private_bus "$work"
write_options False "" 1 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no icon in the XEmbed tray"

step "a StatusNotifierItem tray starts later"
start_sni_panel "$work" || fail "xfce4-panel registered no StatusNotifierWatcher"
# An item would be registered soon after the watcher came: five seconds in which none may. The
# same look finds the item of the Lullet started again below.
item_registered() { [[ $(sni_items) == *StatusNotifierItem* ]]; }
never_within 5 item_registered || fail "Lullet registered an item after all: $(sni_items)"
icon=$(tray_icon 2) || fail "the XEmbed icon went away"
settled_screenshot "$ARTIFACTS/sni-later.png"

step "the XEmbed icon still brings the window back"
click_at "$main" "${MINIMIZE_XY[@]}"
harness_poll 5 hidden "$main" || fail "Minimize did not hide"
read -r ix iy < <(window_centre "$icon")
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
harness_wait_window "$MAIN_TITLE" 5 >/dev/null || fail "the double click did not show the window"

step "started again, Lullet registers its item"
exit_lullet "$main"
start_lullet
main_window 10 >/dev/null || fail "the settings window did not open the second time"
harness_poll 10 item_registered || fail "no StatusNotifierItem after a new start: $(sni_items)"
