#!/usr/bin/env bash
# Journey 6. "Save Settings", then a restart: the settings window comes back with the saved
# minutes and no wizard. A settings file cut short or full of garbage brings the wizard back and
# the program keeps running.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

write_options False "" 1 20
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "change the rest length and save"
click_at "$main" "${VSCROLL2_DOWN_XY[@]}"
click_at "$main" "${SAVE_XY[@]}"
harness_poll 5 options_match 3 2 || true
[[ $(options_line 1) == False && $(options_line 3) == 2 && $(options_line 4) == 20 ]] ||
  fail "Options.dat holds $(options_line 1), $(options_line 3), $(options_line 4)"
exit_lullet "$main"

step "restart with the saved settings"
start_lullet
main=$(main_window 10) || fail "the settings window did not come back"
wait_title "$main" '^Take a break in 19:[0-9]+ Minutes$' 5 >/dev/null || fail "not 20 minutes"
! window_shown '^Welcome to Lullet' || fail "wizard shown"
exit_lullet "$main"

for damage in short garbage; do
  step "restart with a $damage settings file"
  if [[ $damage == short ]]; then
    head -c 12 "$LULLET_DIR/Options.dat" >"$ARTIFACTS/short.dat"
    cp "$ARTIFACTS/short.dat" "$LULLET_DIR/Options.dat"
  else
    head -c 3000 /dev/urandom >"$LULLET_DIR/Options.dat"
  fi
  start_lullet
  harness_wait_window "$WIZARD_TITLE" 10 >/dev/null || fail "no wizard"
  # The program is to keep running: two seconds in which it must not end (the same look saw it
  # end on Yes above).
  never_within 2 ! harness_alive "$LULLET_PID" || fail "the program ended"
  settled_screenshot "$ARTIFACTS/wizard-after-$damage.png"
  harness_kill_pid "$LULLET_PID"
done
