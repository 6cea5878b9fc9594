#!/usr/bin/env bash
# KDE's compositor (KWin 5.27, headless, two outputs of 1920x1080, XWayland). Started as a user
# starts it in a Plasma Wayland session, Lullet runs as an X client on XWayland: a protected rest
# covers both outputs full screen and on top of everything, a panel included (an X dock standing
# in for Plasma's, which is not there), as X has it and as KWin's own screenshot shows; it comes
# back within a few seconds when minimised or unmapped, stays over another program's window that
# is activated, and ends on time leaving no window. A second Lullet, then started as a native
# Wayland client (QT_QPA_PLATFORM=wayland), gets its rest windows full screen, one on each output.
# Both run on a faster clock.
set -euo pipefail
# shellcheck source=tests/desktop/kwin-lib.sh
source "$(dirname "$0")/../kwin-lib.sh"
compositor_own_namespace "$0" "$@"
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools kwin_wayland Xwayland xdotool xprop xwininfo xrandr xlogo gdbus

# The rest windows' plain ground must show around the picture.
small_pictures

at_exit kwin_stop

# The session a Plasma Wayland login gives its programs; Qt's own platform is left to choose.
KDE_SESSION=(XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
  KDE_SESSION_VERSION=5)
PANEL_TITLE=lullet-test-panel
PANEL_HEIGHT=44
OTHER_TITLE=lullet-test-other-program

want=$'1920x1080+0+0\n1920x1080+1920+0'

fail() {
  echo "FAILED at step \"${JOURNEY_STEP:-start}\": $1"
  echo "screenshots and logs: $ARTIFACTS"
  if [[ -n ${KWIN_PID:-} ]]; then
    kwin_screenshot "$ARTIFACTS/failure.png" >/dev/null 2>&1
    echo "--- KWin's windows:"
    kwin_windows 2>&1 || true
  fi
  [[ -f $ARTIFACTS/lullet.log ]] && cat "$ARTIFACTS/lullet.log"
  exit 1
}

# Whether frames WxH+X+Y A and B share any pixel.
frames_overlap() {  # A B
  local aw ah ax ay bw bh bx by
  IFS='x+' read -r aw ah ax ay <<<"$1"
  IFS='x+' read -r bw bh bx by <<<"$2"
  ((ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah))
}

# Whether no other viewable window that KWin stacks above a rest window overlaps it (the panel,
# the settings window, another program's). The one found is left in covering.
rests_on_top() {
  local stack=() rests w r i j
  read -ra stack < <(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  rests=" $(rest_windows | tr '\n' ' ') "
  covering=
  for ((i = 0; i < ${#stack[@]}; i++)); do
    r=$((stack[i]))
    [[ $rests == *" $r "* ]] || continue
    for ((j = i + 1; j < ${#stack[@]}; j++)); do
      w=$((stack[j]))
      [[ $rests == *" $w "* ]] && continue
      viewable_size "$w" >/dev/null || continue
      frames_overlap "$(frame_of "$r")" "$(frame_of "$w")" && covering=$w && return 1
    done
  done
  return 0
}

# A protected rest as the user sees it on KWin: rest windows exactly on FRAMES, viewable, full
# screen and over everything else there. KWin keeps the active full screen window over the others
# by itself, also when it does not keep the window above (_NET_WM_STATE_ABOVE).
rest_kept_on() {  # FRAMES
  local id
  rest_frames_are "$1" || return 1
  for id in $(rest_windows); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || return 1
    wm_state_has "$id" _NET_WM_STATE_FULLSCREEN || return 1
  done
  rests_on_top
}

# Waits up to HOLD_SECS for rest_kept_on FRAMES and KWin's screenshot to show the rest; fails
# naming WHAT otherwise. Says which rest windows KWin no longer keeps above.
wait_rest_kept_on() {  # FRAMES WHAT
  local from id
  from=$(now_ms)
  if ! harness_poll "$HOLD_SECS" rest_kept_on "$1"; then
    for id in $(rest_windows); do
      echo "  $id $(frame_of "$id") $(xprop -id "$id" _NET_WM_STATE)"
    done
    fail "after $2 the rest windows are not full screen and on top on ${1//$'\n'/ } within \
$HOLD_SECS s${covering:+ (window $covering is over one)}"
  fi
  harness_poll "$HOLD_SECS" rest_shown || fail "after $2 KWin does not show the rest: $wrong"
  echo "rest back $(($(now_ms) - from)) ms after $2"
  for id in $(rest_windows); do
    wm_state_has "$id" _NET_WM_STATE_ABOVE ||
      echo "  KWin no longer keeps rest window $id above: $(xprop -id "$id" _NET_WM_STATE)"
  done
}

# The desktop's screenshots (monitors-lib.sh's rest_shows among them) are KWin's: what the
# outputs show is what KWin composes, X windows and Wayland ones alike.
harness_screenshot() { kwin_screenshot "$1"; }  # FILE

# Whether KWin's screenshot shows the rest's plain ground (PLAIN, from the rest's start) in each
# corner of each output, the panel's strip included, and its picture in each middle. The first
# spot that is not so is left in wrong.
rest_shown() {
  rest_shows "$ARTIFACTS/shown.png" "$plain" 20,10 1900,10 20,1060 1900,1060 1940,10 3820,10 \
    1940,1060 3820,1060 '!960,540' '!2880,540'
}

step "KWin with two outputs and XWayland"
# shellcheck disable=SC2119 # without fake input: this case gives KWin no input
kwin_start || fail "KWin did not start"
xrandr --listmonitors

step "a panel along the top of the left output"
# An X dock that keeps itself above and reserves its strip, as a panel does. Made a dock before
# KWin first manages it: KWin takes a window's type when the window is mapped.
xlogo -title "$PANEL_TITLE" -geometry "${KWIN_WIDTH}x$PANEL_HEIGHT+0+0" \
  >"$ARTIFACTS/panel.log" 2>&1 &
at_exit harness_kill_pid "$!"
panel=$(harness_wait_window "^$PANEL_TITLE\$" 10) || fail "the panel did not show"
xdotool windowunmap --sync "$panel"
xprop -id "$panel" -f _NET_WM_WINDOW_TYPE 32a -set _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DOCK
xprop -id "$panel" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_ABOVE
xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL \
  "0,0,$PANEL_HEIGHT,0,0,0,0,0,0,$((KWIN_WIDTH - 1)),0,0"
xdotool windowmap --sync "$panel"
panel_is_dock() {
  [[ $(frame_of "$panel") == "${KWIN_WIDTH}x$PANEL_HEIGHT+0+0" ]] &&
    xprop -root _NET_WORKAREA | grep -q "= 0, $PANEL_HEIGHT,"
}
harness_poll 5 panel_is_dock ||
  fail "KWin did not take the panel as a dock: $(frame_of "$panel"), $(xprop -root _NET_WORKAREA)"
kwin_screenshot "$ARTIFACTS/desktop.png" || fail "KWin took no screenshot"

step "Lullet started as in a Plasma Wayland session runs on XWayland"
native_dir=$(temp_dir)
cp -a "$LULLET_DIR" "$native_dir/lullet"
# A clock minute of 6 s: the rest comes after one of them, and eight of them outlast the checks
# of the rest, then the second program's start and its rest, on a loaded machine (where that rest
# was checked up to 29 s into the first).
fast_clock 100
rest_minutes=8
write_options True "" "$rest_minutes" 1
LULLET_DIR=$native_dir/lullet write_options True "" "$rest_minutes" 1
env -u QT_QPA_PLATFORM "${KDE_SESSION[@]}" "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.log" 2>&1 &
LULLET_PID=$!
main=$(main_window 15) || fail "no settings window on XWayland"

step "a protected rest covers both outputs, full screen and on top of the panel"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 61) + 15))" >/dev/null || fail "no rest came"
started=$(now_ms)
# The rest's plain ground, once drawn where the desktop was black: the same colour near the top of
# the left output and in the far corners of both, so that a frame's title bar shown for a moment
# as the window goes full screen is not taken for it.
ground_drawn() {
  kwin_screenshot "$ARTIFACTS/rest.png" >/dev/null 2>&1 || return 1
  plain=$(pixel "$ARTIFACTS/rest.png" 20 60)
  [[ $plain != "$(pixel "$ARTIFACTS/desktop.png" 20 60)" ]] &&
    [[ $(pixel "$ARTIFACTS/rest.png" 1900 1060) == "$plain" ]] &&
    [[ $(pixel "$ARTIFACTS/rest.png" 3820 1060) == "$plain" ]]
}
plain=
harness_poll 10 ground_drawn || fail "KWin shows no rest on both outputs"
wait_rest_kept_on "$want" "the start of the rest"

step "minimised, each rest window comes back"
# Each output's rest window in turn, found anew: the program may replace a window meanwhile.
while read -r frame; do
  id=$(rest_window_at "$frame") || fail "no rest window on $frame"
  if disturb_stopped "! visible $id" xdotool windowminimize "$id"; then
    echo "rest window $id minimised"
  elif xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE; then
    fail "rest window $id offers minimising, yet it stayed when minimised"
  else
    echo "KWin did not minimise rest window $id: it offers no minimise"
  fi
  wait_rest_kept_on "$want" "minimising $id"
done <<<"$want"

step "unmapped, each rest window comes back"
while read -r frame; do
  id=$(rest_window_at "$frame") || fail "no rest window on $frame"
  disturb_stopped "! visible $id" xdotool windowunmap "$id" ||
    fail "unmapping $id did not take it away within 2 s"
  wait_rest_kept_on "$want" "unmapping $id"
done <<<"$want"

step "another program's window activated on each output stays below the rest"
while read -r frame; do
  IFS='x+' read -r _ _ x _ <<<"$frame"
  xlogo -title "$OTHER_TITLE" -geometry "600x400+$((x + 300))+300" >"$ARTIFACTS/other.log" 2>&1 &
  other_pid=$!
  at_exit harness_kill_pid "$other_pid"
  other=$(harness_wait_window "^$OTHER_TITLE\$" 10) ||
    fail "the other program's window did not show"
  # KWin may keep the active full screen window over a window that asks to be activated; then
  # the rest is simply still on top.
  if disturb_stopped "! rests_on_top" xdotool windowactivate "$other" windowraise "$other"; then
    echo "the other program's window got over the rest on $frame"
  else
    echo "KWin kept the rest on $frame over the other program's window"
  fi
  wait_rest_kept_on "$want" "activating another window on $frame"
  never_within 2 ! rests_on_top || fail "window $covering got over the rest again"
  harness_kill_pid "$other_pid"
done <<<"$want"

step "a native Wayland client's rest is full screen on each output"
WAYLAND_LOG=$ARTIFACTS/native.wayland.log
env -u DISPLAY "${KDE_SESSION[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
  "$native_dir/lullet/lullet" >"$ARTIFACTS/native.out" 2>"$WAYLAND_LOG" &
NATIVE_PID=$!
at_exit harness_kill_pid "$NATIVE_PID"
# Each rest toplevel asked for full screen on an output, KWin configured it at that output's size
# last, and its surface entered that output: two toplevels, two outputs.
native_rests_full_screen() {
  placed=$(awk -v w="$KWIN_WIDTH" -v h="$KWIN_HEIGHT" '
    function id(s, kind) { split(s, a, kind "@"); return a[2] + 0 }
    / -> xdg_wm_base@[0-9]+\.get_xdg_surface\(/ {
      surface_of[id($0, "new id xdg_surface")] = id($0, "wl_surface")
    }
    # Ids of destroyed objects come back for new ones.
    / -> wl_compositor@[0-9]+\.create_surface\(/ { delete entered[id($0, "new id wl_surface")] }
    / -> xdg_surface@[0-9]+\.get_toplevel\(/ {
      t = id($0, "new id xdg_toplevel")
      toplevel_surface[t] = surface_of[id($0, "xdg_surface")]
      delete rest[t]; delete asked[t]; delete sized[t]
    }
    / -> xdg_toplevel@[0-9]+\.destroy\(\)/ { delete rest[id($0, "xdg_toplevel")] }
    / -> xdg_toplevel@[0-9]+\.set_title\("Time for a rest"\)/ { rest[id($0, "xdg_toplevel")] = 1 }
    / -> xdg_toplevel@[0-9]+\.set_fullscreen\(wl_output@/ {
      asked[id($0, "xdg_toplevel")] = id($0, "wl_output")
    }
    /xdg_toplevel@[0-9]+\.configure\(/ {
      t = id($0, "xdg_toplevel"); s = $0; sub(/.*configure\(/, "", s); split(s, size, ", ")
      sized[t] = (size[1] == w && size[2] == h)
    }
    /wl_surface@[0-9]+\.enter\(wl_output@/ { entered[id($0, "wl_surface")] = id($0, "wl_output") }
    /wl_surface@[0-9]+\.leave\(wl_output@/ { delete entered[id($0, "wl_surface")] }
    END {
      for (t in rest) {
        s = toplevel_surface[t]
        if (asked[t] && sized[t] && entered[s] == asked[t]) print "wl_output@" asked[t]
        else print "toplevel " t ": asked for output " asked[t] ", sized " sized[t] \
          ", entered output " entered[s]
      }
    }' "$WAYLAND_LOG" | sort)
  [[ $(sort -u <<<"$placed" | grep -c '^wl_output@') == 2 ]] && (($(wc -l <<<"$placed") == 2))
}
placed=
harness_poll "$(($(clock_secs 61) + 15))" native_rests_full_screen ||
  fail "the native client's rest windows: ${placed//$'\n'/; }"
echo "the native client's rest full screen $(($(now_ms) - started)) ms into the other's"

step "the rest ends on time and leaves no window"
(($(rest_windows | wc -l) == 2)) ||
  fail "the rest ended before its checks were done: a longer rest is needed on this machine"
# The clock stood still while the program was stopped.
rest_ends_in_time "$main" $((started + STOPPED_MS)) "$rest_minutes" 1
frames=$(wait_rest_frames "$HOLD_SECS" "") ||
  fail "rest windows left after the rest: ${frames//$'\n'/ }"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
harness_alive "$NATIVE_PID" || fail "the native client ended"
echo "the protected rest lasted ${lasted}s besides ${STOPPED_MS} ms stopped"
