#!/usr/bin/env bash
# Helpers for the desktop journeys: sourced by cases/*.sh, which run with LULLET_DIR, ARTIFACTS
# and the harness_* functions (see run.sh).

# The settings window's title: "Lullet" before the first tick, the countdown after it.
MAIN_TITLE='^(Lullet|Take a break in -?[0-9]+:[0-9]+ Minutes|Resting Now\.\.\.\.)$'

# Places of the settings window's controls, in window pixels at 96 dpi (twips / 15).
PREVIEW_XY=(396 108)
SAVE_XY=(396 76)
ENTER_PASSWORD_XY=(396 44)
MINIMIZE_XY=(396 204)
WALLPAPER_XY=(222 188)
VSCROLL1_DOWN_XY=(168 197)
VSCROLL2_DOWN_XY=(168 237)

step() {
  JOURNEY_STEP=$1
  echo "step: $1"
}

fail() {
  echo "FAILED at step \"${JOURNEY_STEP:-start}\": $1"
  echo "screenshots and logs: $ARTIFACTS"
  harness_screenshot "$ARTIFACTS/failure.png" >/dev/null 2>&1 || true
  if [[ -f $ARTIFACTS/lullet.log ]]; then
    echo "--- lullet's output:"
    cat "$ARTIFACTS/lullet.log"
  fi
  exit 1
}

# Writes Options.dat from plain texts, each line encoded as the program does (codes and "*").
write_options() {
  local text out="" i
  for text in "$@"; do
    for ((i = 0; i < ${#text}; i++)); do
      out+="$(printf '%d' "'${text:i:1}")*"
    done
    out+=$'\r\n'
  done
  printf '%s' "$out" >"$LULLET_DIR/Options.dat"
}

# Decodes line N of Options.dat back to text (ASCII).
options_line() {
  local line
  line=$(sed -n "${1}p" "$LULLET_DIR/Options.dat" | tr -d '\r')
  local code out=""
  IFS='*' read -ra codes <<<"$line"
  for code in "${codes[@]}"; do
    [[ -n $code ]] && out+=$(printf "\\$(printf '%03o' "$code")")
  done
  printf '%s' "$out"
}

start_lullet() {
  "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.log" 2>&1 &
  LULLET_PID=$!
  trap 'harness_kill_pid "$LULLET_PID"' EXIT
  trap 'exit 143' TERM
}

# Window id of the settings window.
main_window() { harness_wait_window "$MAIN_TITLE" "${1:-10}"; }

click_at() {  # WINDOW X Y
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Waits for a visible window of title REGEX other than the ones given, prints its id.
wait_box() {  # REGEX TIMEOUT [EXCEPT_ID...]
  local regex=$1 timeout=$2 id other found
  shift 2
  local end=$((SECONDS + timeout))
  while ((SECONDS <= end)); do
    for id in $(xdotool search --onlyvisible --name "$regex" 2>/dev/null); do
      found=$id
      for other in "$@"; do [[ $id == "$other" ]] && found=; done
      if [[ -n $found ]]; then
        echo "$found"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Presses Return in a message box and waits until it has gone.
answer_box() {  # ID [KEY]
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "${2:-Return}"
  local i
  for ((i = 0; i < 50; i++)); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

pixel() {  # FILE X Y
  /usr/bin/convert "$1" -format '%[pixel:p{'"$2"','"$3"'}]' info:
}

# Title of a window, waiting up to TIMEOUT seconds for it to match REGEX.
wait_title() {  # ID REGEX TIMEOUT
  local end=$((SECONDS + $3)) title
  while ((SECONDS <= end)); do
    title=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
    if [[ $title =~ $2 ]]; then
      echo "$title"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# The program's icon in an XEmbed tray: a small viewable window of ours carrying _XEMBED_INFO
# (Qt puts that property on all its windows; the icon is the one no bigger than a tray slot).
tray_icon() {  # [TIMEOUT]
  local end=$((SECONDS + ${1:-10})) id info w h
  while ((SECONDS <= end)); do
    for id in $(xdotool search --pid "$LULLET_PID" 2>/dev/null); do
      xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q '=' || continue
      info=$(xwininfo -id "$id" 2>/dev/null) || continue
      grep -q 'IsViewable' <<<"$info" || continue
      w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
      h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
      if ((w <= 64 && h <= 64)); then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# A window's inside: absolute X, Y, width and height. (xwininfo, not xdotool getwindowgeometry,
# which counts the title bar twice under some window managers.)
window_geometry() {  # ID
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# Absolute centre of a window.
window_centre() {  # ID
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  echo $((x + w / 2)) $((y + h / 2))
}

# The loudest sample of a recording, from 0 to 1.
peak_of() {  # WAV
  sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}

# A screenshot of one window alone (for the README's pictures).
window_shot() {  # ID FILE
  import -display "$DISPLAY" -window "$1" "$2" >/dev/null 2>&1 || true
}
