#!/usr/bin/env bash
# "Warn a minute before each rest" on a StatusNotifierItem tray (xfce4-panel's, on a session bus of
# the case's own) where the desktop has no notification service. Such a tray has no balloon: the
# item asks for attention with the program's own picture, and its tooltip reads the countdown,
# still counting, over the warning, until the rest starts; through the rest the item is as before,
# its tooltip "Resting Now....". All of it read off the item's properties on the bus. Two minutes
# of work on a faster clock, so the warning comes a minute after the start and the rest a minute
# later.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

need_tools xfce4-panel gdbus
work=$(temp_dir)
warning="A rest starts in one minute."
countdown='^Lullet : Take a break in [0-9]+:[0-9]+ Minutes$'

# The item's properties, for the case's log.
item_summary() {
  echo "Status $(sni_prop Status), AttentionIconName $(sni_prop AttentionIconName)," \
    "ToolTip $(sni_prop ToolTip)"
}
status_is() { read_sni_item && [[ $(sni_prop Status) == "'$1'" ]]; }  # STATUS

step "a session bus with a StatusNotifierItem tray, and no notification service"
start_private_bus "$work"
start_sni_panel "$work" || fail "xfce4-panel registered no StatusNotifierWatcher"
bus_name_owned org.freedesktop.Notifications && fail "a notification service is on the bus"

step "the warning chosen in the item's menu"
# A clock minute of 30 s: ample to read the item through the warning and the rest.
fast_clock 500
write_options False "" 1 2
start_lullet
main_window 10 >/dev/null || fail "the settings window did not open"
find_sni_item || fail "no StatusNotifierItem with a menu registered: $(sni_items)"
label="Warn a minute before each rest"
warn_entry() { layout=$(sni_menu_layout) && [[ -n $(sni_menu_entry "$layout" "$label") ]]; }
layout=
harness_poll 5 warn_entry || fail "no entry \"$label\": $layout"
sni_menu_click "$(sni_menu_entry_id "$layout" "$label")" || fail "the menu refused the click"
warn_checked() { [[ $(sni_menu_entry "$(sni_menu_layout)" "$label") == *"'toggle-state': <1>"* ]]; }
harness_poll 5 warn_checked || fail "no check mark on \"$label\""
sni_menu_closed || fail "the menu refused the closed event"

step "before the warning: the program's picture, the countdown in the tooltip"
counting() { read_sni_item && sni_tooltip && [[ $sni_tip_title =~ $countdown ]]; }
harness_poll 5 counting || fail "the item's tooltip shows no countdown: $(item_summary)"
echo "before: $(item_summary)"
[[ $(sni_prop Status) == "'Active'" ]] || fail "the item is not Active: $(item_summary)"
[[ -z $sni_tip_text ]] || fail "the tooltip has a text before the warning: $sni_tip_text"
icon=$(sni_prop IconPixmap)
[[ $icon == '[('* ]] || fail "the item has no picture: ${icon:0:80}"

step "the warning: attention with the program's picture, the countdown over the warning"
harness_poll "$(($(clock_secs 61) + 10))" status_is NeedsAttention ||
  fail "the item never asked for attention: $(item_summary)"
echo "warning: $(item_summary)"
[[ $(sni_prop AttentionIconName) == "''" ]] ||
  fail "the attention picture is a named icon, not the program's: $(sni_prop AttentionIconName)"
[[ $(sni_prop AttentionIconPixmap) == "$icon" ]] ||
  fail "the attention picture is not the program's: $(sni_prop AttentionIconPixmap | cut -c1-80)"
[[ $(sni_prop IconPixmap) == "$icon" ]] || fail "the item's picture changed with the warning"
# The tooltip during the warning: the countdown over the warning, while the item asks for
# attention. Left in sni_tip_title.
warned() {
  status_is NeedsAttention && sni_tooltip && [[ $sni_tip_title =~ $countdown ]] &&
    [[ $sni_tip_text == "$warning" ]]
}
warned_other() { warned && [[ $sni_tip_title != "$1" ]]; }  # LAST
harness_poll 2 warned || fail "the tooltip does not read the countdown over the warning: $(item_summary)"
[[ -z $sni_tip_icon ]] || fail "the tooltip names an icon, not the program's: $sni_tip_icon"
titles=("$sni_tip_title")
for i in 1 2 3; do
  harness_poll 3 warned_other "${titles[-1]}" ||
    fail "the countdown stood still in the warning's tooltip: ${titles[*]}; $(item_summary)"
  titles+=("$sni_tip_title")
done
echo "the warning's tooltip counted: ${titles[*]}"
window_shown "$REST_TITLE" && fail "the rest started before the warning could be read"

step "the rest: the item as before, its tooltip never empty"
# Read until the rest screen shows: the tooltip always has a title.
empty_title=
until_rest() {
  if read_sni_item && sni_tooltip && [[ -z $sni_tip_title ]]; then
    empty_title=$(item_summary)
  fi
  window_shown "$REST_TITLE"
}
harness_poll "$(($(clock_secs 61) + 10))" until_rest || fail "no rest screen"
[[ -z $empty_title ]] || fail "the tooltip was empty before the rest: $empty_title"
# The warning is taken back on the rest's first tick: its attention is over at once.
harness_poll 2 status_is Active || fail "the item still asks for attention in the rest: $(item_summary)"
echo "rest: $(item_summary)"
resting() {
  status_is Active && sni_tooltip && [[ $sni_tip_title == "Resting Now...." ]] &&
    [[ -z $sni_tip_text && $(sni_prop IconPixmap) == "$icon" ]]
}
# Ten seconds of the program's clock into the rest, read all along.
never_within "$(clock_secs 10)" ! resting || fail "in the rest the item reads: $(item_summary)"
window_shown "$REST_TITLE" || fail "the rest screen went before the item had been read"
if bus_name_owned org.freedesktop.Notifications; then
  fail "a notification service came onto the bus"
fi
