#!/usr/bin/env bash
# With a good Options.dat the settings window opens at once; closing it through the window
# manager asks "Exit Lullet?": No keeps the program, Yes ends it.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

write_options False "" 1 20

start_lullet

win=$(main_window 10) || fail "the settings window did not open"
never_within 2 window_shown '^Welcome to Lullet' ||
  fail "the wizard opened although the settings file is good"
settled_screenshot "$ARTIFACTS/settings-window.png"

close_window "$win"
question=$(harness_wait_window "$EXIT_TITLE" 10) || fail "closing did not ask 'Exit Lullet?'"
settled_screenshot "$ARTIFACTS/exit-question.png"
answer_box "$question" alt+n || fail "No did not close the exit question"
# Nothing is to happen now: two seconds for the program to end, which it must not (the same look
# sees it end on Yes below).
never_within 2 ! harness_alive "$LULLET_PID" || fail "No to the exit question ended the program"
window_shown "$MAIN_TITLE" || fail "No closed the settings window"

close_window "$win"
question=$(harness_wait_window "$EXIT_TITLE" 10) || fail "the second close did not ask"
answer_box "$question" Return || true # Yes is the default button
lullet_ended || fail "Yes to the exit question did not end the program"
