#!/usr/bin/env bash
# Journey 47. The program folder's name is not UTF-8 ("caf" and the Latin-1 byte E9): the program
# still finds its folder, reads the settings there, takes its lock there and not in the current
# folder, a second start from it hands over to the first, and its sounds play.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

step "a copy of the program in a folder whose name is not UTF-8"
unusual=$(temp_dir)/caf$'\xe9'
cp -a -- "$LULLET_DIR" "$unusual"
LULLET_DIR=$unusual
write_options False "" 1 20
elsewhere=$(temp_dir)
cd -- "$elsewhere"

step "the first start reads the settings in its folder"
start_lullet
main=$(main_window 10) || fail "the settings window did not open (log: $(cat "$ARTIFACTS/lullet.log"))"
wait_title "$main" '^Take a break in 19:[0-9]+ Minutes$' 5 >/dev/null ||
  fail "not the 20 minutes of the folder's settings: $(xdotool getwindowname "$main")"
! window_shown '^Welcome to Lullet' || fail "the wizard came: the settings were not found"
! window_shown 'Run-time error' || fail "a run-time error was shown"
[[ -e $LULLET_DIR/.lullet.lock ]] || fail "no lock in the program's folder"
[[ -z $(ls -A -- "$elsewhere") ]] || fail "files in the current folder: $(ls -A -- "$elsewhere")"
settled_screenshot "$ARTIFACTS/settings-window.png"

step "a second start hands over"
"$LULLET_DIR/lullet" >"$ARTIFACTS/second.log" 2>&1 &
second=$!
harness_poll 10 ! harness_alive "$second" || fail "the second start did not end"
wait "$second" || fail "the second start ended with $?: $(cat "$ARTIFACTS/second.log")"
harness_alive "$LULLET_PID" || fail "the first one ended"

step "a preview plays its chime through the sound module in the folder"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "Preview showed no rest screen"
wait_sound_played || fail "no chime was played (log: $(cat "$ARTIFACTS/lullet.log"))"
! window_shown 'Run-time error|sound' || fail "a box came: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null)"
close_preview "$saver"
exit_lullet "$main"
