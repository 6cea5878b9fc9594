#!/usr/bin/env bash
# Journey 4. "Wallpaper Image" then "Preview": the rest screen is covered with tiles of the
# picture at its own size, touching, from the top-left corner.
set -euo pipefail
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
saver=$(harness_wait_window '^Time for a rest$' 10) || fail "no rest screen"
sleep 1
harness_screenshot "$ARTIFACTS/wallpaper.png"

step "tiles"
read -r ox oy _ _ < <(window_geometry "$saver")
read -r tw th < <(identify -format '%w %h\n' "$picture" | head -1)
checked=0
for point in "3 3" "100 50" "320 200" "630 399" "17 388"; do
  read -r x y <<<"$point"
  want=$(/usr/bin/convert "$picture[0]" -format "%[pixel:p{$x,$y}]" info:)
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
xdotool windowactivate --sync "$saver" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Time for a rest$' >/dev/null 2>&1 || break
  sleep 0.1
done
! xdotool search --onlyvisible --name '^Time for a rest$' >/dev/null 2>&1 || fail "the preview stayed"
# The image list's second entry, "Lullet Leaf.wmf": click into the list, then the Down key.
click_at "$main" 40 51
xdotool key --clearmodifiers Down
sleep 0.3
harness_screenshot "$ARTIFACTS/picked-wmf.png"
click_at "$main" "${PREVIEW_XY[@]}"
harness_wait_window '^Time for a rest$' 10 >/dev/null || fail "no rest screen for the metafile"
sleep 1
harness_screenshot "$ARTIFACTS/wallpaper-wmf.png"
leaf=$(pixel "$ARTIFACTS/wallpaper-wmf.png" 200 200)
[[ $leaf != "$(pixel "$ARTIFACTS/wallpaper.png" 200 200)" ]] || fail "the metafile was not shown"
