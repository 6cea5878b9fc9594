#!/usr/bin/env bash
# "About " opens the About window; a second click gives the same one window; "OK" closes it and
# the program goes on.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

ABOUT_TITLE='^About RSI/OOS Lullet$'
write_options False "" 1 30
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
step "About"
click_at "$main" 396 140  # "About " at 5160, 1920 twips
about=$(harness_wait_window "$ABOUT_TITLE" 10) || fail "no About window"
window_shot "$about" "$ARTIFACTS/about-window.png"
click_at "$main" 396 140
# A second window would show at once: three seconds in which none may come (the same count saw
# the first).
more_than_one() { (($(xdotool search --onlyvisible --name "$ABOUT_TITLE" | wc -l) > 1)); }
never_within 3 more_than_one || fail "two About windows after two clicks"
step "OK"
# "OK" at 4320, 3480 twips (1695 x 255): its centre at 344, 240.
click_at "$about" 344 240
harness_poll 5 ! window_shown "$ABOUT_TITLE" || fail "OK did not close it"
harness_alive "$LULLET_PID" || fail "closing About ended the program"
