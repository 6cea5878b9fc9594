#!/usr/bin/env bash
# Exit while a rest's sound plays: "Rest now" from the tray menu starts a rest and its sound, and
# "Exit" from the same menu, answered Yes, ends the program while the sound is still playing.
# Twenty times over, the program ends normally every time: exit status 0, no failed assertion of
# the sound server's library, no core left behind.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

ROUNDS=20

# Picks an entry of the open menu MENU by keys (Down from the top, Up from the bottom).
pick() {  # MENU KEY...
  local menu=$1
  shift
  xdotool key --clearmodifiers "$@" Return
  harness_poll 5 ! menu_shown "$menu"
}

# Four little-endian bytes of N.
le32() {  # N
  printf '%b' "$(printf '\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) \
    $((($1 >> 24) & 255)))"
}

# A WAV file of a quiet hum (22050 Hz, mono, 16-bit) of about 37 seconds: long enough that the
# program is always asked to end while it plays.
write_hum() {  # FILE
  local samples=$CASE_TEMP/hum i
  # One period of a square wave, 100 samples long, at a sixteenth of full scale; doubled 13 times.
  { printf '\x00\x08%.0s' {1..50}; printf '\x00\xf8%.0s' {1..50}; } >"$samples"
  for ((i = 0; i < 13; i++)); do
    cat "$samples" "$samples" >"$samples.2" && mv "$samples.2" "$samples"
  done
  local bytes
  bytes=$(stat -c %s "$samples")
  {
    printf 'RIFF'
    le32 $((36 + bytes))
    printf 'WAVEfmt '
    le32 16
    printf '\x01\x00\x01\x00'
    le32 22050
    le32 44100
    printf '\x02\x00\x10\x00data'
    le32 "$bytes"
    cat "$samples"
  } >"$1"
}

wavs=("$LULLET_DIR"/*.wav)
((${#wavs[@]} == 1)) || fail "expected one sound in the program folder, found ${#wavs[@]}"
write_hum "${wavs[0]}"
write_options False "" 1 30

for ((round = 1; round <= ROUNDS; round++)); do
  step "round $round: Rest now"
  start_lullet
  main_window 10 >/dev/null || fail "the settings window did not open"
  icon=$(tray_icon 10) || fail "no tray icon"
  read -r ix iy < <(window_centre "$icon")
  menu=$(open_tray_menu "$ix" "$iy") || fail "no menu after a right click on the icon"
  pick "$menu" Down Down || fail "the menu stayed open"
  harness_wait_window "$REST_TITLE" 5 >/dev/null || fail "Rest now showed no rest screen"
  harness_poll 5 lullet_playing || fail "the rest's sound did not start"

  step "round $round: Exit while the sound plays"
  menu=$(open_tray_menu "$ix" "$iy") || fail "no menu for Exit"
  pick "$menu" Up || fail "the menu stayed open"
  question=$(harness_wait_window "$EXIT_TITLE" 5) || fail "Exit did not ask \"Exit Lullet?\""
  lullet_playing || fail "the sound ended before the exit; the round shows nothing"
  answer_box "$question" Return || true
  lullet_ended || fail "Yes did not end the program"
  status=0
  wait "$LULLET_PID" || status=$?
  LULLET_PID=
  cp "$ARTIFACTS/lullet.log" "$ARTIFACTS/lullet-round-$round.log"
  ((status == 0)) || fail "the program ended with status $status"
  ! grep -q 'Assertion' "$ARTIFACTS/lullet.log" || fail "a failed assertion at the exit"
  cores=$(find "$LULLET_DIR" "$PWD" -maxdepth 1 -name 'core*' -newer "$ARTIFACTS/lullet.log" 2>/dev/null)
  [[ -z $cores ]] || fail "a core was left: $cores"
done
echo "$ROUNDS exits during the sound, all normal"
