#!/usr/bin/env bash
# The pictures Lullet comes with, on a 1920x1080 monitor: each one meant to be centred (the JPEG,
# the GIF, the metafile at its size in inches) covers the rest screen to all four edges, the
# window's plain ground showing nowhere, with the picture's middle in the screen's middle; the
# BMP tiled with "Wallpaper Image" runs on across every tile edge without a seam, pixel for pixel
# from the window's top-left corner, at scale 1 and at scale 2.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools fluxbox Xvfb

step "a desktop of one 1920x1080 monitor"
start_monitor_display 1920x1080
start_monitor_wm

# The bundled pictures wait aside; each rest below has one picture in the folder, the first in the
# list, which the preview shows.
stash=$(temp_dir)
mv "$LULLET_DIR"/Lullet\ *.{jpg,gif,bmp,wmf} "$stash"/
write_options False "" 1 20

# Starts the program at SCALE (default 1) on the one picture PICTURE (a name in the stash, or a
# path), with "Wallpaper Image" when HOW is tiled, and shows a preview; its window is left in
# saver and where its inside lies in ox, oy, iw, ih.
preview_of() {  # PICTURE centred|tiled [SCALE]
  local picture=$1 how=$2 scale=${3:-1}
  rm -f "$LULLET_DIR"/*.{jpg,gif,bmp,wmf}
  [[ $picture == /* ]] || picture=$stash/$picture
  cp "$picture" "$LULLET_DIR/"
  QT_SCALE_FACTOR=$scale start_lullet
  main=$(main_window 10) || fail "the settings window did not open"
  if [[ $how == tiled ]]; then
    click_at "$main" $((WALLPAPER_XY[0] * scale)) $((WALLPAPER_XY[1] * scale))
  fi
  click_at "$main" $((PREVIEW_XY[0] * scale)) $((PREVIEW_XY[1] * scale))
  saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no rest screen for ${picture##*/}"
  # (At scale 2 fluxbox tells the frame's extents in its own way; the inside is what counts.)
  if [[ $scale == 1 ]]; then
    harness_poll 5 frame_is "$saver" 1920x1080+0+0 ||
      fail "the rest screen's frame is $(frame_of "$saver")"
  fi
  read -r ox oy iw ih < <(window_geometry "$saver")
}

# Ends the preview and the program.
end_preview() {
  close_preview "$saver"
  harness_kill_pid "$LULLET_PID"
  LULLET_PID=
}

# The colours, one a line, of every fourth pixel along the four edges of the inside in FILE.
edge_colours() {  # FILE
  local format='' x y
  for ((x = 0; x < iw; x += 4)); do format+="%[pixel:p{$((ox + x)),$oy}]\n%[pixel:p{$((ox + x)),$((oy + ih - 1))}]\n"; done
  for ((y = 0; y < ih; y += 4)); do format+="%[pixel:p{$ox,$((oy + y))}]\n%[pixel:p{$((ox + iw - 1)),$((oy + y))}]\n"; done
  /usr/bin/convert "$1" -format "$format" info:
}

# Whether a screenshot into FILE shows no pixel of the plain ground on the inside's edges, and
# something other than the ground in its middle; what is wrong is left in wrong.
covered() {  # FILE
  settled_screenshot "$1" || return 1
  local grounded
  grounded=$(edge_colours "$1" | grep -cxF "$ground" || true)
  wrong="$grounded pixels along the edges show the plain ground $ground"
  ((grounded == 0)) || return 1
  wrong="the middle shows the plain ground"
  [[ $(pixel "$1" 960 540) != "$ground" ]]
}

# Whether the middle of the screenshot FILE shows the middle of the raster picture PICTURE (centred
# on the monitor's 1920x1080 from the window's inside): a 400x300 patch, give or take the decoders'
# rounding (at most one pixel in fifty off by more than a twentieth).
middle_shows() {  # FILE PICTURE
  local pw ph differ
  read -r pw ph < <(identify -format '%w %h\n' "$2" | head -1)
  differ=$(/usr/bin/convert "$1" -crop "400x300+$((ox + 760))+$((oy + 390))" +repage \
    \( "${2}[0]" -crop "400x300+$((pw / 2 - 200))+$((ph / 2 - 150))" +repage \) \
    -fuzz 5% -metric AE -compare -format '%[distortion]' info: 2>/dev/null) || true
  wrong="the middle differs from the picture's in ${differ:-every} pixels of 120000"
  [[ $differ =~ ^[0-9]+$ ]] && ((differ <= 120000 / 50))
}

step "the plain ground, beside a small picture"
/usr/bin/convert -size 64x48 xc:'#2060a0' "$CASE_TEMP/Small.gif"
preview_of "$CASE_TEMP/Small.gif" centred
learn_ground() {
  settled_screenshot "$ARTIFACTS/ground.png" || return 1
  ground=$(pixel "$ARTIFACTS/ground.png" $((ox + 5)) $((oy + 5)))
  [[ $(pixel "$ARTIFACTS/ground.png" 960 540) != "$ground" ]]
}
ground=
harness_poll 10 learn_ground || fail "no small picture in the middle of the rest screen"
echo "the rest screen's plain ground: $ground, its inside ${iw}x$ih+$ox+$oy"
end_preview

for name in "Lullet Meadow.jpg" "Lullet Dusk.gif" "Lullet Leaf.wmf"; do
  step "$name centred"
  preview_of "$name" centred
  shot="$ARTIFACTS/centred-${name##* }.png"
  wrong=
  harness_poll 10 covered "$shot" || fail "$name does not cover the rest screen: $wrong"
  if [[ $name != *.wmf ]]; then
    middle_shows "$shot" "$stash/$name" || fail "$name: $wrong"
  fi
  echo "$name covers the ${iw}x$ih inside to its edges"
  end_preview
done

step "Lullet Meadow.jpg centred at scale 2"
preview_of "Lullet Meadow.jpg" centred 2
harness_poll 10 covered "$ARTIFACTS/centred-scale2.png" ||
  fail "at scale 2 the JPEG does not cover the rest screen: $wrong"
end_preview

# Per-line mean differences, over the channels and in hundredths of a shade, between each line
# (column, or with rows each row) of the inside of FILE and the next one, the last one against
# the first: "INDEX DIFFERENCE" a line.
line_steps() {  # FILE columns|rows
  local roll=-1+0 squash="${iw}x1!" rows=0
  [[ $2 == rows ]] && roll=+0-1 squash="1x${ih}!" rows=1
  /usr/bin/convert "$1" -crop "${iw}x$ih+$ox+$oy" +repage \( +clone -roll "$roll" \) \
    -compose difference -composite -scale "$squash" -depth 16 txt:- |
    awk -F'[,:() ]+' -v rows=$rows 'NR > 1 {
      printf "%d %d\n", rows ? $2 : $1, ($3 + $4 + $5) / 3 / 65535 * 25500 }'
}

# Whether the tiled inside of FILE runs on across each edge between tiles of TWxTH: at every
# tile edge, columns and rows, the step from the last line of one tile to the first of the next
# is no larger than the largest step between neighbouring lines inside a tile. The largest steps
# are left in inside and seam, what is wrong in wrong.
seamless() {  # FILE TW TH
  local kind tile lines
  for kind in columns rows; do
    tile=$2 lines=$iw
    [[ $kind == rows ]] && tile=$3 lines=$ih
    # The last line's step is to the first, across the window's edge rather than a tile's.
    read -r inside seam < <(line_steps "$1" "$kind" | awk -v tile="$tile" -v last=$((lines - 1)) '
      $1 == last { next }
      ($1 + 1) % tile == 0 { if ($2 > s) s = $2; next }
      { if ($2 > i) i = $2 }
      END { print i + 0, s + 0 }')
    wrong="$kind: a step of $seam across a tile edge, at most $inside inside the tiles"
    ((seam <= inside && inside > 0)) || return 1
  done
}

# Whether the screenshot FILE shows the BMP's own pixels in the tiles right of and below the
# first, from the inside's top-left corner; what differs is left in wrong.
tiles_exact() {  # FILE TW TH
  local point x y want got
  for point in "3 3" "150 70" "$(($2 - 2)) $(($3 - 2))" "17 $(($3 - 30))"; do
    read -r x y <<<"$point"
    want=$(/usr/bin/convert "$stash/Lullet Waves.bmp" -format "%[pixel:p{$x,$y}]" info:)
    got=$(pixel "$1" $((ox + $2 + x)) $((oy + $3 + y)))
    wrong="tile 1,1 at $x,$y shows $got, the picture has $want"
    [[ $got == "$want" ]] || return 1
  done
}

read -r tw th < <(identify -format '%w %h\n' "$stash/Lullet Waves.bmp")
for scale in 1 2; do
  step "Lullet Waves.bmp tiled at scale $scale"
  preview_of "Lullet Waves.bmp" tiled "$scale"
  shot="$ARTIFACTS/tiled-scale$scale.png"
  tiled_right() { settled_screenshot "$shot" && tiles_exact "$shot" "$tw" "$th"; }
  wrong=
  harness_poll 10 tiled_right || fail "the tiles at scale $scale: ${wrong:-no screenshot}"
  seamless "$shot" "$tw" "$th" || fail "the tiles at scale $scale show seams: $wrong"
  echo "scale $scale: ${tw}x$th tiles, steps at their edges at most $seam, inside them $inside"
  end_preview
done
