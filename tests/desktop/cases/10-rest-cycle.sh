#!/usr/bin/env bash
# Journey 2. A whole rest cycle in real time with 1 minute of work and 1 minute of rest: the title
# counts down, the rest screen covers the screen with the picture centred, the chime is heard,
# the title reads "Resting Now....", and the rest screen goes away on time.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

write_options False "" 1 1
start_lullet
step "countdown"
main=$(main_window 10) || fail "the settings window did not open"
wait_title "$main" '^Take a break in 0:59 Minutes$' 5 >/dev/null ||
  fail "after the first tick the title is \"$(xdotool getwindowname "$main")\""
harness_record_start "$ARTIFACTS/sound.wav"

step "the rest starts"
saver=$(harness_wait_window '^Time for a rest$' 70) || fail "no rest screen after a minute"
started=$SECONDS
wait_title "$main" '^Resting Now\.\.\.\.$' 3 >/dev/null || fail "the title does not say resting"
sleep 1
harness_screenshot "$ARTIFACTS/rest-screen.png"
centre=$(pixel "$ARTIFACTS/rest-screen.png" 640 560)
edge=$(pixel "$ARTIFACTS/rest-screen.png" 20 60)
[[ $centre != "$edge" ]] || fail "no picture in the middle of the rest screen"
sleep 4
harness_record_stop
peak=$(peak_of "$ARTIFACTS/sound.wav")
awk "BEGIN { exit !($peak > 0.2) }" || fail "no chime was heard (peak $peak)"

step "the rest ends on time"
for _ in $(seq 700); do
  xdotool search --onlyvisible --name '^Time for a rest$' >/dev/null 2>&1 || break
  sleep 0.1
done
! xdotool search --onlyvisible --name '^Time for a rest$' >/dev/null 2>&1 || fail "the rest screen stayed"
lasted=$((SECONDS - started))
((lasted >= 55 && lasted <= 66)) || fail "the rest lasted ${lasted}s"
wait_title "$main" '^Take a break in 0:(60|59|58) Minutes$' 3 >/dev/null ||
  fail "the countdown did not start again: $(xdotool getwindowname "$main")"
echo "rest lasted ${lasted}s, chime peak $peak"
