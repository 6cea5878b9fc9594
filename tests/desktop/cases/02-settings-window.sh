#!/usr/bin/env bash
# With a good Options.dat the settings window opens at once; closing it through the window
# manager asks "Exit Lullet?": No keeps the program, Yes ends it.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

# ProtectedMode "False", no password, rest for 1 and rest after 20, as the program writes them.
printf '70*97*108*115*101*\r\n\r\n49*\r\n50*48*\r\n' >"$LULLET_DIR/Options.dat"

start_lullet

win=$(main_window 10) || fail "the settings window did not open"
if xdotool search --onlyvisible --name '^Welcome to Lullet' >/dev/null 2>&1; then
  fail "the wizard opened although the settings file is good"
fi
sleep 0.5
harness_screenshot "$ARTIFACTS/settings-window.png"

close_window() {
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+F4
}

close_window
question=$(harness_wait_window '^Exit Lullet\?$' 10) || fail "closing did not ask 'Exit Lullet?'"
harness_screenshot "$ARTIFACTS/exit-question.png"
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key alt+n
sleep 1
harness_alive "$LULLET_PID" || fail "No to the exit question ended the program"
xdotool search --onlyvisible --name "$MAIN_TITLE" >/dev/null || fail "No closed the settings window"

close_window
question=$(harness_wait_window '^Exit Lullet\?$' 10) || fail "the second close did not ask"
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key Return  # Yes is the default button
for _ in $(seq 50); do
  harness_alive "$LULLET_PID" || exit 0
  sleep 0.1
done
fail "Yes to the exit question did not end the program"
