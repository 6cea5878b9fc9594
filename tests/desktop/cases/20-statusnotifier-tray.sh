#!/usr/bin/env bash
# A desktop whose tray speaks StatusNotifierItem (xfce4-panel's tray registers
# org.kde.StatusNotifierWatcher on the session bus): the icon is there, its tooltip counts down,
# and the desktop's activate action brings the hidden settings window back (such trays never report a double click).
# The case runs its own session bus with xfconfd and xfce4-panel beside the shared desktop.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

need_tools xfce4-panel
work=$(temp_dir)

step "a session bus with a StatusNotifierItem tray"
start_private_bus "$work"
start_sni_panel "$work" || fail "xfce4-panel registered no StatusNotifierWatcher"

step "the icon is there"
write_options False "" 1 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
item_registered() { [[ $(sni_items) == *"/StatusNotifierItem"* ]]; }
harness_poll 10 item_registered || true
item=$(sni_items | grep -o "'[^']*StatusNotifierItem'" | head -1 | tr -d "'")
[[ -n $item ]] || fail "no StatusNotifierItem registered: $(sni_items)"
settled_screenshot "$ARTIFACTS/sni-tray.png"
service=${item%%/*}
path=/${item#*/}

step "the item's tooltip counts down"
sni_tooltip() {
  gdbus call --session --dest "$service" --object-path "$path" \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip 2>/dev/null |
    grep -o "Take a break in [0-9]*:[0-9]* Minutes" || true
}
first=$(sni_tooltip)
tooltip_moved() { second=$(sni_tooltip) && [[ -n $second && $second != "$first" ]]; }
harness_poll 5 tooltip_moved || true
echo "tooltip: $first; then: $second"
[[ -n $second && $second != "$first" ]] || fail "the item's tooltip does not count down"

step "activate brings the hidden window back"
click_at "$main" "${MINIMIZE_XY[@]}"
harness_poll 5 hidden "$main" || fail "Minimize did not hide"
gdbus call --session --dest "$service" --object-path "$path" \
  --method org.kde.StatusNotifierItem.Activate 10 10 >/dev/null || fail "Activate failed"
harness_wait_window "$MAIN_TITLE" 5 >/dev/null || fail "Activate did not show the window"
settled_screenshot "$ARTIFACTS/sni-activated.png"
