#!/usr/bin/env bash
# "Preview" plays the default chime through the sound server, whole, and covers the screen with
# the rest screen, frame and all; a preview closes at once and the program goes on.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

printf '70*97*108*115*101*\r\n\r\n49*\r\n50*48*\r\n' >"$LULLET_DIR/Options.dat"
chime="$LULLET_DIR/Lullet Chime.wav"
[[ -f $chime ]] || { echo "the install has no default chime"; exit 1; }

start_lullet

main=$(main_window 10) || fail "the settings window did not open"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
harness_record_start "$ARTIFACTS/sound.wav"
# "Preview" sits at 5160, 1440 twips (1575 x 375); at 96 dpi its centre is at 396, 108.
xdotool mousemove --window "$main" 396 108 click 1
saver=$(harness_wait_window '^Time for a rest$' 10) || fail "Preview showed no rest screen"
sleep 0.7
harness_screenshot "$ARTIFACTS/preview.png"

# The outer frame, title bar included, lies at 0,0 with the screen's size.
read -r X Y WIDTH HEIGHT < <(window_geometry "$saver")
extents=$(xprop -id "$saver" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left right top bottom <<<"$extents"
frame_x=$((X - left))
frame_y=$((Y - top))
frame_w=$((WIDTH + left + right))
frame_h=$((HEIGHT + top + bottom))
[[ $frame_x -eq 0 && $frame_y -eq 0 ]] || fail "rest screen frame at $frame_x,$frame_y"
[[ $frame_w -eq 1280 && $frame_h -eq 1024 ]] || fail "rest screen frame is ${frame_w}x$frame_h"

# Centre of the screen: the picture, not the window's plain background.
centre=$(/usr/bin/convert "$ARTIFACTS/preview.png" -format '%[pixel:p{640,560}]' info:)
corner=$(/usr/bin/convert "$ARTIFACTS/preview.png" -format '%[pixel:p{20,60}]' info:)
[[ $centre != "$corner" ]] || fail "no picture in the middle of the rest screen ($centre)"

sleep 3.5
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
xdotool windowactivate --sync "$saver" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Time for a rest$' >/dev/null 2>&1 || break
  sleep 0.1
done
! xdotool search --onlyvisible --name '^Time for a rest$' >/dev/null 2>&1 || fail "the preview did not close"
harness_alive "$LULLET_PID" || fail "closing the preview ended the program"
