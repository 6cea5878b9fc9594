#!/usr/bin/env bash
# Journey 2. A whole rest cycle in real time with 1 minute of work and 1 minute of rest: the title
# counts down, the rest screen covers the screen with the picture centred, the chime is heard,
# the title reads "Resting Now....", and the rest screen goes away on time.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

write_options False "" 1 1
start_lullet
step "countdown"
main=$(main_window 10) || fail "the settings window did not open"
# Read within the first three seconds: a loaded machine may show the window late.
wait_title "$main" '^Take a break in 0:(59|58|57) Minutes$' 5 >/dev/null ||
  fail "after the first ticks the title is \"$(xdotool getwindowname "$main")\""
harness_record_start "$ARTIFACTS/sound.wav"

step "the rest starts"
harness_wait_window "$REST_TITLE" 70 >/dev/null || fail "no rest screen after a minute"
started=$SECONDS
wait_title "$main" '^Resting Now\.\.\.\.$' 3 >/dev/null || fail "the title does not say resting"
harness_poll 5 picture_centred "$ARTIFACTS/rest-screen.png" ||
  fail "no picture in the middle of the rest screen"
wait_sound_played || fail "the chime did not play to its end"
harness_record_stop
peak=$(peak_of "$ARTIFACTS/sound.wav")
awk "BEGIN { exit !($peak > 0.2) }" || fail "no chime was heard (peak $peak)"

step "the rest ends on time"
rest_ends_on_time "$main" "$started"
echo "rest lasted ${lasted}s, chime peak $peak"
