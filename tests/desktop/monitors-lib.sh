#!/usr/bin/env bash
# Helpers for the cases about where rest windows go and how a protected rest holds them: a desktop
# of the case's own, one Xvfb screen split into RandR monitors where a case needs several (Qt makes
# one screen of each), with fluxbox or openbox and no tray; the rest windows' frames; and
# disturbing a held rest. Sourced after journey-lib.sh.

# How long a disturbed protected rest may take to be back. The program answers a change within a
# few tens of milliseconds, and paces corrections that a window manager keeps undoing up to 4 s
# apart; a loaded machine adds its share.
HOLD_SECS=6

# Milliseconds the program spent stopped by disturb_stopped; its clock stood still meanwhile.
STOPPED_MS=0

# Starts Xvfb with one screen of SIZE (WxH) and exports DISPLAY. It and the window manager are
# ended when the case ends.
start_monitor_display() {  # SIZE
  MONITORS_WORK=$(temp_dir)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$MONITORS_WORK/display" \
    >"$ARTIFACTS/xvfb.log" 2>&1 &
  at_exit harness_kill_pid "$!"
  harness_poll 5 test -s "$MONITORS_WORK/display" || fail "Xvfb chose no display"
  DISPLAY=:$(tr -d '\n' <"$MONITORS_WORK/display")
  export DISPLAY
  harness_poll 5 xdpyinfo || fail "Xvfb on $DISPLAY does not answer"
}

# Starts fluxbox on the display; it learns the monitors that are set by then, and no later ones.
start_monitor_wm() {
  harness_fluxbox_rc "$MONITORS_WORK/wm" \
    'session.screen0.toolbar.visible: false' \
    'session.screen0.toolbar.tools:' \
    'session.screen0.slit.acceptKdeDockapps: false' \
    'session.screen0.rootCommand:'
  HOME=$MONITORS_WORK/wm LC_ALL=C fluxbox -rc "$MONITORS_WORK/wm/.fluxbox/init" \
    >"$ARTIFACTS/fluxbox.log" 2>&1 &
  at_exit harness_kill_pid "$!"
  harness_poll 5 harness_wm_running || fail "fluxbox did not start"
}

# Starts openbox on the display instead: unlike fluxbox it learns monitors that are set or changed
# after it started.
start_monitor_openbox() {
  mkdir -p "$MONITORS_WORK/wm"
  HOME=$MONITORS_WORK/wm LC_ALL=C openbox --sm-disable >"$ARTIFACTS/openbox.log" 2>&1 &
  at_exit harness_kill_pid "$!"
  harness_poll 5 harness_wm_running || fail "openbox did not start"
}

# Sets monitor NAME to WxH+X+Y (96 dpi); the first one given PRIMARY is the primary monitor.
set_monitor() {  # NAME WxH+X+Y [primary]
  local w h x y
  IFS='x+' read -r w h x y <<<"$2"
  local output=none
  [[ ${3:-} == primary ]] && output=screen
  xrandr --setmonitor "$1" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" "$output"
}

# What of window ID's frame lies on the screen, WxH+X+Y: a frame's title bar pushed off
# the screen's edge (mutter may keep a full screen window framed, its title bar above the top)
# shows nothing.
frame_on_screen() {  # ID
  local w h x y rw rh
  IFS='x+' read -r w h x y < <(frame_of "$1")
  read -r rw rh < <(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}')
  local x2=$((x + w)) y2=$((y + h))
  ((x < 0)) && x=0
  ((y < 0)) && y=0
  ((x2 > rw)) && x2=$rw
  ((y2 > rh)) && y2=$rh
  echo "$((x2 - x))x$((y2 - y))+$x+$y"
}

# The frames of the visible rest windows as far as they lie on the screen, sorted, one a line.
rest_frames() {
  local id
  for id in $(rest_windows); do frame_on_screen "$id"; done | sort
}

# Waits up to SECS (fractions allowed) until the rest windows' frames are exactly FRAMES (sorted,
# one a line); prints what they were at the end.
wait_rest_frames() {  # SECS FRAMES
  local ok=0
  harness_poll "$1" rest_frames_are "$2" && ok=1
  rest_frames
  ((ok))
}

rest_frames_are() { [[ $(rest_frames) == "$1" ]]; }  # FRAMES

# The visible rest window whose frame on the screen is WxH+X+Y, if any. Asked anew for each
# disturbance: a rest window that comes back may come back as a new window, and its covers too.
rest_window_at() {  # FRAME
  local id
  for id in $(rest_windows); do
    [[ $(frame_on_screen "$id") == "$1" ]] && echo "$id" && return 0
  done
  return 1
}

# Takes a screenshot into FILE; true when it shows the rest windows' plain colour COLOUR at each
# X,Y given and something else (the picture, or no rest window) at each !X,Y. The first spot that
# is not so, and what it shows, is left in wrong.
rest_shows() {  # FILE COLOUR [X,Y | !X,Y]...
  local file=$1 colour=$2 spot xy format='' i=0
  shift 2
  wrong="no screenshot"
  harness_screenshot "$file" >/dev/null 2>&1 || return 1
  for spot in "$@"; do
    xy=${spot#!}
    format+="%[pixel:p{$xy}]\n"
  done
  local got=()
  mapfile -t got < <(/usr/bin/convert "$file" -format "$format" info:)
  for spot in "$@"; do
    if [[ $spot == !* && ${got[i]:-} == "$colour" ]]; then
      wrong="${spot#!} shows the rest windows' plain $colour, which should not be there"
      return 1
    elif [[ $spot != !* && ${got[i]:-} != "$colour" ]]; then
      wrong="$spot shows ${got[i]:-nothing}, not the rest windows' plain $colour"
      return 1
    fi
    i=$((i + 1))
  done
  # shellcheck disable=SC2034 # for the case
  wrong=
}

# Whether every rest window is viewable, full screen and above, and their frames are exactly
# FRAMES (sorted, one a line): a protected rest held on every monitor.
rest_held_on() {  # FRAMES
  local id
  rest_frames_are "$1" || return 1
  for id in $(rest_windows); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || return 1
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || return 1
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || return 1
  done
}

# Waits up to HOLD_SECS for rest_held_on FRAMES; fails naming WHAT otherwise.
wait_rest_held_on() {  # FRAMES WHAT
  local from
  from=$(now_ms)
  if harness_poll "$HOLD_SECS" rest_held_on "$1"; then
    echo "rest held $(($(now_ms) - from)) ms after $2"
    return 0
  fi
  local id
  for id in $(rest_windows); do echo "  $id $(frame_of "$id") $(xprop -id "$id" _NET_WM_STATE)"; done
  fail "after $2 the rest windows are not full screen and above on ${1//$'\n'/ } within $HOLD_SECS s"
}

# Runs COMMAND... while the program (LULLET_PID) is stopped, and waits up to 2 s until PROBE (a
# command line, run by eval) succeeds: the disturbance has taken effect as the case sees it. Then
# lets the program go on. So what the case checks next is the program's answer to a disturbance
# that surely happened, never a look taken before it did. False when the probe never saw it.
disturb_stopped() {  # PROBE COMMAND...
  local probe=$1 from seen=0
  shift
  from=$(now_ms)
  kill -STOP "$LULLET_PID" || return 1
  "$@" >/dev/null 2>&1 || true
  harness_poll 2 eval "$probe" && seen=1
  kill -CONT "$LULLET_PID"
  STOPPED_MS=$((STOPPED_MS + $(now_ms) - from))
  ((seen))
}
