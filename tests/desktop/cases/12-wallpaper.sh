#!/usr/bin/env bash
# Journey 4. "Wallpaper Image" then "Preview": the rest screen is covered with tiles of the
# picture at its own size, touching, from the top-left corner; a Windows metafile is tiled the
# same way at its size in inches.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

# The GIF first in the list, so the preview shows it: its colours are exact, pixel for pixel.
rm -f "$LULLET_DIR"/*.jpg "$LULLET_DIR"/*.bmp
picture="$LULLET_DIR/Lullet Dusk.gif"
metafile="$LULLET_DIR/Lullet Leaf.wmf"
# The bundled pictures fill a screen; cut to 640x400 and a quarter of its inches, their tiles
# repeat on it.
cut_middle "$picture" 640x400
shrink_metafile "$metafile" 4
POINTS=("3 3" "100 50" "320 200" "630 399" "17 388" "200 150" "450 300")
write_options False "" 1 20
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

# Screenshot FILE of rest screen SAVER, and where its inside begins, into ox and oy.
shot_of() {  # SAVER FILE
  read -r ox oy _ _ < <(window_geometry "$1") && harness_screenshot "$2" >/dev/null 2>&1
}

# Whether a screenshot of rest screen SAVER shows the GIF's own pixels in the first four tiles;
# what differed is left in mismatch. (Polled: the window may not be placed or painted yet.)
gif_tiled() {  # SAVER
  shot_of "$1" "$ARTIFACTS/wallpaper.png" || return 1
  local point x y want tile col row got
  for point in "${POINTS[@]:0:5}"; do
    read -r x y <<<"$point"
    want=$(/usr/bin/convert "${picture}[0]" -format "%[pixel:p{$x,$y}]" info:)
    for tile in "0 0" "1 0" "0 1" "1 1"; do
      read -r col row <<<"$tile"
      got=$(pixel "$ARTIFACTS/wallpaper.png" $((ox + col * tw + x)) $((oy + row * th + y)))
      [[ $got == "$want" ]] || {
        mismatch="tile $col,$row at $x,$y is $got, the picture has $want"
        return 1
      }
    done
  done
}

# Whether a screenshot of rest screen SAVER shows tiles of MWxMH pixels: each point's pixel in
# the first tile comes again in the tiles right of and below it, the points show the metafile's
# drawing (more than one colour) and not the GIF's tiles. What differed is left in mismatch.
metafile_tiled() {  # SAVER
  shot_of "$1" "$ARTIFACTS/wallpaper-wmf.png" || return 1
  local point x y first right below colours=() gif=0
  for point in "${POINTS[@]}"; do
    read -r x y <<<"$point"
    ((x < mw && y < mh)) || continue
    first=$(pixel "$ARTIFACTS/wallpaper-wmf.png" $((ox + x)) $((oy + y)))
    right=$(pixel "$ARTIFACTS/wallpaper-wmf.png" $((ox + mw + x)) $((oy + y)))
    below=$(pixel "$ARTIFACTS/wallpaper-wmf.png" $((ox + x)) $((oy + mh + y)))
    [[ $right == "$first" && $below == "$first" ]] || {
      mismatch="at $x,$y the first tile has $first, the next ones $right and $below"
      return 1
    }
    [[ $first == "$(pixel "$ARTIFACTS/wallpaper.png" $((ox + x)) $((oy + y)))" ]] && ((gif++))
    colours+=("$first")
  done
  (($(printf '%s\n' "${colours[@]}" | sort -u | wc -l) > 1)) || {
    mismatch="all points show ${colours[0]}"
    return 1
  }
  ((gif < ${#colours[@]})) || {
    mismatch="the points show the GIF's colours"
    return 1
  }
}

step "wallpaper preview"
click_at "$main" "${WALLPAPER_XY[@]}"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no rest screen"

step "tiles"
read -r tw th < <(identify -format '%w %h\n' "$picture" | head -1)
mismatch=
harness_poll 10 gif_tiled "$saver" || fail "${mismatch:-no screenshot of the rest screen}"
echo "checked 20 pixels of ${tw}x$th tiles"

step "a tiled metafile"
close_preview "$saver"
# A placeable metafile's header holds its frame (left, top, right, bottom) and its units per inch;
# at 96 dpi that makes the tile's size in pixels, rounded to the nearest.
read -r _ _ _ left top right bottom inch < <(od -An -t d2 -N 16 "$metafile")
mw=$((((right - left) * 192 / inch + 1) / 2))
mh=$((((bottom - top) * 192 / inch + 1) / 2))
# The image list's second entry, "Lullet Leaf.wmf": click into the list, then the Down key.
click_at "$main" 40 51
xdotool key --clearmodifiers Down
settled_screenshot "$ARTIFACTS/picked-wmf.png"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no rest screen for the metafile"
mismatch=
harness_poll 10 metafile_tiled "$saver" ||
  fail "the metafile is not tiled at ${mw}x$mh: ${mismatch:-no screenshot of the rest screen}"
echo "the metafile is tiled at ${mw}x$mh"
close_preview "$saver"
