#!/usr/bin/env bash
# "Preview" plays the default chime through the sound server, whole, and covers the screen with
# the rest screen, frame and all; a preview closes at once and the program goes on.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

write_options False "" 1 20
chime="$LULLET_DIR/Lullet Chime.wav"
[[ -f $chime ]] || { echo "the install has no default chime"; exit 1; }

start_lullet

main=$(main_window 10) || fail "the settings window did not open"
harness_record_start "$ARTIFACTS/sound.wav"
# "Preview" sits at 5160, 1440 twips (1575 x 375); at 96 dpi its centre is at 396, 108.
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "Preview showed no rest screen"

# The outer frame, title bar included, lies at 0,0 with the screen's size.
harness_poll 5 frame_is "$saver" 1280x1024+0+0 || fail "rest screen frame is $(frame_of "$saver")"
harness_poll 5 picture_centred "$ARTIFACTS/preview.png" ||
  fail "no picture in the middle of the rest screen"

wait_sound_played || fail "the chime did not play to its end"
harness_record_stop
peak=$(peak_of "$ARTIFACTS/sound.wav")
awk "BEGIN { exit !($peak > 0.2) }" || fail "the recording is silent (peak $peak)"
trim() { sox "$1" -n silence 1 0.05 0.5% reverse silence 1 0.05 0.5% reverse stat 2>&1 | awk '/Length/ {print $3}'; }
heard=$(trim "$ARTIFACTS/sound.wav")
file=$(trim "$chime")
awk "BEGIN { d = $heard - $file; exit !(d < 0.1 && d > -0.1) }" ||
  fail "heard ${heard}s of a ${file}s chime"
echo "chime: heard ${heard}s of ${file}s, peak $peak"

# A preview is not a rest: Alt+F4 closes it at once, and the program goes on.
close_preview "$saver"
harness_alive "$LULLET_PID" || fail "closing the preview ended the program"
