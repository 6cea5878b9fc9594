#!/usr/bin/env bash
# "Start Lullet at login" in the tray icon's menu writes the program's entry into the XDG
# autostart folder, naming the running program, and chosen again removes that entry and nothing
# else. The check mark follows the file, also one removed by hand.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

need_tools desktop-file-validate
autostart=$HOME/.config/autostart
entry=$autostart/local.lullet.Lullet.desktop

# Opens the icon's menu, takes a picture of it into PNG once drawn and chooses "Start Lullet at
# login" by its text.
choose_start_at_login() {  # PNG
  local menu
  menu=$(open_tray_menu "$ix" "$iy") || fail "no menu after a right click on the icon"
  choose_menu_entry "$menu" "Start Lullet at login" "$1" || fail "Start Lullet at login not chosen"
}

# Whether the check box of "Start Lullet at login" in a menu picture PNG has a mark: its box, left
# of the entry's text on the entry's line, holds dark pixels.
marked() {  # PNG
  local top bottom dark
  read -r top bottom < <(menu_line_of "$1" "Start Lullet at login") ||
    fail "no line of $1 reads Start Lullet at login"
  # The box lies within the first 30 pixels, about 16 high around the middle of the line.
  dark=$(/usr/bin/convert "$1" -crop "24x16+4+$(((top + bottom) / 2 - 8))" +repage \
    -colorspace Gray -threshold 50% -format '%[fx:round((1-mean)*w*h)]' info:)
  echo "dark pixels in the box: $dark" >&2
  ((dark > 6))
}

write_options False "" 1 30
mkdir -p "$autostart"
echo "[Desktop Entry]" >"$autostart/other.desktop"
start_lullet
main_window 10 >/dev/null || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no tray icon"
read -r ix iy < <(window_centre "$icon")

step "chosen: the entry is written"
choose_start_at_login "$ARTIFACTS/menu-unchecked.png"
harness_poll 5 test -f "$entry" || fail "no $entry"
cat "$entry"
grep -qx "Exec=$LULLET_DIR/lullet" "$entry" || fail "Exec does not name $LULLET_DIR/lullet"
grep -qx "Name=Lullet" "$entry" || fail "the entry is not Lullet's"
desktop-file-validate "$entry" || fail "the entry is not a valid desktop entry"
# The same entry as the install's, but for the program's path.
diff <(grep -v '^\(Exec\|TryExec\)=' "$LULLET_DIR/share/applications/local.lullet.Lullet.desktop") \
  <(grep -v '^\(Exec\|TryExec\)=' "$entry") || fail "the entry differs from the installed one"

step "chosen again: the entry goes, and only it"
choose_start_at_login "$ARTIFACTS/menu-checked.png"
harness_poll 5 test ! -e "$entry" || fail "$entry is still there"
[[ -f $autostart/other.desktop ]] || fail "another program's entry went too"
marked "$ARTIFACTS/menu-checked.png" || fail "the menu had no check mark while the entry was there"
marked "$ARTIFACTS/menu-unchecked.png" && fail "the menu had a check mark before the entry was written"

step "an entry removed by hand leaves no check mark"
choose_start_at_login "$ARTIFACTS/menu-unchecked-2.png"
harness_poll 5 test -f "$entry" || fail "not written again"
rm -- "$entry"
choose_start_at_login "$ARTIFACTS/menu-after-removal.png"
marked "$ARTIFACTS/menu-after-removal.png" && fail "the check mark stayed after the entry went"
harness_poll 5 test -f "$entry" || fail "not written after the removal by hand"
harness_alive "$LULLET_PID" || fail "the program ended"
