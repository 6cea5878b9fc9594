#!/usr/bin/env bash
# Helpers for cases that run on a desktop of their own: one Xvfb screen, split into RandR monitors
# where a case needs several (Qt makes one screen of each), with fluxbox and no tray. Sourced
# after journey-lib.sh.

# Starts Xvfb with one screen of SIZE (WxH) and exports DISPLAY. The caller's cleanup runs
# stop_monitor_desktop.
start_monitor_display() {  # SIZE
  MONITORS_WORK=$(mktemp -d)
  MONITORS_PIDS=()
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$MONITORS_WORK/display" \
    >"$ARTIFACTS/xvfb.log" 2>&1 &
  MONITORS_PIDS+=($!)
  local _
  for _ in $(seq 100); do [[ -s $MONITORS_WORK/display ]] && break; sleep 0.05; done
  [[ -s $MONITORS_WORK/display ]] || fail "Xvfb chose no display"
  DISPLAY=:$(tr -d '\n' <"$MONITORS_WORK/display")
  export DISPLAY
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}

# Starts fluxbox on the display; it learns the monitors that are set by then, and no later ones.
start_monitor_wm() {
  local _ rc=$MONITORS_WORK/wm/.fluxbox
  mkdir -p "$rc"
  cat >"$rc/init" <<INIT
session.menuFile: $rc/menu
session.keyFile: $rc/keys
session.appsFile: $rc/apps
session.slitlistFile: $rc/slitlist
session.styleOverlay: $rc/overlay
session.styleFile: /usr/share/fluxbox/styles/Squared_for_Debian
session.screen0.toolbar.visible: false
session.screen0.toolbar.tools:
session.screen0.slit.acceptKdeDockapps: false
session.screen0.rootCommand:
INIT
  echo 'background: none' >"$rc/overlay"
  printf '[begin] (fluxbox)\n[end]\n' >"$rc/menu"
  echo 'Mod1 F4 :Close' >"$rc/keys"
  : >"$rc/apps"
  : >"$rc/slitlist"
  HOME=$MONITORS_WORK/wm LC_ALL=C fluxbox -rc "$rc/init" >"$ARTIFACTS/fluxbox.log" 2>&1 &
  MONITORS_PIDS+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

# Starts openbox on the display instead: unlike fluxbox it learns monitors that are set or changed
# after it started.
start_monitor_openbox() {
  local _
  mkdir -p "$MONITORS_WORK/wm"
  HOME=$MONITORS_WORK/wm LC_ALL=C openbox --sm-disable >"$ARTIFACTS/openbox.log" 2>&1 &
  MONITORS_PIDS+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

stop_monitor_desktop() {
  local pid
  for pid in "${MONITORS_PIDS[@]}"; do harness_kill_pid "$pid" 2>/dev/null || true; done
  [[ -n ${MONITORS_WORK:-} ]] && rm -rf "$MONITORS_WORK"
}

# Sets monitor NAME to WxH+X+Y (96 dpi); the first one given PRIMARY is the primary monitor.
set_monitor() {  # NAME WxH+X+Y [primary]
  local w h x y
  IFS='x+' read -r w h x y <<<"$2"
  local output=none
  [[ ${3:-} == primary ]] && output=screen
  xrandr --setmonitor "$1" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" "$output"
}

# The visible rest windows, one id a line.
rest_windows() {
  xdotool search --onlyvisible --name '^Time for a rest$' 2>/dev/null || true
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

# The frames of the visible rest windows, sorted, one a line.
rest_frames() {
  local id
  for id in $(rest_windows); do frame_of "$id"; done | sort
}

# Waits up to SECS (fractions allowed) until the rest windows' frames are exactly FRAMES (sorted,
# one a line); prints what they were at the end.
wait_rest_frames() {  # SECS FRAMES
  local end now frames
  end=$(date +%s%N)
  end=$((end + $(awk "BEGIN { printf \"%d\", $1 * 1000000000 }")))
  while :; do
    frames=$(rest_frames)
    [[ $frames == "$2" ]] && { echo "$frames"; return 0; }
    now=$(date +%s%N)
    ((now < end)) || break
    sleep 0.05
  done
  echo "$frames"
  return 1
}

# Whether every rest window is viewable, full screen and above, and their frames are exactly
# FRAMES (sorted, one a line): a protected rest held on every monitor.
rest_held_on() {  # FRAMES
  local id
  [[ $(rest_frames) == "$1" ]] || return 1
  for id in $(rest_windows); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || return 1
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || return 1
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || return 1
  done
}

# Waits up to a second for rest_held_on FRAMES; fails naming WHAT otherwise.
wait_rest_held_on() {  # FRAMES WHAT
  local end id
  end=$(($(date +%s%N) + 1000000000))
  while (($(date +%s%N) < end)); do
    rest_held_on "$1" && return 0
    sleep 0.05
  done
  for id in $(rest_windows); do echo "  $id $(frame_of "$id") $(xprop -id "$id" _NET_WM_STATE)"; done
  fail "after $2 the rest windows are not full screen and above on $(echo $1) within a second"
}
