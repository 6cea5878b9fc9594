#!/usr/bin/env bash
# Helpers for the tray cases: the tooltip of the XEmbed tray icon. Sourced after journey-lib.sh.

# Qt's tooltip: a small viewable override-redirect window of ours that is not the tray icon.
tooltip_window() {  # [TIMEOUT]
  local end=$((SECONDS + ${1:-10})) id info w h
  while ((SECONDS <= end)); do
    for id in $(xdotool search --onlyvisible --pid "$LULLET_PID" 2>/dev/null); do
      info=$(xwininfo -id "$id" 2>/dev/null) || continue
      grep -q 'Override Redirect State: yes' <<<"$info" || continue
      w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
      h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
      if ((w > 64 && h < 64)); then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# The text a tooltip window shows, read off its pixels (tesseract; the tip is one line of dark
# text on a light ground, read best four times enlarged).
tooltip_text() {  # ID PNG
  import -display "$DISPLAY" -window "$1" "$2" >/dev/null 2>&1 || return 1
  /usr/bin/convert "$2" -colorspace Gray -resize 400% "${2%.png}-big.png" || return 1
  tesseract "${2%.png}-big.png" - --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ *$//'
}
