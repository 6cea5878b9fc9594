#!/usr/bin/env bash
# One Lullet per program folder. A second start while the settings window is hidden brings that
# window back, as a double click on the icon does, and exits 0 without a second icon or clock.
# After the running one is killed (kill -9), its leftovers do not stop the next start, and that
# one in turn answers a later start.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

later=
end_all() {
  [[ -n $later ]] && harness_kill_pid "$later"
  harness_kill_pid "$LULLET_PID"
}

# Every live lullet process started from this case's folder.
lullets() {
  local dir exe
  for dir in /proc/[0-9]*; do
    exe=$(readlink "$dir/exe" 2>/dev/null) || continue
    [[ $exe == "$LULLET_DIR/lullet" ]] && harness_alive "${dir#/proc/}" && echo "${dir#/proc/}"
  done
  return 0
}

# Starts the program again while one runs; it must hand over and exit 0 within 5 s, never
# showing an icon of its own.
start_again() {  # LOG
  "$LULLET_DIR/lullet" >"$1" 2>&1 &
  later=$!
  local i rc=0
  for ((i = 0; i < 50; i++)); do
    harness_alive "$later" || break
    if (LULLET_PID=$later && tray_icon 0 >/dev/null); then
      fail "the second start put an icon of its own in the tray"
    fi
    sleep 0.1
  done
  harness_alive "$later" && fail "the second start did not end within 5 s"
  wait "$later" || rc=$?
  later=
  ((rc == 0)) || fail "the second start exited with $rc: $(cat "$1")"
}

# The settings window MAIN is shown, is the only one, and has the focus.
window_forward() {  # MAIN
  local shown i
  for ((i = 0; i < 30; i++)); do
    shown=$(xdotool search --onlyvisible --name "$MAIN_TITLE" 2>/dev/null || true)
    [[ $shown == "$1" ]] && break
    sleep 0.1
  done
  [[ $shown == "$1" ]] || fail "the settings window did not come back alone (shown: ${shown:-none})"
  for ((i = 0; i < 30; i++)); do
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]] && return 0
    sleep 0.1
  done
  fail "the settings window came back without the focus"
}

write_options False "" 1 30
start_lullet
trap end_all EXIT

step "the first start shows its settings window and icon"
main=$(main_window 10) || fail "the settings window did not open"
tray_icon 10 >/dev/null || fail "no tray icon"

step "Minimize hides the window"
click_at "$main" "${MINIMIZE_XY[@]}"
sleep 0.5
! xdotool search --onlyvisible --name "$MAIN_TITLE" >/dev/null 2>&1 || fail "the window is still shown"

step "a second start brings the running one's window forward and exits 0"
start_again "$ARTIFACTS/second.log"
window_forward "$main"
harness_screenshot "$ARTIFACTS/after-second-start.png"
[[ $(lullets) == "$LULLET_PID" ]] || fail "lullets running: $(lullets | tr '\n' ' ')"
tray_icon 2 >/dev/null || fail "the running one lost its tray icon"
harness_alive "$LULLET_PID" || fail "the running one ended"

step "after kill -9 the next start runs normally"
kill -9 "$LULLET_PID"
wait "$LULLET_PID" 2>/dev/null || true
start_lullet
trap end_all EXIT
main=$(main_window 10) || fail "a start after kill -9 did not open the settings window"
tray_icon 10 >/dev/null || fail "a start after kill -9 has no tray icon"

step "that one answers a later start too"
click_at "$main" "${MINIMIZE_XY[@]}"
sleep 0.5
start_again "$ARTIFACTS/third.log"
window_forward "$main"
[[ $(lullets) == "$LULLET_PID" ]] || fail "lullets running: $(lullets | tr '\n' ' ')"
