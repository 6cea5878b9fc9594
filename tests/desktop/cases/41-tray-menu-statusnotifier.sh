#!/usr/bin/env bash
# The tray icon's menu on a StatusNotifierItem tray (xfce4-panel's, on a session bus of the
# case's own): the item offers it over D-Bus (com.canonical.dbusmenu) with the same entries, the
# two choices as check items, headed by the countdown as a disabled entry whose label follows the
# tip while a host has the menu open, and only then; the panel's own menu shows it counting down;
# a choice made there acts as on the XEmbed tray.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

need_tools xfce4-panel gdbus
work=$(temp_dir)

step "a session bus with a StatusNotifierItem tray"
start_private_bus "$work"
start_sni_panel "$work" || fail "xfce4-panel registered no StatusNotifierWatcher"
# start_sni_panel sets XDG_CONFIG_HOME, so the autostart folder is in there.
entry=$XDG_CONFIG_HOME/autostart/local.lullet.Lullet.desktop

step "the item and its menu"
write_options False "" 1 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
find_sni_item || fail "no StatusNotifierItem with a menu registered: $(sni_items)"
echo "menu at $sni_service $sni_menu"
sni_menu_layout | tee "$ARTIFACTS/layout-1.txt"

step "the same entries, the two choices as check items"
# The item may register before its menu holds every entry: read until it does.
all_entries() {
  local label
  first=$(sni_menu_layout) || return 1
  for label in "Show Lullet" "Rest now" "Warn a minute before each rest" "Start Lullet at login" \
    "Exit"; do
    missing=$label
    [[ -n $(sni_menu_entry "$first" "$label") ]] || return 1
  done
}
first=
missing=
harness_poll 5 all_entries || fail "no entry \"$missing\": $first"
for label in "Warn a minute before each rest" "Start Lullet at login"; do
  props=$(sni_menu_entry "$first" "$label")
  [[ $props == *"'toggle-type': <'checkmark'>"* && $props == *"'toggle-state': <0>"* ]] ||
    fail "\"$label\" is no unchecked check item: ${props:-missing}"
done

step "the countdown heads the menu, disabled, and follows the tip while the menu is open"
# The first tick's countdown: before it the menu is headed by the stored tip.
wait_title "$main" '^Take a break in ' 10 >/dev/null || fail "the countdown did not start"
entries=$(sni_menu_layout | grep -o "<([0-9]*, {[^}]*}") || fail "no entries in the layout"
heading=$(head -1 <<<"$entries")
echo "first entry: $heading"
[[ $heading =~ \'label\':\ \<\'Lullet\ :\ Take\ a\ break\ in\ 29:[0-9]+\ Minutes\'\> ]] ||
  fail "the first entry is not the countdown: $heading"
[[ $heading == *"'enabled': <false>"* ]] || fail "the countdown can be chosen: $heading"
[[ $(sed -n 2p <<<"$entries") == *"'type': <'separator'>"* ]] ||
  fail "no separator below the countdown: $(sed -n 2p <<<"$entries")"
heading_id=$(sed -n "s/^<(\([0-9]*\),.*/\1/p" <<<"$heading")

# The countdown's label as a host reads it, without telling the menu it shows; left in label.
read_label() {
  label=$(gdbus call --session --dest "$sni_service" --object-path "$sni_menu" \
    --method com.canonical.dbusmenu.GetGroupProperties "[$heading_id]" "['label']" |
    grep -o "'label': <'[^']*'>") || return 1
}
label_other() { read_label && [[ $label != "$1" ]]; }  # LAST

# The host told the menu it shows (layout above); it stays so until the host says it closed.
read_label || fail "no label for entry $heading_id"
labels=("$label")
for i in 1 2 3; do
  harness_poll 5 label_other "${labels[-1]}" ||
    fail "the countdown stood still in the open menu: ${labels[*]}"
  echo "label $i: $label"
  labels+=("$label")
done
sni_menu_closed || fail "the menu refused the closed event"
read_label
closed=$label
# A closed menu is not sent the countdown: two ticks in which the label stands still.
never_within 2.5 label_other "$closed" || fail "the closed menu's label changed: $closed, $label"
gdbus call --session --dest "$sni_service" --object-path "$sni_menu" \
  --method com.canonical.dbusmenu.AboutToShow 0 >/dev/null || fail "the menu refused AboutToShow"
harness_poll 2 label_other "$closed" || fail "the menu shown again has the old countdown: $label"

step "xfce4-panel's own menu shows the countdown counting down"
# The panel's plugins run in a wrapper process: the tray plugin's window holds the item's icon,
# and the menu and the tooltip it opens are windows of that process too.
panel_window() {  # small|menu|tooltip
  local id w h
  for id in $(xdotool search --onlyvisible --class wrapper-2.0 2>/dev/null); do
    if [[ $1 == menu ]]; then
      read -r w h < <(viewable_size "$id" override) || continue
      ((h > 100)) || continue
    elif [[ $1 == tooltip ]]; then
      viewable_size "$id" override >/dev/null || continue
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP ||
        continue
    else
      read -r w h < <(viewable_size "$id") || continue
      ((w >= 16 && h >= 16 && w <= 64 && h <= 64)) || continue
    fi
    echo "$id"
    return 0
  done
  return 1
}
panel_menu_heading() {  # PNG
  local id
  id=$(panel_window menu) || return 1
  menu_shot "$id" "$1" || return 1
  panel_heading=$(menu_lines "$1" | head -1 | cut -d' ' -f3-)
}
panel_heading_other() { panel_menu_heading "$1" && [[ $panel_heading != "$2" ]]; }  # PNG LAST
tray=$(panel_window small) || fail "no window of the panel's tray plugin"
read -r px py < <(window_centre "$tray")
xdotool mousemove "$px" "$py" sleep 0.3 click 3
harness_poll 5 panel_window menu || fail "no menu from the panel after a right click on the icon"
# Away from the icon, so that the panel's tooltip does not cover the menu.
xdotool mousemove 600 700
panel_heading=
harness_poll 5 panel_menu_heading "$ARTIFACTS/panel-menu-1.png" ||
  fail "the panel's menu could not be read"
settled_screenshot "$ARTIFACTS/panel-menu-screen.png"
shown=("$panel_heading")
for i in 2 3; do
  harness_poll 8 panel_heading_other "$ARTIFACTS/panel-menu-$i.png" "${shown[-1]}" ||
    fail "the panel's menu stood still: ${shown[*]} then ${panel_heading:-nothing}"
  shown+=("$panel_heading")
done
echo "the panel's menu read: ${shown[*]}"
[[ ${shown[-1]} =~ Take\ a\ break\ in\ 29:[0-9]+\ Minutes ]] ||
  fail "the panel's menu does not head with the countdown: ${shown[-1]}"
xdotool key --clearmodifiers Escape
harness_poll 5 ! panel_window menu || fail "Escape did not close the panel's menu"

step "the pointer left on the icon: no tooltip over the open menu, a counting one after it"
# The panel shows each new tooltip the item sends under the pointer, over the menu it has open.
tooltip_over_menu() {  # MENU
  local id mx my mw mh tx ty tw th
  id=$(panel_window tooltip) || return 1
  read -r mx my mw mh < <(window_geometry "$1") || return 1
  read -r tx ty tw th < <(window_geometry "$id") || return 1
  ((tx < mx + mw && mx < tx + tw && ty < my + mh && my < ty + th))
}
xdotool mousemove "$px" "$py" sleep 0.3 click 3
panel_menu=
harness_poll 5 panel_window menu || fail "no menu from the panel after a right click on the icon"
panel_menu=$(panel_window menu)
if harness_poll 3 tooltip_over_menu "$panel_menu"; then
  harness_screenshot "$ARTIFACTS/tooltip-over-menu.png"
  fail "the panel's tooltip came over its menu"
fi
menu_shown "$panel_menu" || fail "the menu closed under the pointer"
xdotool key --clearmodifiers Escape
harness_poll 5 ! panel_window menu || fail "Escape did not close the panel's menu"
# The panel's tooltip, shown after a pointer rests on the icon: anew each few seconds, from beside
# the icon.
panel_hover() {
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove "$((px + 40))" "$((py + 200))" sleep 0.3 mousemove "$px" "$py"
    harness_poll 3 panel_window tooltip && return 0
  done
  return 1
}
# The tooltip's text: light on a dark ground, turned over for tesseract. Left in tip.
tooltip_reads() {
  local id
  id=$(panel_window tooltip) || return 1
  import -display "$DISPLAY" -window "$id" "$ARTIFACTS/panel-tooltip.png" >/dev/null 2>&1 ||
    return 1
  tip=$(/usr/bin/convert "$ARTIFACTS/panel-tooltip.png" -colorspace Gray -negate -resize 400% \
    png:- | ocr - - --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ *$//')
  [[ $tip =~ Take\ a\ break\ in\ 29:[0-9]+\ Minutes ]]
}
tooltip_other() { tooltip_reads && [[ $tip != "$1" ]]; }  # LAST
panel_hover || fail "no tooltip from the panel on the icon after its menu closed"
tip=
harness_poll 5 tooltip_reads || fail "no countdown in the panel's tooltip after the menu: $tip"
tips=("$tip")
# The panel never tells the item that its menu closed: the tooltip may wait out the bound, ten
# seconds after the menu opened, before it counts again.
for i in 1 2; do
  harness_poll 13 tooltip_other "${tips[-1]}" ||
    fail "the panel's tooltip stood still after the menu: ${tips[*]} then ${tip:-nothing}"
  tips+=("$tip")
done
echo "the panel's tooltip read: ${tips[*]}"
xdotool mousemove 600 700

step "a click on Start Lullet at login writes the entry and checks it"
sni_menu_click "$(sni_menu_entry_id "$first" "Start Lullet at login")" ||
  fail "the menu refused the click"
harness_poll 5 test -f "$entry" || fail "no $entry after the click"
grep -qx "Exec=$LULLET_DIR/lullet" "$entry" || fail "the entry does not name the program"
login_entry() { sni_menu_entry "$(sni_menu_layout)" "Start Lullet at login"; }
checked() { [[ $(login_entry) == *"'toggle-state': <1>"* ]]; }
harness_poll 5 checked || fail "no check mark: $(login_entry)"

step "a click on Exit asks first"
sni_menu_click "$(sni_menu_entry_id "$(sni_menu_layout)" "Exit")" || fail "the menu refused the click"
question=$(harness_wait_window "$EXIT_TITLE" 5) || fail "Exit did not ask \"Exit Lullet?\""
settled_screenshot "$ARTIFACTS/sni-exit-question.png"
answer_box "$question" Return || true
lullet_ended || fail "Yes did not end the program"
