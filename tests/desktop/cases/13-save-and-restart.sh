#!/usr/bin/env bash
# Journey 6. "Save Settings", then a restart: the settings window comes back with the saved
# minutes and no wizard. A settings file cut short or full of garbage brings the wizard back and
# the program keeps running.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

exit_lullet() {
  local main=$1 question
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+F4
  question=$(harness_wait_window '^Exit Lullet\?$' 10) || fail "no exit question"
  answer_box "$question" Return || true
  for _ in $(seq 50); do
    harness_alive "$LULLET_PID" || return 0
    sleep 0.1
  done
  fail "the program did not end"
}

write_options False "" 1 20
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "change the rest length and save"
click_at "$main" "${VSCROLL2_DOWN_XY[@]}"
sleep 0.3
click_at "$main" "${SAVE_XY[@]}"
for _ in $(seq 30); do [[ $(options_line 3) == 2 ]] && break; sleep 0.1; done
[[ $(options_line 1) == False && $(options_line 3) == 2 && $(options_line 4) == 20 ]] ||
  fail "Options.dat holds $(options_line 1), $(options_line 3), $(options_line 4)"
exit_lullet "$main"

step "restart with the saved settings"
start_lullet
main=$(main_window 10) || fail "the settings window did not come back"
wait_title "$main" '^Take a break in 19:[0-9]+ Minutes$' 5 >/dev/null || fail "not 20 minutes"
! xdotool search --onlyvisible --name '^Welcome to Lullet' >/dev/null 2>&1 || fail "wizard shown"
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
  wizard=$(harness_wait_window '^Welcome to Lullet 1\.0$' 10) || fail "no wizard"
  sleep 1
  harness_alive "$LULLET_PID" || fail "the program ended"
  harness_screenshot "$ARTIFACTS/wizard-after-$damage.png"
  harness_kill_pid "$LULLET_PID"
done
