#!/usr/bin/env bash
# The picture option chosen after a click in the image list (which loads the rest screen hidden)
# is the one the rest screen shows: "Wallpaper Image", a click on a picture, then "Center Image"
# shows one centred picture and no tiles; a click on a picture, then "Wallpaper Image" shows the
# tiles alone, with no centred copy off their grid.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

# "Center Image" lies 300 twips (20 px) above "Wallpaper Image".
CENTER_XY=("${WALLPAPER_XY[0]}" $((WALLPAPER_XY[1] - 20)))
# A click on the image list's first entry, which loads the hidden rest screen for it.
pick_first_picture() { click_at "$main" 40 35; }

# The GIF first in the list, a metafile second: the GIF's colours are exact, pixel for pixel.
rm -f "$LULLET_DIR"/*.jpg "$LULLET_DIR"/*.bmp
picture="$LULLET_DIR/Lullet Dusk.gif"
# Cut to 640x400 from the bundled one, which fills a screen: a centred copy and tiles then show.
cut_middle "$picture" 640x400
read -r tw th < <(identify -format '%w %h\n' "$picture" | head -1)
write_options False "" 1 20
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

# The GIF's pixel at X,Y.
gif_pixel() { /usr/bin/convert "${picture}[0]" -format "%[pixel:p{$1,$2}]" info:; }  # X Y

# Screenshot FILE of rest screen SAVER, and where its inside begins, into ox and oy.
shot_of() {  # SAVER FILE
  read -r ox oy _ _ < <(window_geometry "$1") && harness_screenshot "$2" >/dev/null 2>&1
}

# Whether the screenshot FILE holds the GIF at X,Y, give or take a pixel of rounding: at most
# one pixel in fifty off by more than a twentieth.
gif_at() {  # FILE X Y
  local dx dy differ
  for dx in 0 -1 1; do
    for dy in 0 -1 1; do
      differ=$(/usr/bin/convert "$1" -crop "${tw}x${th}+$(($2 + dx))+$(($3 + dy))" +repage \
        "${picture}[0]" -fuzz 5% -metric AE -compare -format '%[distortion]' info: 2>/dev/null) ||
        true
      [[ $differ =~ ^[0-9]+$ ]] && ((differ <= tw * th / 50)) && return 0
    done
  done
  return 1
}

# Whether rest screen SAVER shows the GIF once in its middle (centred on the screen's size from
# the window's inside, its title bar not counted) and no tile at its top left corner; what
# differed is left in mismatch.
centred_alone() {  # SAVER
  local shot=$ARTIFACTS/centred.png got x y
  shot_of "$1" "$shot" || return 1
  gif_at "$shot" $((ox + 1280 / 2 - tw / 2)) $((oy + 1024 / 2 - th / 2)) || {
    mismatch="no picture in the middle"
    return 1
  }
  for point in "3 3" "$((tw / 2)) $((th / 2))"; do
    read -r x y <<<"$point"
    got=$(pixel "$shot" $((ox + x)) $((oy + y)))
    [[ $got != "$(gif_pixel "$x" "$y")" ]] || {
      mismatch="a tile at the top left ($got at $x,$y)"
      return 1
    }
  done
}

# Whether rest screen SAVER shows the GIF's tiles from its top left corner and, in its middle,
# the tile grid's pixel rather than a centred copy's; what differed is left in mismatch.
tiled_alone() {  # SAVER
  local shot=$ARTIFACTS/tiled.png got want cx cy x y
  shot_of "$1" "$shot" || return 1
  for point in "3 3" "100 50" "600 350"; do
    read -r x y <<<"$point"
    got=$(pixel "$shot" $((ox + tw + x)) $((oy + th + y)))
    want=$(gif_pixel "$x" "$y")
    [[ $got == "$want" ]] || {
      mismatch="tile 1,1 at $x,$y is $got, the picture has $want"
      return 1
    }
  done
  read -r cx cy < <(window_centre "$1")
  # Points around the middle, where a centred copy would lie.
  for point in "0 0" "-37 -23" "41 29"; do
    read -r x y <<<"$point"
    got=$(pixel "$shot" $((cx + x)) $((cy + y)))
    want=$(gif_pixel $(((cx + x - ox) % tw)) $(((cy + y - oy) % th)))
    [[ $got == "$want" ]] || {
      mismatch="at the middle ${x},${y} the screen shows $got, the tile grid $want: a centred copy"
      return 1
    }
  done
}

step "Wallpaper Image, a click on a picture, Center Image: one centred picture"
click_at "$main" "${WALLPAPER_XY[@]}"
pick_first_picture
click_at "$main" "${CENTER_XY[@]}"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no rest screen"
mismatch=
harness_poll 10 centred_alone "$saver" || fail "${mismatch:-no screenshot of the rest screen}"
close_preview "$saver"

step "a click on a picture, Wallpaper Image: the tiles alone"
pick_first_picture
click_at "$main" "${WALLPAPER_XY[@]}"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no rest screen"
mismatch=
harness_poll 10 tiled_alone "$saver" || fail "${mismatch:-no screenshot of the rest screen}"
close_preview "$saver"
exit_lullet "$main"
