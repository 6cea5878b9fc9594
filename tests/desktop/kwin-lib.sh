#!/usr/bin/env bash
# A headless KDE compositor for one case: KWin 5.27 as a Wayland display server on its virtual
# backend with two outputs side by side (1920x1080 each; KWin gives every virtual output the same
# size) and XWayland, its own X server for X clients, which KWin manages as their window manager.
# Sourced by cases/*.sh first: KWin chooses its XWayland display number itself, so a case runs in
# a namespace of its own (compositor_own_namespace, compositor-lib.sh) and sources journey-lib.sh
# there. The session bus and PulseAudio come from the shared desktop (case.sh); KWin registers on
# that bus as in a Plasma session.
#
# Debian's /usr/bin/kwin_wayland carries a file capability (cap_sys_resource) that these machines
# cannot grant, so that it fails to start ("Operation not permitted"); a plain copy of it runs.
# Breeze draws the title bars, as in Plasma; but there is no Plasma shell: no panel, no tray, no
# notifications. KWin has no input devices here; a case drives Lullet by its clock and reads what
# it shows from X (xprop, xwininfo, xdotool on XWayland), from KWin's screenshots and its own view
# of its windows, and, for a native Wayland client, from the client's protocol log
# (WAYLAND_DEBUG=1). Input that KWin takes as the user's comes only through its fake input
# protocol (org_kde_kwin_fake_input), which it offers to programs that it trusts by their desktop
# files, or to all when started with --fake-input here; kwin-fake-input.c, built when first used,
# sends it.
#
#   kwin_start [--fake-input]  start KWin on a Wayland socket and a runtime folder (0700) of its
#                          own; exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY and DISPLAY of its
#                          XWayland, once that answers and KWin manages its windows
#   kwin_fake_input key|move  press and let go of Shift, or move the pointer a pixel and back:
#                          input to KWin's seat as from a keyboard or mouse (needs --fake-input)
#   kwin_stop              end KWin (and XWayland with it) and whatever else it left in the
#                          namespace, drop its folder
#   kwin_screenshot FILE   PNG of both outputs as KWin composes them (org.kde.KWin.ScreenShot2)
#   kwin_windows           KWin's own view of its windows, one a line: title, frame, full screen,
#                          kept above, minimised, layer and screen (a KWin script prints them)

# shellcheck source=tests/desktop/compositor-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/compositor-lib.sh"

KWIN_WIDTH=1920
KWIN_HEIGHT=1080

_kwin_fail() {
  echo "kwin: $*" >&2
  return 1
}

kwin_start() {
  local tool
  if tool=$(missing_tool kwin_wayland Xwayland xdpyinfo xprop xrandr gdbus /usr/bin/python3); then
    _kwin_fail "$tool is missing (run scripts/deps.sh test)"
    return 1
  fi
  compositor_in_namespace ||
    _kwin_fail "kwin_start outside the case's own namespace (compositor_own_namespace)" ||
    return 1
  KWIN_DIR=$(mktemp -d /tmp/lullet-kwin.XXXXXX) || return 1
  own_runtime "$KWIN_DIR" || return 1
  mkdir -p "$KWIN_DIR/home" || return 1
  cp /usr/bin/kwin_wayland "$KWIN_DIR/kwin_wayland" || return 1
  local trust=()
  [[ ${1:-} == --fake-input ]] && trust=(KWIN_WAYLAND_NO_PERMISSION_CHECKS=1)
  export WAYLAND_DISPLAY=lullet-kwin
  KWIN_LOG=${ARTIFACTS:-$KWIN_DIR}/kwin.log
  # Its settings in a home of its own. The screenshot interface answers only programs that a
  # Plasma install names in their desktop files; the test's own caller is not one of those.
  # What KWin scripts print goes to its log. No lock screen, no global shortcuts and no
  # activities: those are the Plasma session's.
  env -u DISPLAY -u QT_QPA_PLATFORM HOME="$KWIN_DIR/home" \
    XDG_CONFIG_HOME="$KWIN_DIR/home/.config" XDG_DATA_HOME="$KWIN_DIR/home/.local/share" \
    XDG_CACHE_HOME="$KWIN_DIR/home/.cache" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    QT_LOGGING_RULES=kwin_scripting.debug=true "${trust[@]}" \
    "$KWIN_DIR/kwin_wayland" --virtual --width "$KWIN_WIDTH" --height "$KWIN_HEIGHT" \
    --output-count 2 --xwayland --socket "$WAYLAND_DISPLAY" --no-lockscreen \
    --no-global-shortcuts --no-kactivities >"$KWIN_LOG" 2>&1 &
  KWIN_PID=$!
  compositor_wait KWin "$KWIN_PID" "$KWIN_LOG" 30 _kwin_up ||
    _kwin_fail "KWin and its XWayland did not come up"
}

# Whether KWin's Wayland socket is there, its XWayland answers with both outputs, KWin manages
# X windows there and its screenshot interface is on the bus.
_kwin_up() {
  [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || return 1
  # The only X server in the case's /tmp; it needs no authority file.
  local lock display
  for lock in /tmp/.X*-lock; do
    [[ -f $lock ]] || return 1
    display=${lock#/tmp/.X}
    display=:${display%-lock}
  done
  xwayland_reached "$display" || return 1
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || return 1
  (($(xrandr --listmonitors | grep -c '^ [0-9]*:') == 2)) || return 1
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.KWin.ScreenShot2 2>/dev/null |
    grep -q true
}

kwin_stop() {
  [[ -n ${KWIN_PID:-} ]] && harness_kill_pid "$KWIN_PID"
  KWIN_PID=
  compositor_sweep
  [[ -n ${KWIN_DIR:-} ]] && rm -rf -- "$KWIN_DIR"
  KWIN_DIR=
}

kwin_fake_input() {  # key|move
  local tool=$KWIN_DIR/kwin-fake-input xml=/usr/share/plasma-wayland-protocols/fake-input.xml
  if [[ ! -x $tool ]] && ! {
    wayland-scanner client-header "$xml" "$KWIN_DIR/fake-input-client-protocol.h" &&
      wayland-scanner private-code "$xml" "$KWIN_DIR/fake-input-protocol.c" &&
      cc -I"$KWIN_DIR" "$(dirname -- "${BASH_SOURCE[0]}")/kwin-fake-input.c" \
        "$KWIN_DIR/fake-input-protocol.c" -o "$tool" -lwayland-client
  } >"$KWIN_DIR/fake-input-build.log" 2>&1; then
    cat "$KWIN_DIR/fake-input-build.log" >&2
    _kwin_fail "could not build kwin-fake-input (needs libwayland-dev and plasma-wayland-protocols)"
    return 1
  fi
  "$tool" "$1"
}

kwin_screenshot() {  # FILE
  local raw=$1.raw size
  # KWin writes the picture into a pipe passed over D-Bus and answers with its layout: raw
  # 32-bit pixels (QImage's ARGB32 or RGB32, so B, G, R, A in memory).
  size=$(
    /usr/bin/python3 - "$raw" <<'EOF'
import os, sys
from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
read_end, write_end = os.pipe()
fds = Gio.UnixFDList.new()
fds.append(write_end)
os.close(write_end)
reply, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
    "CaptureWorkspace", GLib.Variant("(a{sv}h)", ({"include-cursor": GLib.Variant("b", False)}, 0)),
    GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
del fds  # its copy of the write end; the picture ends when KWin closes its own
info = reply.unpack()[0]
with os.fdopen(read_end, "rb") as pipe, open(sys.argv[1], "wb") as out:
    data = pipe.read()
    row = info["width"] * 4
    for y in range(info["height"]):
        out.write(data[y * info["stride"]:y * info["stride"] + row])
print(f'{info["width"]}x{info["height"]}')
EOF
  ) || {
    rm -f -- "$raw"
    _kwin_fail "KWin gave no screenshot"
    return 1
  }
  # Always RGB, so that pixels read back from any two shots compare as text.
  /usr/bin/convert -size "$size" -depth 8 "bgra:$raw" -alpha off "PNG24:$1"
  local ok=$?
  rm -f -- "$raw"
  return $ok
}

kwin_windows() {
  local mark=lullet-windows-$RANDOM$RANDOM script id
  script=$KWIN_DIR/$mark.js
  cat >"$script" <<EOF
const all = workspace.clientList();
for (let i = 0; i < all.length; i++) {
  const w = all[i], f = w.frameGeometry;
  print("$mark " + w.caption + ": " + f.width + "x" + f.height + "+" + f.x + "+" + f.y +
        " fullScreen=" + w.fullScreen + " keepAbove=" + w.keepAbove +
        " minimized=" + w.minimized + " layer=" + w.layer + " screen=" + w.screen);
}
print("$mark done");
EOF
  id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.loadScript "$script" "$mark" | tr -dc 0-9) || return 1
  gdbus call --session --dest org.kde.KWin --object-path "/$id" --method org.kde.kwin.Script.run \
    >/dev/null || return 1
  harness_poll 3 grep -aq "$mark done" "$KWIN_LOG" || return 1
  grep -a "$mark " "$KWIN_LOG" | grep -v "$mark done" | sed "s/.*$mark //"
  gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.unloadScript "$mark" >/dev/null 2>&1 || true
}
