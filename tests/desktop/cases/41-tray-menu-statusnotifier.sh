#!/usr/bin/env bash
# The tray icon's menu on a StatusNotifierItem tray (xfce4-panel's, on a session bus of the
# case's own): the item offers it over D-Bus (com.canonical.dbusmenu) with the same entries, the
# two choices as check items, and a choice made there acts as on the XEmbed tray.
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
main_window 10 >/dev/null || fail "the settings window did not open"
item_registered() { [[ $(sni_items) == *"/StatusNotifierItem"* ]]; }
harness_poll 10 item_registered || fail "no StatusNotifierItem registered: $(sni_items)"
item=$(sni_items | grep -o "'[^']*StatusNotifierItem'" | head -1 | tr -d "'")
service=${item%%/*}
path=/${item#*/}
menu=$(gdbus call --session --dest "$service" --object-path "$path" \
  --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu |
  grep -o "objectpath '[^']*'" | cut -d"'" -f2) || true
[[ -n $menu ]] || fail "the item names no menu"
echo "menu at $service $menu"

# The menu's entries, as a host reads them after telling the menu it is about to show.
layout() {
  gdbus call --session --dest "$service" --object-path "$menu" \
    --method com.canonical.dbusmenu.AboutToShow 0 >/dev/null 2>&1 || true
  gdbus call --session --dest "$service" --object-path "$menu" \
    --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []'
}
layout | tee "$ARTIFACTS/layout-1.txt"

# The properties of the entry labelled LABEL in a layout, and its id.
entry_of() {  # LAYOUT LABEL
  grep -o "<([0-9]*, {[^}]*'label': <'$2'>[^}]*}" <<<"$1" || true
}
id_of() { entry_of "$1" "$2" | sed -n "s/^<(\([0-9]*\),.*/\1/p"; }  # LAYOUT LABEL

# Chooses the entry ID as a host does when it is clicked.
click_entry() {  # ID
  gdbus call --session --dest "$service" --object-path "$menu" \
    --method com.canonical.dbusmenu.Event -- "$1" clicked '<int32 0>' 0 >/dev/null
}

step "the same entries, the two choices as check items"
# The item may register before its menu holds every entry: read until it does.
all_entries() {
  local label
  first=$(layout) || return 1
  for label in "Show Lullet" "Rest now" "Warn a minute before each rest" "Start Lullet at login" \
    "Exit"; do
    missing=$label
    [[ -n $(entry_of "$first" "$label") ]] || return 1
  done
}
first=
missing=
harness_poll 5 all_entries || fail "no entry \"$missing\": $first"
for label in "Warn a minute before each rest" "Start Lullet at login"; do
  props=$(entry_of "$first" "$label")
  [[ $props == *"'toggle-type': <'checkmark'>"* && $props == *"'toggle-state': <0>"* ]] ||
    fail "\"$label\" is no unchecked check item: ${props:-missing}"
done

step "a click on Start Lullet at login writes the entry and checks it"
click_entry "$(id_of "$first" "Start Lullet at login")" || fail "the menu refused the click"
harness_poll 5 test -f "$entry" || fail "no $entry after the click"
grep -qx "Exec=$LULLET_DIR/lullet" "$entry" || fail "the entry does not name the program"
checked() { [[ $(entry_of "$(layout)" "Start Lullet at login") == *"'toggle-state': <1>"* ]]; }
harness_poll 5 checked || fail "no check mark: $(entry_of "$(layout)" "Start Lullet at login")"

step "a click on Exit asks first"
click_entry "$(id_of "$(layout)" "Exit")" || fail "the menu refused the click"
question=$(harness_wait_window "$EXIT_TITLE" 5) || fail "Exit did not ask \"Exit Lullet?\""
settled_screenshot "$ARTIFACTS/sni-exit-question.png"
answer_box "$question" Return || true
lullet_ended || fail "Yes did not end the program"
