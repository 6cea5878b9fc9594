#!/usr/bin/env bash
# Lullet under a scale factor (QT_SCALE_FACTOR 2 and 1.5): "Preview" shows a 640x400 GIF at
# exactly 640x400 screen pixels, pixel for pixel, and no caption of the settings window is cut
# off at its control's edge.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

# The only picture: black and white pixels in turn, which any resampling turns grey.
rm -f "$LULLET_DIR"/*.jpg "$LULLET_DIR"/*.bmp "$LULLET_DIR"/*.wmf "$LULLET_DIR"/*.gif
/usr/bin/convert -size 640x400 pattern:gray50 "$LULLET_DIR/Checks.gif"
write_options False "" 1 20

# A control's place in the window, in screen pixels at SCALE, from its logical place (twips / 15
# at 96 dpi), one pixel in from each side so that no rounding puts a border into it.
device_box() {  # SCALE X Y W H -> X Y W H
  awk -v s="$1" -v x="$2" -v y="$3" -v w="$4" -v h="$5" 'BEGIN {
    l = int(s * x + 0.999) + 1; t = int(s * y + 0.999) + 1
    r = int(s * (x + w)) - 1; b = int(s * (y + h)) - 1
    print l, t, r - l, b - t }'
}

# Number of colours in a strip of a window's screenshot.
colours() {  # FILE X Y W H
  /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -format '%k' info:
}

# Whether the control at X Y W H (logical, within the window) shows its caption in SHOT: more
# than one colour inside it.
caption_drawn() {  # SCALE SHOT X Y W H
  local x y w h
  read -r x y w h < <(device_box "$1" "$3" "$4" "$5" "$6")
  (($(colours "$2" "$x" "$y" "$w" "$h") > 1))
}

# A screenshot of the settings window MAIN into SHOT once both controls below show their captions.
captions_drawn() {  # MAIN SCALE SHOT
  window_shot "$1" "$3"
  caption_drawn "$2" "$3" 216 176 105 25 && caption_drawn "$2" "$3" 216 216 105 37
}

caption_not_cut() {  # NAME SCALE SHOT X Y W H (logical, within the window)
  local name=$1 scale=$2 shot=$3 x y w h
  read -r x y w h < <(device_box "$scale" "$4" "$5" "$6" "$7")
  # The right end, the top and the bottom of the control are plain background (where it shows a
  # caption at all: captions_drawn).
  [[ $(colours "$shot" $((x + w - 2)) "$y" 2 "$h") == 1 ]] ||
    fail "$name's caption reaches its right edge at scale $scale"
  [[ $(colours "$shot" $((x + 20)) "$y" $((w - 20)) 1) == 1 ]] ||
    fail "$name's caption reaches its top edge at scale $scale"
  [[ $(colours "$shot" $((x + 20)) $((y + h - 1)) $((w - 20)) 1) == 1 ]] ||
    fail "$name's caption reaches its bottom edge at scale $scale"
}

# Takes a screenshot into SHOT; true when it shows the picture at exactly 640x400 screen pixels,
# pixel for pixel. Around the screen's centre, clear of title bars and the panel, black or white
# pixels are the picture's (marked white in MASK), anything else the window's background. The
# box they fill is left in box, the share of the picture's own pixels in it in whole.
picture_pixel_for_pixel() {  # SHOT MASK
  box=
  whole=
  settled_screenshot "$1" || return 1
  /usr/bin/convert "$1" -crop 1000x700+140+162 +repage \
    -fill '#ff0000' -opaque black -fill '#ff0000' -opaque white \
    -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' "$2" || return 1
  box=$(/usr/bin/convert "$2" -format '%@' info:)
  [[ $box == 640x400+* ]] || return 1
  # Whole: every pixel in that box is the picture's own black or white, none blurred to grey.
  whole=$(/usr/bin/convert "$2" -crop "$box" +repage -format '%[fx:mean]' info:)
  [[ $whole == 1 ]]
}

for scale in 2 1.5; do
  step "settings window at scale $scale"
  QT_SCALE_FACTOR=$scale start_lullet
  main=$(main_window 10) || fail "the settings window did not open"
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  shot="$ARTIFACTS/settings-$scale.png"
  harness_poll 5 captions_drawn "$main" "$scale" "$shot" || fail "no captions shown at scale $scale"
  read -r _ _ w h < <(window_geometry "$main")
  want=$(awk -v s="$scale" 'BEGIN { print int(457 * s) "x" int(258 * s) }')
  echo "settings window ${w}x$h at scale $scale"
  [[ "${w}x$h" == "$want" || $((w - ${want%x*})) -eq 1 ]] || fail "settings window ${w}x$h, not $want"
  # Frame1 lies at 0,144; in it "Wallpaper Image" at 216,32 (105x25), the check box at
  # 216,72 (105x37).
  caption_not_cut "Wallpaper Image" "$scale" "$shot" 216 176 105 25
  caption_not_cut "the check box" "$scale" "$shot" 216 216 105 37

  step "preview at scale $scale"
  read -r px py < <(awk -v s="$scale" 'BEGIN { print int(396 * s), int(108 * s) }')
  click_at "$main" "$px" "$py"
  saver=$(harness_wait_window "$REST_TITLE" 10) || fail "Preview showed no rest screen"
  preview="$ARTIFACTS/preview-$scale.png"
  box=
  whole=
  # Once drawn (the first pictures may show the window before its picture), within 10 s.
  harness_poll 10 picture_pixel_for_pixel "$preview" "$ARTIFACTS/picture-$scale.png" || {
    [[ $box == 640x400+* ]] || fail "the 640x400 picture covers ${box:-no} screen pixels at scale $scale"
    fail "the picture is resampled at scale $scale (share of its own pixels $whole)"
  }
  echo "picture at scale $scale: $box of the screen's pixels"

  close_preview "$saver"
  harness_kill_pid "$LULLET_PID"
done
