#!/usr/bin/env bash
# GNOME's compositor (mutter 43, headless, two monitors of different sizes, XWayland). Started as
# a user starts it in that Wayland session, Lullet runs as an X client on XWayland: a protected
# rest covers both monitors full screen and above, comes back within a second when minimised or
# unmapped, stays above the settings window when that is raised, and leaves no window at its
# end. Beside it, a second Lullet run as a native Wayland client (QT_QPA_PLATFORM=wayland) gets
# its rest windows full screen on each of the two outputs.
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
write_options True "" 1 1
LULLET_DIR=$native_dir/lullet write_options True "" 1 1
env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.log" 2>&1 &
LULLET_PID=$!
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$native_dir/lullet/lullet" \
  >"$ARTIFACTS/native.out" 2>"$ARTIFACTS/native.wayland.log" &
NATIVE_PID=$!
at_exit harness_kill_pid "$NATIVE_PID"
main=$(main_window 15) || fail "no settings window on XWayland"

step "a protected rest covers both monitors, full screen and above"
harness_wait_window "$REST_TITLE" 75 >/dev/null || fail "no rest came"
wait_rest_held_on "$want" "the start of the rest"

step "minimised, each rest window comes back"
for id in $(rest_windows); do
  xdotool windowminimize "$id"
  wait_rest_held_on "$want" "minimising $id"
done

step "unmapped, each rest window comes back"
for id in $(rest_windows); do
  xdotool windowunmap "$id"
  sleep 0.1 # for the unmap to take effect; then it must be back within a second
  wait_rest_held_on "$want" "unmapping $id"
done

step "the settings window raised stays below the rest"
xdotool windowmap "$main" windowactivate "$main" windowraise "$main" 2>/dev/null || true
sleep 0.5 # for the raise to take effect; then the rest must be back on top within a second
wait_rest_held_on "$want" "raising the settings window"
for id in $(rest_windows); do
  above "$id" "$main" || fail "the settings window lies above rest window $id"
done

step "the native Wayland client's rest is full screen on each output"
toplevels=$(grep -F '.set_title("Time for a rest")' "$ARTIFACTS/native.wayland.log" |
  sed 's/.*xdg_toplevel@\([0-9]*\)\..*/\1/' | sort -u)
(($(grep -c . <<<"$toplevels") == 2)) || fail "the native client showed ${toplevels//$'\n'/ } rest windows, not 2"
sizes=$(for t in $toplevels; do
  grep -o "xdg_toplevel@$t\.configure([0-9]*, [0-9]*," "$ARTIFACTS/native.wayland.log" | tail -n 1 |
    sed 's/.*(\([0-9]*\), \([0-9]*\),/\1x\2/'
done | sort)
[[ $sizes == $'1280x1024\n1920x1080' ]] || fail "the native rest windows are ${sizes//$'\n'/ }"

step "the end of the rest leaves no window"
wait_title "$main" '^Take a break in ' 75 >/dev/null ||
  fail "the rest did not end: $(xdotool getwindowname "$main")"
frames=$(wait_rest_frames 1 "") || fail "rest windows left after the rest: ${frames//$'\n'/ }"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
harness_alive "$NATIVE_PID" || fail "the end of the rest ended the native client"
