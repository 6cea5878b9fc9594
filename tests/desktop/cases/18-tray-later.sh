#!/usr/bin/env bash
# A tray that starts after Lullet. Lullet starts on a desktop of its own with a window manager
# but no tray: there is no icon, the settings window keeps its taskbar entry and "Minimize"
# minimises it. Then an XEmbed tray (trayer) starts: the icon appears in it, its tooltip counts
# down, "Minimize" now hides the window, and a double click on the icon brings it back. When the
# tray goes away again, "Minimize" minimises the window with a taskbar entry.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools trayer fluxbox Xvfb
iconic() { xprop -id "$1" WM_STATE | grep -q Iconic; }  # ID

step "a desktop with a window manager and no tray"
# One monitor; monitors-lib's fluxbox keeps its toolbar, and so its own tray, off.
start_monitor_display 1280x1024
start_monitor_wm

step "with no tray the window keeps its taskbar entry"
write_options False "" 1 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
# The icon would come as the program starts; the same look finds it once the tray is there.
! tray_icon 3 >/dev/null || fail "an icon appeared with no tray"
! xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the window has no taskbar entry"
settled_screenshot "$ARTIFACTS/no-tray.png"

step "with no tray Minimize minimises"
click_at "$main" "${MINIMIZE_XY[@]}"
harness_poll 5 iconic "$main" || fail "Minimize did not minimise"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || fail "the minimised window did not come back"
harness_wait_window "$MAIN_TITLE" 5 >/dev/null || fail "the minimised window did not come back"

step "a tray starts: the icon appears in it"
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
  >"$ARTIFACTS/trayer.log" 2>&1 &
tray_pid=$!
at_exit harness_kill_pid "$tray_pid"
icon=$(tray_icon 10) || fail "no icon in the tray that started later"
settled_screenshot "$ARTIFACTS/tray-later.png"

step "the tooltip counts down"
tip=$(hover_tooltip "$icon") || fail "no tooltip over the icon"
read -r ix iy < <(window_centre "$icon")
first=$(tooltip_text "$tip" "$ARTIFACTS/tooltip-1.png") || fail "the tooltip went away"
tooltip_changes "$tip" "$ARTIFACTS/tooltip-2.png" "$first" 8 || true
second=$text
echo "tooltip: $first; then: $second"
[[ $second =~ Take\ a\ break\ in\ 29:[0-9]+\ Minutes && $second != "$first" ]] ||
  fail "the tooltip does not count down: $first; then: $second"

step "Minimize now hides the window, and the icon brings it back"
xdotool mousemove 600 400
click_at "$main" "${MINIMIZE_XY[@]}"
harness_poll 5 hidden "$main" ||
  fail "Minimize did not hide the window: $(xprop -id "$main" WM_STATE | tr '\n' ' ')"
xdotool mousemove --window "$icon" 5 5 click --repeat 2 --delay 80 1
main=$(main_window 5) || fail "the double click did not bring the window back"
xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the window kept its taskbar entry"
settled_screenshot "$ARTIFACTS/back.png"

step "the tray goes away: Minimize minimises with a taskbar entry again"
harness_kill_pid "$tray_pid"
harness_poll 5 ! tray_icon 0 || fail "the icon outlived its tray"
click_at "$main" "${MINIMIZE_XY[@]}"
harness_poll 5 iconic "$main" || fail "Minimize did not minimise"
! xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR ||
  fail "the minimised window has no taskbar entry: $(xprop -id "$main" _NET_WM_STATE)"
