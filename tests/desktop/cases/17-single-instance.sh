#!/usr/bin/env bash
# One Lullet per program folder. A second start while the settings window is hidden brings that
# window back, as a double click on the icon does, and exits 0 without a second icon or clock.
# After the running one is killed (kill -9), its leftovers do not stop the next start, and that
# one in turn answers a later start.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

later=
end_later() { [[ -z $later ]] || harness_kill_pid "$later"; }
at_exit end_later

# Every live lullet process started from this case's folder.
lullets() {
  local dir exe
  for dir in /proc/[0-9]*; do
    exe=$(readlink "$dir/exe" 2>/dev/null) || continue
    [[ $exe == "$LULLET_DIR/lullet" ]] && harness_alive "${dir#/proc/}" && echo "${dir#/proc/}"
  done
  return 0
}

# Starts the program again while one runs; it must hand over and exit 0 (within 15 s, plenty for
# a start on a loaded machine), never showing an icon of its own.
start_again() {  # LOG
  "$LULLET_DIR/lullet" >"$1" 2>&1 &
  later=$!
  local rc=0 end=$((SECONDS + 15))
  while harness_alive "$later" && ((SECONDS <= end)); do
    if tray_icon 0 "$later" >/dev/null; then
      fail "the second start put an icon of its own in the tray"
    fi
    sleep 0.1
  done
  harness_alive "$later" && fail "the second start did not end within 15 s"
  wait "$later" || rc=$?
  later=
  ((rc == 0)) || fail "the second start exited with $rc: $(cat "$1")"
}

shown_alone() { [[ $(xdotool search --onlyvisible --name "$MAIN_TITLE" 2>/dev/null) == "$1" ]]; }
active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# With settings window MAIN hidden, a start (its output in LOG) hands over to the running one:
# MAIN is shown again, the only one, with the focus, and no other lullet runs.
hand_over() {  # MAIN LOG
  click_at "$1" "${MINIMIZE_XY[@]}"
  harness_poll 5 hidden "$1" || fail "the window is still shown"
  start_again "$2"
  harness_poll 5 shown_alone "$1" || fail "the settings window did not come back alone (shown:" \
    "$(xdotool search --onlyvisible --name "$MAIN_TITLE" 2>/dev/null | tr '\n' ' '))"
  harness_poll 5 active "$1" || fail "the settings window came back without the focus"
  [[ $(lullets) == "$LULLET_PID" ]] || fail "lullets running: $(lullets | tr '\n' ' ')"
}

write_options False "" 1 30
start_lullet

step "the first start shows its settings window and icon"
main=$(main_window 10) || fail "the settings window did not open"
tray_icon 10 >/dev/null || fail "no tray icon"

step "with the window hidden, a second start brings it forward and exits 0"
hand_over "$main" "$ARTIFACTS/second.log"
settled_screenshot "$ARTIFACTS/after-second-start.png"
tray_icon 2 >/dev/null || fail "the running one lost its tray icon"
harness_alive "$LULLET_PID" || fail "the running one ended"

step "after kill -9 the next start runs normally"
kill -9 "$LULLET_PID"
wait "$LULLET_PID" 2>/dev/null || true
start_lullet
main=$(main_window 10) || fail "a start after kill -9 did not open the settings window"
tray_icon 10 >/dev/null || fail "a start after kill -9 has no tray icon"

step "that one answers a later start too"
hand_over "$main" "$ARTIFACTS/third.log"
