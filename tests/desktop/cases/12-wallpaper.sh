#!/usr/bin/env bash
# Journey 4. "Wallpaper Image" then "Preview": the rest screen is covered with tiles of the
# picture at its own size, touching, from the top-left corner.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

# The GIF first in the list, so the preview shows it: its colours are exact, pixel for pixel.
rm -f "$LULLET_DIR"/*.jpg "$LULLET_DIR"/*.bmp
picture="$LULLET_DIR/Lullet Dusk.gif"
write_options False "" 1 20
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

step "wallpaper preview"
click_at "$main" "${WALLPAPER_XY[@]}"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "no rest screen"
settled_screenshot "$ARTIFACTS/wallpaper.png"

step "tiles"
read -r ox oy _ _ < <(window_geometry "$saver")
read -r tw th < <(identify -format '%w %h\n' "$picture" | head -1)
checked=0
for point in "3 3" "100 50" "320 200" "630 399" "17 388"; do
  read -r x y <<<"$point"
  want=$(/usr/bin/convert "${picture}[0]" -format "%[pixel:p{$x,$y}]" info:)
  for tile in "0 0" "1 0" "0 1" "1 1"; do
    read -r col row <<<"$tile"
    sx=$((ox + col * tw + x))
    sy=$((oy + row * th + y))
    got=$(pixel "$ARTIFACTS/wallpaper.png" "$sx" "$sy")
    [[ $got == "$want" ]] || fail "tile $col,$row at $x,$y is $got, the picture has $want"
    checked=$((checked + 1))
  done
done
echo "checked $checked pixels of ${tw}x$th tiles"

step "a tiled metafile"
close_preview "$saver"
# The image list's second entry, "Lullet Leaf.wmf": click into the list, then the Down key.
click_at "$main" 40 51
xdotool key --clearmodifiers Down
settled_screenshot "$ARTIFACTS/picked-wmf.png"
click_at "$main" "${PREVIEW_XY[@]}"
harness_wait_window "$REST_TITLE" 10 >/dev/null || fail "no rest screen for the metafile"
gif_pixel=$(pixel "$ARTIFACTS/wallpaper.png" 200 200)
harness_poll 5 screen_pixel "$ARTIFACTS/wallpaper-wmf.png" 200 200 != "$gif_pixel" ||
  fail "the metafile was not shown"
settled_screenshot "$ARTIFACTS/wallpaper-wmf.png"
