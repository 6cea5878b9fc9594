#!/usr/bin/env bash
# A headless sway 1.7 for one case: a wlroots compositor on one virtual output, no XWayland, no
# bar, nothing but the case's own clients. Sourced by cases/*.sh after journey-lib.sh; the session
# bus and PulseAudio come from the shared desktop (case.sh), though sway uses neither.
#
# sway refuses to run as root, so for a root caller (CI) it runs as nobody, in a folder and a
# runtime folder (0700) of that user's; root reaches its socket all the same, by its path in
# WAYLAND_DISPLAY. Headless sway has no input devices of its own: wtype makes a virtual keyboard
# (zwp_virtual_keyboard_v1) that types through sway's seat as a user's keyboard does.
#
#   sway_start         start sway; exports WAYLAND_DISPLAY (the socket's path) once sway answers
#   sway_stop          end sway, drop its folder
#   sway_key           press and let go of Shift: input that changes nothing in any window

# shellcheck source=tests/desktop/compositor-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/compositor-lib.sh"

_sway_fail() {
  echo "sway: $*" >&2
  return 1
}

sway_start() {
  local tool as=()
  if tool=$(missing_tool sway wtype setpriv); then
    _sway_fail "$tool is missing (run scripts/deps.sh test)"
    return 1
  fi
  SWAY_DIR=$(mktemp -d /tmp/lullet-sway.XXXXXX) || return 1
  mkdir -p "$SWAY_DIR/runtime" "$SWAY_DIR/home" || return 1
  chmod 0700 "$SWAY_DIR/runtime"
  # Nothing of the machine's sway settings; no XWayland, which would take an X display number.
  printf 'xwayland disable\n' >"$SWAY_DIR/config"
  if ((EUID == 0)); then
    chown -R 65534:65534 "$SWAY_DIR" || return 1
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  SWAY_LOG=${ARTIFACTS:-$SWAY_DIR}/sway.log
  env -i PATH="$PATH" HOME="$SWAY_DIR/home" XDG_RUNTIME_DIR="$SWAY_DIR/runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as[@]}" sway -c "$SWAY_DIR/config" >"$SWAY_LOG" 2>&1 &
  SWAY_PID=$!
  compositor_wait sway "$SWAY_PID" "$SWAY_LOG" 20 _sway_up || _sway_fail "sway did not come up"
}

# Whether sway's Wayland socket is there (it names it itself) and a client gets through.
_sway_up() {
  local socket
  for socket in "$SWAY_DIR"/runtime/wayland-*; do
    [[ -S $socket ]] || continue
    WAYLAND_DISPLAY=$socket wtype -s 1 >/dev/null 2>&1 || return 1
    export WAYLAND_DISPLAY=$socket
    return 0
  done
  return 1
}

sway_stop() {
  [[ -n ${SWAY_PID:-} ]] && harness_kill_pid "$SWAY_PID"
  SWAY_PID=
  [[ -n ${SWAY_DIR:-} ]] && rm -rf -- "$SWAY_DIR"
  SWAY_DIR=
}

sway_key() {
  wtype -P Shift_L -p Shift_L
}
