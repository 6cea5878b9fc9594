#!/usr/bin/env bash
# "Warn a minute before each rest": with it chosen from the tray icon's menu and three minutes of
# work, the program sends one Notify to the desktop's notification service a minute before the
# rest, no sooner, and CloseNotification for that notice as the rest starts, not before. The
# service here is a small stand-in on a session bus of the case's own; dbus-monitor watches the
# calls on that bus. The clock runs faster: its minute is 12 s.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"

need_tools dbus-monitor gdbus
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null ||
  fail "python3-gi is not installed (run scripts/deps.sh test)"
work=$(temp_dir)


step "a session bus with a notification service"
start_private_bus "$work"
/usr/bin/python3 - >"$ARTIFACTS/notifications.log" 2>&1 <<'PY' &
# Owns org.freedesktop.Notifications: answers Notify with a new id, and CloseNotification with
# the NotificationClosed signal, printing each call.
import sys
from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="as" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
<arg type="u" direction="out"/></method>
<method name="CloseNotification"><arg type="u" direction="in"/></method>
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/></method>
<signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
</interface></node>"""
PATH = "/org/freedesktop/Notifications"
IFACE = "org.freedesktop.Notifications"
next_id = [40]


def call(conn, sender, path, iface, method, args, invocation):
    print(method, args.unpack(), flush=True)
    if method == "Notify":
        next_id[0] += 1
        invocation.return_value(GLib.Variant("(u)", (next_id[0],)))
    elif method == "CloseNotification":
        invocation.return_value(None)
        conn.emit_signal(None, PATH, IFACE, "NotificationClosed",
                         GLib.Variant("(uu)", (args.unpack()[0], 3)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "lullet", "1", "1.2")))


def acquired(conn, name):
    conn.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], call)


Gio.bus_own_name(Gio.BusType.SESSION, IFACE, Gio.BusNameOwnerFlags.NONE, acquired, None,
                 lambda *_: sys.exit(1))
GLib.MainLoop().run()
PY
at_exit harness_kill_pid "$!"
harness_poll 5 bus_name_owned org.freedesktop.Notifications ||
  fail "the stand-in service did not come onto the bus"
dbus-monitor --session "interface='org.freedesktop.Notifications'" >"$ARTIFACTS/monitor.log" 2>&1 &
at_exit harness_kill_pid "$!"
harness_poll 5 test -s "$ARTIFACTS/monitor.log" || fail "dbus-monitor did not start"

step "the warning chosen from the menu"
# A clock minute of 12 s, and three of them of work: the warning is due after two, long after the
# menu has been used.
fast_clock 200
write_options False "" 1 3
start_lullet
started=$(now_ms)
main_window 10 >/dev/null || fail "the settings window did not open"
icon=$(tray_icon 10) || fail "no tray icon"
read -r ix iy < <(window_centre "$icon")
open_tray_menu "$ix" "$iy" >/dev/null || fail "no menu after a right click on the icon"
# The third entry: "Warn a minute before each rest".
xdotool key --clearmodifiers Down Down Down Return
harness_poll 5 test -f "$HOME/.config/lullet/lullet.conf" || fail "the choice was not kept"
grep -qx "warnBeforeRest=true" "$HOME/.config/lullet/lullet.conf" ||
  fail "the choice file says: $(cat "$HOME/.config/lullet/lullet.conf")"
chosen=$(($(now_ms) - started))
((chosen < $(clock_ms 100))) ||
  fail "the choice took $(ms_as_secs "$chosen")s, too close to the warning to tell it from one at once"

notified() { grep -q "member=Notify" "$ARTIFACTS/monitor.log"; }
closed() { grep -q "member=CloseNotification" "$ARTIFACTS/monitor.log"; }

step "Notify a minute before the rest, no sooner"
# The warning is due after 120 ticks, the rest after 181. A Notify at the choice, or too soon,
# comes before the lower bound.
harness_poll "$(($(clock_secs 125) + 10))" notified || fail "no Notify"
warned=$(($(now_ms) - started))
window_shown "$REST_TITLE" && fail "the rest had already started at the warning"
echo "Notify after $(ms_as_secs "$warned")s: $(grep -m1 "^Notify" "$ARTIFACTS/notifications.log")"
((warned >= $(clock_ms 119))) ||
  fail "the warning came $(ms_as_secs "$warned")s after the start, before $(ms_as_secs "$(clock_ms 119)")s"
grep -A12 "member=Notify" "$ARTIFACTS/monitor.log" | grep -q 'string "A rest starts in one minute."' ||
  fail "the notice does not say the rest is a minute away"

step "CloseNotification as the rest starts, not before"
resting_or_closed() { window_shown "$REST_TITLE" || closed; }
harness_poll "$(($(clock_secs 65) + 10))" resting_or_closed || fail "neither a rest nor a withdrawal"
# The notice is withdrawn on the tick that starts the rest; the rest screen shows a moment later.
harness_wait_window "$REST_TITLE" 3 >/dev/null ||
  fail "the notice was withdrawn with no rest screen in sight"
rested=$(($(now_ms) - started))
gap=$((rested - warned))
echo "rest after $(ms_as_secs "$rested")s, $(ms_as_secs "$gap")s after the warning"
((gap >= $(clock_ms 55) && gap <= $(clock_ms 65) + 3000)) ||
  fail "the rest came $(ms_as_secs "$gap")s after the warning, not a minute of $(clock_secs 60)s"
harness_poll 3 closed || fail "the notice was not withdrawn when the rest started"
id=$(grep -m1 "^CloseNotification" "$ARTIFACTS/notifications.log" | grep -o '[0-9]\+')
[[ $id == 41 ]] || fail "CloseNotification for notice ${id:-none}, not the one shown (41)"
(($(grep -c "member=Notify" "$ARTIFACTS/monitor.log") == 1)) || fail "more than one Notify"
