#!/usr/bin/env bash
# What the cases' headless Wayland compositors with XWayland have in common. Sourced by their
# libraries (mutter-lib.sh, kwin-lib.sh, gnome-lib.sh).
#
# Such a compositor chooses its XWayland display number itself, from :0 up, where other tests' X
# servers may be. A case that runs one can run in a mount and network namespace of its own with a
# private /tmp (compositor_own_namespace, first thing in the case, before journey-lib.sh is
# sourced): abstract sockets belong to the network namespace, the display's socket file and lock
# to the private /tmp, so nothing of the other displays can be reached or taken from there. The
# folders of the case's desktop that lie in /tmp are bound into the private one at the same paths.
# The namespace's mounts go with its last process.
#
#   compositor_own_namespace SCRIPT [ARG...]  run the case SCRIPT again in a namespace of its
#                              own; returns at once when already in it
#   compositor_in_namespace    true in such a namespace
#   compositor_sweep           end every other process in the case's namespace (what a
#                              compositor left); nothing outside a namespace of its own
#   compositor_wait NAME PID LOG SECS READY...  wait up to SECS until the command READY...
#                              succeeds while compositor NAME (PID, output in LOG) runs; false,
#                              with the end of LOG, when it exits or never gets ready
#   xwayland_reached DISPLAY [XAUTHORITY]  true, exporting both, when that X server answers

COMPOSITOR_HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)

compositor_own_namespace() {  # SCRIPT [ARG...]
  compositor_in_namespace && return 0
  local tool
  for tool in unshare mount; do
    command -v "$tool" >/dev/null || {
      echo "FAILED: $tool is not installed (run scripts/deps.sh test)"
      exit 1
    }
  done
  unshare --mount --net true 2>/dev/null || {
    echo "FAILED: cannot make a mount and network namespace (unshare --mount --net needs root)"
    exit 1
  }
  # The top folders in /tmp that the case uses (its desktop's: program, home, buses, sound).
  local keep=() path top seen=' ' bus=${DBUS_SESSION_BUS_ADDRESS:-}
  bus=${bus#unix:path=}
  for path in "${HARNESS_DIR:-}" "${ARTIFACTS:-}" "${LULLET_DIR:-}" "${HOME:-}" \
    "${XDG_RUNTIME_DIR:-}" "${PULSE_SERVER:+${PULSE_SERVER#unix:}}" "${bus%%,*}" \
    "${TMPDIR:-}" "$COMPOSITOR_HERE" "$PWD"; do
    [[ $path == /tmp/?* ]] || continue
    top=${path#/tmp/}
    top=${top%%/*}
    [[ $seen == *" $top "* ]] && continue
    seen+="$top "
    keep+=("$top")
  done
  # Named by the namespace's own inode, so that a process started in it can tell it apart from
  # one it merely inherited the variable from.
  export LULLET_OWN_NAMESPACE=
  # The old /tmp stays reachable as the working folder after the tmpfs covers it; mount must
  # take the relative path as it is (--no-canonicalize), or it resolves it in the new /tmp.
  # shellcheck disable=SC2016 # expanded by the inner shell
  exec unshare --mount --net bash -c '
    set -e
    back=$PWD
    cd /tmp
    mount -t tmpfs -o mode=1777 lullet-compositor-tmp /tmp
    while [[ $1 != -- ]]; do
      mkdir -p "/tmp/$1"
      mount --no-canonicalize --bind "./$1" "/tmp/$1"
      shift
    done
    shift
    mkdir -m 1777 /tmp/.X11-unix
    cd "$back"
    LULLET_OWN_NAMESPACE=$(readlink /proc/self/ns/net)
    exec bash "$@"' compositor-namespace "${keep[@]}" -- "$@"
}

compositor_in_namespace() {
  [[ -n ${LULLET_OWN_NAMESPACE:-} && $LULLET_OWN_NAMESPACE == "$(readlink /proc/self/ns/net)" ]]
}

compositor_sweep() {
  compositor_in_namespace || return 0
  local p pid left=()
  for p in /proc/[0-9]*; do
    pid=${p#/proc/}
    ((pid == $$ || pid == BASHPID)) && continue
    [[ $(readlink "$p/ns/net" 2>/dev/null) == "$LULLET_OWN_NAMESPACE" ]] || continue
    harness_alive "$pid" || continue
    echo "compositor: ending $(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)($pid), left behind"
    kill -TERM "$pid" 2>/dev/null && left+=("$pid")
  done
  for pid in "${left[@]}"; do
    harness_poll 5 ! harness_alive "$pid" || kill -KILL "$pid" 2>/dev/null
  done
}

compositor_wait() {  # NAME PID LOG SECS READY...
  local name=$1 pid=$2 log=$3 secs=$4
  shift 4
  local end=$((${EPOCHREALTIME%[.,]*} + secs))
  while :; do
    harness_alive "$pid" || {
      tail -n 15 "$log" >&2
      echo "$name exited at start-up" >&2
      return 1
    }
    "$@" && return 0
    ((${EPOCHREALTIME%[.,]*} < end)) || break
    sleep 0.1
  done
  tail -n 15 "$log" >&2
  echo "$name was not ready within $secs s" >&2
  return 1
}

xwayland_reached() {  # DISPLAY [XAUTHORITY]
  [[ -n $1 ]] || return 1
  if [[ -n ${2:-} ]]; then
    DISPLAY=$1 XAUTHORITY=$2 xdpyinfo >/dev/null 2>&1 || return 1
    export DISPLAY=$1 XAUTHORITY=$2
  else
    env -u XAUTHORITY DISPLAY="$1" xdpyinfo >/dev/null 2>&1 || return 1
    export DISPLAY=$1
    unset XAUTHORITY
  fi
}
