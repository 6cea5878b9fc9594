#!/usr/bin/env bash
# The tray icon's menu on the XEmbed tray: a right click on the icon opens it with its entries,
# headed by the countdown, greyed, which counts down while the menu stays open and does nothing
# when clicked; "Rest now" starts a rest at once (the rest screen, "Resting Now...." in the title),
# and "Exit" asks "Exit Lullet?" as closing the window does: No keeps the program, Yes ends it.
# Entries are chosen by their text, read off the menu.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

# The text of the first line of the open menu MENU, read off a fresh picture of it (into PNG); left
# in the variable heading.
read_heading() {  # MENU PNG
  heading=
  menu_shot "$1" "$2" || return 1
  heading=$(menu_lines "$2" | head -1 | cut -d' ' -f3-)
}

# Reads the first line of MENU until it is other than LAST, for up to 8 s (a second's change, read
# by OCR, which a loaded machine may take a few seconds for).
heading_changes() {  # MENU PNG LAST
  harness_poll 8 _heading_other "$@"
}

_heading_other() {
  read_heading "$1" "$2" && [[ -n $heading && $heading != "$3" ]]
}

# The darkest grey in the rows TOP to BOTTOM of the picture PNG, from 0 (black) to 1 (white).
darkest() {  # PNG TOP BOTTOM
  /usr/bin/convert "$1" -crop "x$(($3 - $2 + 1))+0+$2" +repage -colorspace Gray \
    -format '%[fx:minima]' info:
}

write_options False "" 1 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no tray icon"
read -r ix iy < <(window_centre "$icon")
# The countdown from the first tick on; before it the menu is headed by the stored tip.
wait_title "$main" '^Take a break in ' 10 >/dev/null || fail "the countdown did not start"

step "a right click opens the menu"
menu=$(open_tray_menu "$ix" "$iy") || fail "no menu after a right click on the icon"
menu_shot "$menu" "$ARTIFACTS/tray-menu-window.png" || fail "the menu did not draw itself"
harness_screenshot "$ARTIFACTS/tray-menu.png"
read -r mx my mw mh < <(window_geometry "$menu")
echo "menu at ${mx},${my}, ${mw}x${mh}"
# The README's picture: the menu beside the icon, cut out of the whole screen.
left=$((mx < ix ? mx : ix))
left=$((left > 20 ? left - 20 : 0))
top=$((my > 20 ? my - 20 : 0))
/usr/bin/convert "$ARTIFACTS/tray-menu.png" \
  -crop "$((mw + 40 + (ix > mx + mw ? ix - mx - mw : 0)))x$((1024 - top))+${left}+${top}" +repage \
  "$ARTIFACTS/tray-menu-crop.png"
words=$(/usr/bin/convert "$ARTIFACTS/tray-menu-window.png" -colorspace Gray -resize 300% png:- |
  ocr - - --psm 6 2>/dev/null | tr -s ' \n' ' ')
echo "menu reads: $words"
for entry in "Show Lullet" "Rest now" "Warn a minute" "Start Lullet at login" "Exit"; do
  [[ $words == *"$entry"* ]] || fail "the menu does not show \"$entry\": $words"
done

step "the countdown heads the menu, greyed, and counts down while it is open"
menu_lines "$ARTIFACTS/tray-menu-window.png" | tee "$ARTIFACTS/tray-menu-lines.txt"
read -r htop hbottom heading < <(menu_lines "$ARTIFACTS/tray-menu-window.png" | head -1) ||
  fail "nothing could be read off the menu"
[[ $heading =~ ^Lullet\ ?:\ Take\ a\ break\ in\ 29:[0-9]+\ Minutes$ ]] ||
  fail "the first entry is not the countdown: $heading"
read -r stop sbottom < <(menu_line_of "$ARTIFACTS/tray-menu-window.png" "Show Lullet") ||
  fail "no line reads Show Lullet"
((stop > hbottom)) || fail "Show Lullet is not below the countdown"
# Greyed: its darkest pixels are a light grey, where an entry that can be chosen has black text.
grey=$(darkest "$ARTIFACTS/tray-menu-window.png" "$htop" "$hbottom")
black=$(darkest "$ARTIFACTS/tray-menu-window.png" "$stop" "$sbottom")
echo "darkest grey: countdown $grey, Show Lullet $black"
awk -v g="$grey" -v b="$black" 'BEGIN { exit !(g > 0.4 && b < 0.25) }' ||
  fail "the countdown is not greyed (darkest $grey; Show Lullet's $black)"
texts=("$heading")
for i in 1 2 3; do
  heading_changes "$menu" "$ARTIFACTS/tray-menu-heading-$i.png" "${texts[-1]}" ||
    fail "the countdown in the open menu stood still: ${texts[*]} then ${heading:-nothing}"
  echo "heading $i: $heading"
  texts+=("$heading")
done
menu_shown "$menu" || fail "the menu closed while its countdown changed"
[[ ${texts[-1]} =~ Take\ a\ break\ in\ 29:[0-9]+\ Minutes ]] ||
  fail "the menu's first entry does not show the countdown: ${texts[-1]}"

step "a click on the countdown does nothing"
read -r mx my _ < <(window_geometry "$menu")
xdotool mousemove "$((mx + 60))" "$((my + (htop + hbottom) / 2))" sleep 0.2 click 1
never_within 1.5 ! menu_shown "$menu" || fail "a click on the countdown closed the menu"
window_shown "$REST_TITLE" && fail "a click on the countdown started a rest"
xdotool key --clearmodifiers Escape
harness_poll 5 ! menu_shown "$menu" || fail "Escape did not close the menu"
harness_alive "$LULLET_PID" || fail "the menu ended the program"

step "Rest now starts a rest at once"
menu=$(open_tray_menu "$ix" "$iy") || fail "no menu the second time"
choose_menu_entry "$menu" "Rest now" "$ARTIFACTS/menu-rest-now.png" || fail "Rest now not chosen"
rest=$(harness_wait_window "$REST_TITLE" 5) || fail "Rest now showed no rest screen"
wait_title "$main" '^Resting Now\.\.\.\.$' 3 >/dev/null || fail "the title does not say resting"
harness_screenshot "$ARTIFACTS/rest-now.png"
# Not protected: the rest screen closes, and the work clock starts again from the full interval.
close_preview "$rest"
wait_title "$main" '^Take a break in 29:(60|5[0-9]) Minutes$' 5 >/dev/null ||
  fail "the countdown did not start again: $(xdotool getwindowname "$main")"

step "Exit asks first; No keeps the program"
menu=$(open_tray_menu "$ix" "$iy") || fail "no menu for Exit"
choose_menu_entry "$menu" Exit "$ARTIFACTS/menu-exit.png" || fail "Exit was not chosen"
question=$(harness_wait_window "$EXIT_TITLE" 5) || fail "Exit did not ask \"Exit Lullet?\""
answer_box "$question" alt+n || fail "the question did not close"
# Yes ends the program within moments (below); No must not, all along that time.
never_within 3 ! harness_alive "$LULLET_PID" || fail "No ended the program"
tray_icon 2 >/dev/null || fail "No took the icon away"

step "Exit, Yes: the program ends"
menu=$(open_tray_menu "$ix" "$iy") || fail "no menu for the second Exit"
choose_menu_entry "$menu" Exit "$ARTIFACTS/menu-exit-2.png" || fail "Exit was not chosen again"
question=$(harness_wait_window "$EXIT_TITLE" 5) || fail "Exit did not ask again"
answer_box "$question" Return || true
lullet_ended || fail "Yes did not end the program"
