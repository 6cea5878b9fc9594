#!/usr/bin/env bash
# GNOME's compositor (mutter 43, headless, two monitors of different sizes, XWayland). Started as
# a user starts it in that Wayland session, Lullet runs as an X client on XWayland: a protected
# rest covers both monitors full screen and above, comes back at once (within a few seconds) when
# minimised or unmapped, stays above the settings window when that is raised, and ends on time
# leaving no window. Beside it, a second Lullet run as a native Wayland client
# (QT_QPA_PLATFORM=wayland) gets its rest windows full screen on each of the two outputs. Both
# run on a faster clock.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"
# shellcheck source=tests/desktop/mutter-lib.sh
source "$(dirname "$0")/../mutter-lib.sh"

native_dir=$(temp_dir)
at_exit mutter_stop

want=$'1280x1024+1920+0\n1920x1080+0+0'

# Whether window ID lies above window BELOW in the window manager's stacking order.
above() {  # ID BELOW
  local list
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local i=0 at_id=-1 at_below=-1 w
  for w in $list; do
    (($(printf '%d' "$w") == $1)) && at_id=$i
    (($(printf '%d' "$w") == $2)) && at_below=$i
    i=$((i + 1))
  done
  ((at_id > at_below && at_below >= 0))
}

step "mutter with two monitors and XWayland"
mutter_start || fail "mutter did not start"
xrandr --listmonitors

step "Lullet started as in a GNOME Wayland session runs on XWayland"
cp -a "$LULLET_DIR" "$native_dir/lullet"
# A clock minute of 6 s: the rest comes after one of them, and five of them outlast the checks of
# the rest on a loaded machine.
fast_clock 100
rest_minutes=5
write_options True "" "$rest_minutes" 1
LULLET_DIR=$native_dir/lullet write_options True "" "$rest_minutes" 1
env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.log" 2>&1 &
LULLET_PID=$!
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$native_dir/lullet/lullet" \
  >"$ARTIFACTS/native.out" 2>"$ARTIFACTS/native.wayland.log" &
NATIVE_PID=$!
at_exit harness_kill_pid "$NATIVE_PID"
main=$(main_window 15) || fail "no settings window on XWayland"

step "a protected rest covers both monitors, full screen and above"
harness_wait_window "$REST_TITLE" "$(($(clock_secs 61) + 15))" >/dev/null || fail "no rest came"
started=$(now_ms)
wait_rest_held_on "$want" "the start of the rest"

step "minimised, each rest window comes back"
# Mutter minimises no window that offers no minimise, as the rest windows do not; a window that
# offers it must go when minimised.
while read -r frame; do
  id=$(rest_window_at "$frame") || fail "no rest window on $frame"
  if disturb_stopped "! rest_held_on '$want'" xdotool windowminimize "$id"; then
    echo "rest window $id minimised"
  elif xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE; then
    fail "rest window $id offers minimising, yet it stayed when minimised"
  else
    echo "mutter did not minimise rest window $id: it offers no minimise"
  fi
  wait_rest_held_on "$want" "minimising $id"
done <<<"$want"

step "unmapped, each rest window comes back"
while read -r frame; do
  id=$(rest_window_at "$frame") || fail "no rest window on $frame"
  disturb_stopped "! rest_held_on '$want'" xdotool windowunmap "$id" ||
    fail "unmapping $id did not take it away within 2 s"
  wait_rest_held_on "$want" "unmapping $id"
done <<<"$want"

step "the settings window raised stays below the rest"
over_rest() {
  local id
  for id in $(rest_windows); do above "$main" "$id" && return 0; done
  return 1
}
# Mutter may keep windows that are above above by itself; then the settings window never gets
# over them and the rest windows are simply still on top.
if disturb_stopped over_rest xdotool windowmap "$main" windowactivate "$main" windowraise "$main"
then
  echo "the settings window got above the rest"
else
  echo "mutter kept the rest windows above the settings window"
fi
wait_rest_held_on "$want" "raising the settings window"
harness_poll "$HOLD_SECS" ! over_rest || fail "the settings window stays above a rest window"

step "the native Wayland client's rest is full screen on each output"
# Its rest began with the other's, on the same clock: two rest windows, each at the size the
# compositor gave it last.
native_rest_sizes() {
  toplevels=$(grep -F '.set_title("Time for a rest")' "$ARTIFACTS/native.wayland.log" |
    sed 's/.*xdg_toplevel@\([0-9]*\)\..*/\1/' | sort -u)
  sizes=$(for t in $toplevels; do
    grep -o "xdg_toplevel@$t\.configure([0-9]*, [0-9]*," "$ARTIFACTS/native.wayland.log" |
      tail -n 1 | sed 's/.*(\([0-9]*\), \([0-9]*\),/\1x\2/'
  done | sort)
  [[ $sizes == $'1280x1024\n1920x1080' ]]
}
toplevels=
sizes=
harness_poll 5 native_rest_sizes ||
  fail "the native client's rest windows ${toplevels//$'\n'/ } are ${sizes//$'\n'/ }"

step "the rest ends on time and leaves no window"
(($(rest_windows | wc -l) == 2)) ||
  fail "the rest ended before its checks were done: a longer rest is needed on this machine"
# The clock stood still while the program was stopped.
rest_ends_in_time "$main" $((started + STOPPED_MS)) "$rest_minutes" 1
frames=$(wait_rest_frames "$HOLD_SECS" "") || fail "rest windows left after the rest: ${frames//$'\n'/ }"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
harness_alive "$NATIVE_PID" || fail "the end of the rest ended the native client"
echo "the protected rest lasted ${lasted}s besides ${STOPPED_MS} ms stopped"
