#!/usr/bin/env bash
# A rest whose sound cannot be played, in protected mode with 1 minute of work and 1 minute of
# rest on a faster clock (a minute lasts 24 s). The folder's only sound is a named pipe called
# "x.wav" (opening one for reading waits for a writer that never comes). The rest screen still
# comes on its tick, the countdown says "Resting Now...." at once, and the box that tells about the
# sound opens only after the rest screen. Left unanswered, the box holds up nothing: the rest ends
# on time. The same sound does not bring the box again on a preview. Then, with no sound server to
# reach (and the real clock), a preview of a good sound shows its rest screen and tells once that
# rests will be silent.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

# Long enough a rest for the box to come over it, and a work minute after it for the preview.
fast_clock 400
write_options True "open sesame" 1 1
mkdir "$ARTIFACTS/sounds"
mv -- "$LULLET_DIR"/*.wav "$ARTIFACTS/sounds/"
mkfifo "$LULLET_DIR/x.wav"
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
wait_title "$main" '^Take a break in 0:5[0-9] Minutes$' 5 >/dev/null ||
  fail "after the first ticks the title is \"$(xdotool getwindowname "$main")\""

step "the rest screen comes on its tick"
# Before it, no box at all: the sound is not looked at until the rest starts.
box_shown() { wait_box '^Lullet$' 0 "$main" >/dev/null; }
rest_or_box() { window_shown "$REST_TITLE" || box_shown; }
harness_poll $(($(clock_secs 61) + 10)) rest_or_box || fail "no rest screen after a minute"
started=$(now_ms)
saver=$(harness_wait_window "$REST_TITLE" 0) || fail "a box came before the rest screen"
wait_title "$main" '^Resting Now\.\.\.\.$' 3 >/dev/null ||
  fail "the title does not say resting: $(xdotool getwindowname "$main")"

step "the sound's problem is told after the rest screen"
box=$(wait_box '^Lullet$' 5 "$main" "$saver") || fail "nobody was told that the sound cannot play"
harness_screenshot "$ARTIFACTS/box-over-rest.png"
window_shown "$REST_TITLE" || fail "the rest screen went"
harness_alive "$LULLET_PID" || fail "Lullet ended"

step "the unanswered box holds up nothing"
rest_ends_in_time "$main" "$started"

step "once per sound"
if visible "$box"; then
  answer_box "$box" || fail "the box did not close"
fi
click_at "$main" "${PREVIEW_XY[@]}"
preview=$(harness_wait_window "$REST_TITLE" 5) || fail "Preview showed no rest screen"
# The box would come as the sound is tried, as it did in the rest: four seconds in which none may.
if ! never_within 4 wait_box '^Lullet$' 0 "$main" "$preview"; then
  harness_screenshot "$ARTIFACTS/box-again.png"
  fail "the same sound's problem was told again"
fi
harness_alive "$LULLET_PID" || fail "Lullet ended"
harness_kill_pid "$LULLET_PID"

step "no sound server"
rm -f -- "$LULLET_DIR/x.wav"
mv -- "$ARTIFACTS/sounds"/*.wav "$LULLET_DIR/"
real_clock
PULSE_SERVER=unix:$LULLET_DIR/no-such-server start_lullet
main=$(main_window 10) || fail "the settings window did not open without a sound server"
wait_title "$main" '^Take a break in 0:(59|58|57) Minutes$' 5 >/dev/null ||
  fail "the clock does not run: $(xdotool getwindowname "$main")"
click_at "$main" "${PREVIEW_XY[@]}"
preview=$(harness_wait_window "$REST_TITLE" 5) || fail "Preview showed no rest screen"
box=$(wait_box '^Lullet$' 5 "$main" "$preview") || fail "nobody was told that there is no sound"
window_shown "$REST_TITLE" || fail "the rest screen went"
settled_screenshot "$ARTIFACTS/no-sound-server.png"
answer_box "$box" || fail "the box did not close"
click_at "$main" "${PREVIEW_XY[@]}"
# A second telling would come at once, as the first did: three seconds in which none may.
never_within 3 wait_box '^Lullet$' 0 "$main" "$preview" || fail "no sound was told twice"
wait_title "$main" '^Take a break in 0:[0-9]+ Minutes$' 3 >/dev/null || fail "the clock stopped"
harness_alive "$LULLET_PID" || fail "Lullet ended"
echo "rest lasted ${lasted}s with the box left open"
