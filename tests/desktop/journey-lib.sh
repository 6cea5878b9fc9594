#!/usr/bin/env bash
# Helpers for the desktop journeys: sourced by cases/*.sh, which run with LULLET_DIR, ARTIFACTS
# and the harness_* functions (see case.sh). Sourcing it sets an EXIT trap that ends the lullet
# started last (LULLET_PID) and then runs what the case gave at_exit, last first.
# shellcheck disable=SC2034 # the names set here are the cases'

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
VSCROLL1_UP_XY=(168 180)

REST_TITLE='^Time for a rest$'
EXIT_TITLE='^Exit Lullet\?$'
WIZARD_TITLE='^Welcome to Lullet 1\.0$'

LULLET_PID=
JOURNEY_AT_EXIT=()

# Runs COMMAND [ARGS...] when the case ends, however it ends.
at_exit() {
  JOURNEY_AT_EXIT+=("$(printf '%q ' "$@")")
}

journey_cleanup() {
  [[ -n ${LULLET_PID:-} ]] && harness_kill_pid "$LULLET_PID" 2>/dev/null
  local i
  for ((i = ${#JOURNEY_AT_EXIT[@]} - 1; i >= 0; i--)); do
    eval "${JOURNEY_AT_EXIT[i]}" 2>/dev/null || true
  done
}
trap journey_cleanup EXIT
trap 'exit 143' TERM

# Temp folders of the case (short paths, for sockets), all removed when the case ends.
CASE_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/lullet-case.XXXXXX")
at_exit rm -rf -- "$CASE_TEMP"
temp_dir() { mktemp -d "$CASE_TEMP/XXXXXX"; }

# The first TOOL that is not installed; false when all are.
missing_tool() {  # TOOL...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "$tool"
      return 0
    }
  done
  return 1
}

need_tools() {  # TOOL...
  local tool
  if tool=$(missing_tool "$@"); then fail "$tool is not installed (run scripts/deps.sh test)"; fi
}

# A runtime folder DIR/runtime (0700) for a compositor of the case's own, exported as
# XDG_RUNTIME_DIR.
own_runtime() {  # DIR
  mkdir -p "$1/runtime" && chmod 0700 "$1/runtime" && export XDG_RUNTIME_DIR=$1/runtime
}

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
  # shellcheck disable=SC2153 # LULLET_DIR comes from case.sh
  printf '%s' "$out" >"$LULLET_DIR/Options.dat"
}

# Decodes line N of Options.dat back to text (ASCII).
options_line() {
  local line
  line=$(sed -n "${1}p" "$LULLET_DIR/Options.dat" | tr -d '\r')
  local code out=""
  IFS='*' read -ra codes <<<"$line"
  for code in "${codes[@]}"; do
    [[ -n $code ]] && out+=$(printf '%b' "\\0$(printf '%03o' "$code")")
  done
  printf '%s' "$out"
}

# Whether line N of Options.dat matches the glob PATTERN.
options_match() {  # N PATTERN
  # shellcheck disable=SC2053 # a pattern
  [[ $(options_line "$1") == $2 ]]
}

# Runs the program's one-second clock faster, so that a minute of work or rest lasts MS*60 real
# milliseconds (default 100: six seconds). Only a test build (-DLULLET_TEST_HOOKS=ON, as
# scripts/test.sh configures) honours it. Call before start_lullet.
fast_clock() {  # [MS]
  export LULLET_TEST_TICK_MS=${1:-100}
}

# The real seconds, rounded up, that N seconds of the program's clock take.
clock_secs() {  # N
  echo $((($1 * ${LULLET_TEST_TICK_MS:-1000} + 999) / 1000))
}

# The real milliseconds that N seconds of the program's clock take.
clock_ms() {  # N
  echo $(($1 * ${LULLET_TEST_TICK_MS:-1000}))
}

# Puts the program's clock back to the real second for the next start_lullet.
real_clock() {
  unset LULLET_TEST_TICK_MS
}

# Milliseconds since the epoch: SECONDS counts whole seconds only, too coarse for a rest of a few.
now_ms() {
  local t=${EPOCHREALTIME//[.,]/}
  echo $((t / 1000))
}

# MS milliseconds as seconds with one decimal, for messages.
ms_as_secs() {  # MS
  printf '%d.%d' $(($1 / 1000)) $(($1 % 1000 / 100))
}

# Cuts the picture FILE to its middle WxH, in place and in its own format: for cases that need a
# picture smaller than a screen, the bundled ones covering a whole monitor.
cut_middle() {  # FILE WxH
  /usr/bin/convert "${1}[0]" -gravity center -crop "${2}+0+0" +repage "$1" ||
    fail "cannot cut the middle $2 out of $1"
}

# Makes each bundled picture smaller than a screen, in place: the JPEG and the GIF cut to their
# middle 640x400, the metafile a third of its inches (the BMP tile is small already). For cases
# that look for the rest screen's plain ground around its picture. Call before start_lullet.
small_pictures() {
  cut_middle "$LULLET_DIR/Lullet Meadow.jpg" 640x400
  cut_middle "$LULLET_DIR/Lullet Dusk.gif" 640x400
  shrink_metafile "$LULLET_DIR/Lullet Leaf.wmf" 3
}

# Rewrites the placeable header of the metafile FILE to say FACTOR times its units per inch (its
# checksum to match): the same drawing, FACTOR times smaller in inches.
shrink_metafile() {  # FILE FACTOR
  perl -e 'open(my $f, "+<", $ARGV[0]) or die; binmode $f; read($f, my $h, 22) == 22 or die;
    my @w = unpack("v11", $h); $w[7] *= $ARGV[1]; $w[10] = 0; $w[10] ^= $w[$_] for 0 .. 9;
    seek($f, 0, 0); print $f pack("v11", @w)' "$1" "$2" || fail "cannot shrink the metafile $1"
}

# Starts the installed program; it is ended when the case ends.
start_lullet() {
  "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.log" 2>&1 &
  LULLET_PID=$!
}

# True when COMMAND does not succeed once within SECS (tried every 50 ms all along; with !, when
# it never fails): a "nothing happens" check that looks for the whole wait, not once after it.
never_within() {  # SECS [!] COMMAND...
  ! harness_poll "$@"
}

# Whether the program has ended within 5 s.
lullet_ended() {
  harness_poll 5 ! harness_alive "$LULLET_PID"
}

# Window id of the settings window.
main_window() { harness_wait_window "$MAIN_TITLE" "${1:-10}"; }

# Whether a visible window's title matches REGEX.
window_shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }  # REGEX

# Whether window ID is among the visible ones.
visible() { xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }  # ID
hidden() { ! visible "$1"; }  # ID

# Asks window ID to close as a user does, by Alt+F4 through the window manager.
close_window() {  # ID
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+F4
}

# The visible rest windows, one id a line.
rest_windows() {
  xdotool search --onlyvisible --name "$REST_TITLE" 2>/dev/null || true
}

# Whether no rest window shows within SECS.
rest_gone() {  # SECS
  harness_poll "$1" ! window_shown "$REST_TITLE"
}

# Waits for a rest of a minute that began at STARTED (in SECONDS) to end: its screen goes after
# 55 to 66 s and the countdown of settings window MAIN starts again. Its length is left in lasted.
rest_ends_on_time() {  # MAIN STARTED
  rest_gone 70 || fail "the rest screen stayed"
  lasted=$((SECONDS - $2))
  ((lasted >= 55 && lasted <= 66)) || fail "the rest lasted ${lasted}s"
  wait_title "$1" '^Take a break in 0:(60|59|58|57) Minutes$' 3 >/dev/null ||
    fail "the countdown did not start again: $(xdotool getwindowname "$1")"
}

# Waits for a rest of REST minutes (default 1) that began at STARTED_MS (now_ms) to end, on the
# clock that fast_clock set or the real one: a rest lasts 60 * REST + 1 seconds of that clock, and
# its screen must not go before nine tenths of that less a second (how late the case may have
# seen it begin), nor stay past a quarter more and 3 s (ticks run late on a loaded machine). Then
# the countdown of settings window MAIN starts again from the full WORK minutes (default 1). The
# rest's length is left in lasted_ms, and in seconds in lasted.
rest_ends_in_time() {  # MAIN STARTED_MS [REST [WORK]]
  local nominal shortest longest left
  nominal=$(clock_ms $((60 * ${3:-1} + 1)))
  shortest=$((nominal * 9 / 10 - 1000))
  longest=$((nominal * 5 / 4 + 3000))
  left=$(($2 + longest - $(now_ms)))
  rest_gone "$(ms_as_secs $((left > 0 ? left : 0)))" ||
    fail "the rest screen stayed past $(ms_as_secs "$longest")s"
  lasted_ms=$(($(now_ms) - $2))
  lasted=$(ms_as_secs "$lasted_ms")
  ((lasted_ms >= shortest)) ||
    fail "the rest lasted ${lasted}s, less than $(ms_as_secs "$shortest")s"
  countdown_restarted "$1" "${4:-1}"
}

# Fails unless settings window MAIN, whose rest has just ended, counts down WORK minutes from the
# full interval within 3 s: "Take a break in WORK-1:SS Minutes" with no more seconds gone than the
# clock can have counted since (2 s allowed for having seen the rest end late).
countdown_restarted() {  # MAIN WORK
  local ended title gone
  ended=$(now_ms)
  local end=$((ended + 3000))
  while :; do
    title=$(xdotool getwindowname "$1" 2>/dev/null) || title=
    if [[ $title =~ ^Take\ a\ break\ in\ $(($2 - 1)):([0-9]+)\ Minutes$ ]]; then
      gone=$(((($(now_ms) - ended + 2000) + ${LULLET_TEST_TICK_MS:-1000} - 1) /
        ${LULLET_TEST_TICK_MS:-1000}))
      ((60 - 10#${BASH_REMATCH[1]} <= gone)) && return 0
    fi
    (($(now_ms) <= end)) || fail "the countdown did not start again from $2:00: \"$title\""
    sleep 0.1
  done
}

# Closes the preview ID and fails unless every rest window goes within 5 s.
close_preview() {  # ID
  close_window "$1"
  rest_gone 5 || fail "the preview did not close"
}

# Answers the exit question of settings window MAIN with Yes; fails unless the program ends.
exit_lullet() {  # MAIN
  local question
  close_window "$1"
  question=$(harness_wait_window "$EXIT_TITLE" 10) || fail "no exit question"
  answer_box "$question" Return || true
  lullet_ended || fail "the program did not end"
}

click_at() {  # WINDOW X Y
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Waits for a visible window of title REGEX other than the ones given, prints its id. A TIMEOUT
# of 0 looks once.
wait_box() {  # REGEX TIMEOUT [EXCEPT_ID...]
  local regex=$1 timeout=$2 id other found
  shift 2
  local end=$((SECONDS + timeout))
  while :; do
    for id in $(xdotool search --onlyvisible --name "$regex" 2>/dev/null); do
      found=$id
      for other in "$@"; do [[ $id == "$other" ]] && found=; done
      if [[ -n $found ]]; then
        echo "$found"
        return 0
      fi
    done
    ((timeout > 0 && SECONDS <= end)) || return 1
    sleep 0.1
  done
}

# Presses KEY (default Return) in a message box and waits until it has gone.
answer_box() {  # ID [KEY]
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "${2:-Return}"
  harness_poll 5 ! visible "$1"
}

pixel() {  # FILE X Y
  /usr/bin/convert "$1" -format '%[pixel:p{'"$2"','"$3"'}]' info:
}

# Title of a window, waiting up to TIMEOUT seconds for it to match REGEX.
wait_title() {  # ID REGEX TIMEOUT
  local end=$((SECONDS + $3)) title
  while :; do
    title=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
    if [[ $title =~ $2 ]]; then
      echo "$title"
      return 0
    fi
    ((SECONDS <= end)) || return 1
    sleep 0.2
  done
}

# The title of window ID once a tick has rewritten it (it differs from the one now), so that it
# shows what the clock made of a change; fails when it stays the same for TIMEOUT (default 5) s.
title_after_tick() {  # ID [TIMEOUT]
  local before title end=$((SECONDS + ${2:-5}))
  before=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
  while :; do
    title=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
    if [[ $title != "$before" ]]; then
      echo "$title"
      return 0
    fi
    ((SECONDS <= end)) || return 1
    sleep 0.05
  done
}

# The icon of the program (or of process PID) in an XEmbed tray: a small viewable window carrying
# _XEMBED_INFO (Qt puts that property on all its windows; the icon is the one no bigger than a
# tray slot).
tray_icon() {  # [TIMEOUT [PID]]
  local end=$((SECONDS + ${1:-10})) id w h
  while :; do
    for id in $(xdotool search --pid "${2:-$LULLET_PID}" 2>/dev/null); do
      xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q '=' || continue
      read -r w h < <(viewable_size "$id") || continue
      if ((w <= 64 && h <= 64)); then
        echo "$id"
        return 0
      fi
    done
    ((SECONDS <= end)) || return 1
    sleep 0.1
  done
}

# Width and height of window ID when it is viewable (and, with "override", override-redirect);
# nothing and false otherwise.
viewable_size() {  # ID [override]
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  grep -q 'IsViewable' <<<"$info" || return 1
  if [[ ${2:-} == override ]]; then
    grep -q 'Override Redirect State: yes' <<<"$info" || return 1
  fi
  awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}' <<<"$info"
}

# A window's inside: absolute X, Y, width and height. (xwininfo, not xdotool getwindowgeometry,
# which counts the title bar twice under some window managers.)
window_geometry() {  # ID
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# A window's outer frame, title bar included: WxH+X+Y.
frame_of() {  # ID
  local x y w h left right top bottom
  read -r x y w h < <(window_geometry "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= //; s/,//gp')
  left=${left:-0} right=${right:-0} top=${top:-0} bottom=${bottom:-0}
  echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}

# Whether window ID's outer frame is exactly WxH+X+Y.
frame_is() { [[ $(frame_of "$1") == "$2" ]]; }  # ID WxH+X+Y

# Whether the window manager keeps window ID in STATE (such as _NET_WM_STATE_FULLSCREEN).
wm_state_has() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "$2"; }  # ID STATE

# Takes a screenshot into FILE; true when it shows the rest screen's picture in the middle of the
# screen, not the window's plain ground.
picture_centred() {  # FILE
  harness_screenshot "$1" >/dev/null 2>&1 || return 1
  [[ $(pixel "$1" 640 560) != "$(pixel "$1" 20 60)" ]]
}

# Takes a screenshot into FILE; true when its pixel at X,Y is (==) or is not (!=) COLOUR.
screen_pixel() {  # FILE X Y ==|!= COLOUR
  harness_screenshot "$1" >/dev/null 2>&1 || return 1
  local got
  got=$(pixel "$1" "$2" "$3")
  if [[ $4 == '==' ]]; then [[ $got == "$5" ]]; else [[ $got != "$5" ]]; fi
}

# Whether the program has a stream on the sound server: it plays a sound.
lullet_playing() {
  pactl list sink-inputs 2>/dev/null | grep -q "application.process.id = \"$LULLET_PID\""
}

# Waits for the program to play a sound to its end: it closes its stream once every sample, the
# trailing silence included, has gone to the server.
wait_sound_played() {
  harness_poll 5 lullet_playing && harness_poll 20 ! lullet_playing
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

# A screenshot of the screen, or of WINDOW, once the program has drawn it: two pictures in a row
# alike (within 3 s; a countdown in a title bar changes it every second).
settled_screenshot() {  # FILE [WINDOW]
  local end=$((SECONDS + 3)) last='' now
  while :; do
    harness_screenshot "$1" "${2:-root}" || return 1
    now=$(identify -format '%#' "$1")
    [[ $now == "$last" ]] && return 0
    last=$now
    ((SECONDS <= end)) || return 0
    sleep 0.1
  done
}

# A screenshot of one window alone (for the README's pictures).
window_shot() {  # ID FILE
  settled_screenshot "$2" "$1" >/dev/null 2>&1 || true
}
