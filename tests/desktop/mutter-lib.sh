#!/usr/bin/env bash
# A headless GNOME compositor for one case: mutter 43 as a Wayland display server with two virtual
# monitors (1920x1080 at 0,0, the primary one, and 1280x1024 right of it) and XWayland, its own X
# server for X clients, which mutter manages as their window manager. Sourced by cases/*.sh after
# journey-lib.sh; the session bus and PulseAudio come from the shared desktop (case.sh).
#
# Headless mutter takes no input and offers no screenshot (that is GNOME Shell's), so a case drives
# Lullet by its clock and reads what it shows from X (xprop, xwininfo, xdotool on XWayland) and,
# for a native Wayland client, from the client's protocol log (WAYLAND_DEBUG=1).
#
#   mutter_start       start mutter on a Wayland socket and a runtime folder (0700) of its own;
#                      exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY, and DISPLAY and XAUTHORITY of
#                      its XWayland, once that answers
#   mutter_stop        end mutter (and XWayland with it), drop the runtime folder
#   mutter_idletime    mutter's idle count, in milliseconds (its IdleMonitor on the session bus,
#                      which it counts without input devices)
#   mutter_reset_idletime  set that count back to zero, as input would

# shellcheck source=tests/desktop/compositor-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/compositor-lib.sh"

_mutter_fail() {
  echo "mutter: $*" >&2
  return 1
}

mutter_start() {
  local tool
  if tool=$(missing_tool mutter Xwayland); then
    _mutter_fail "$tool is missing (run scripts/deps.sh test)"
    return 1
  fi
  MUTTER_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lullet-mutter.XXXXXX") || return 1
  own_runtime "$MUTTER_DIR" || return 1
  export WAYLAND_DISPLAY=lullet-mutter
  local log=${ARTIFACTS:-$MUTTER_DIR}/mutter.log
  # Not a GNOME session: no session manager to tell, no GNOME Shell. Headless mutter gets no
  # input; its debug switch lets a case reset the idle count instead.
  MUTTER_DEBUG_RESET_IDLETIME=1 mutter --wayland --headless --wayland-display="$WAYLAND_DISPLAY" \
    --virtual-monitor 1920x1080 --virtual-monitor 1280x1024 >"$log" 2>&1 &
  MUTTER_PID=$!
  MUTTER_LOG=$log
  compositor_wait mutter "$MUTTER_PID" "$log" 20 _mutter_up ||
    _mutter_fail "mutter and its XWayland did not come up"
}

# Whether mutter's Wayland socket is there and its XWayland answers.
_mutter_up() {
  local display auth
  [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || return 1
  display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$MUTTER_LOG" | head -n 1)
  auth=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
  [[ -n $auth ]] && xwayland_reached "$display" "$auth"
}

mutter_stop() {
  [[ -n ${MUTTER_PID:-} ]] && harness_kill_pid "$MUTTER_PID"
  MUTTER_PID=
  [[ -n ${MUTTER_DIR:-} ]] && rm -rf -- "$MUTTER_DIR"
  MUTTER_DIR=
}

_mutter_idle_monitor() {  # METHOD
  gdbus call --session --dest org.gnome.Mutter.IdleMonitor \
    --object-path /org/gnome/Mutter/IdleMonitor/Core --method "org.gnome.Mutter.IdleMonitor.$1"
}

mutter_idletime() {
  local out
  out=$(_mutter_idle_monitor GetIdletime) || return 1
  [[ $out =~ ^\(uint64\ ([0-9]+),\)$ ]] || return 1
  echo "${BASH_REMATCH[1]}"
}

mutter_reset_idletime() { _mutter_idle_monitor ResetIdletime >/dev/null; }
