#!/usr/bin/env bash
# A desktop whose tray speaks StatusNotifierItem (xfce4-panel's tray registers
# org.kde.StatusNotifierWatcher on the session bus): the icon is there, and the desktop's
# activate action brings the hidden settings window back (such trays never report a double click).
# The case runs its own session bus with xfconfd and xfce4-panel beside the shared desktop.
set -euo pipefail
source "$(dirname "$0")/../journey-lib.sh"

command -v xfce4-panel >/dev/null || fail "xfce4-panel is not installed"
work=$(mktemp -d)
pids=()
cleanup() {
  harness_kill_pid "${LULLET_PID:-}" 2>/dev/null || true
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM

step "a session bus with a StatusNotifierItem tray"
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --print-address=3 \
  3>"$work/address" >"$ARTIFACTS/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/address ]] && break; sleep 0.05; done
read -r DBUS_SESSION_BUS_ADDRESS <"$work/address"
export DBUS_SESSION_BUS_ADDRESS

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=640;y=15"/>
      <property name="length" type="uint" value="30"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd >"$ARTIFACTS/xfconfd.log" 2>&1 &
pids+=($!)
sleep 0.5
xfce4-panel --disable-wm-check >"$ARTIFACTS/panel.log" 2>&1 &
pids+=($!)
watcher_up() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null |
    grep -q true
}
for _ in $(seq 100); do watcher_up && break; sleep 0.1; done
watcher_up || fail "xfce4-panel registered no StatusNotifierWatcher"

step "the icon is there"
write_options False "" 1 30
start_lullet
trap cleanup EXIT
main=$(main_window 10) || fail "the settings window did not open"
items() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    RegisteredStatusNotifierItems 2>/dev/null || true
}
for _ in $(seq 100); do [[ $(items) == *"/StatusNotifierItem"* ]] && break; sleep 0.1; done
item=$(items | grep -o "'[^']*StatusNotifierItem'" | head -1 | tr -d "'")
[[ -n $item ]] || fail "no StatusNotifierItem registered: $(items)"
harness_screenshot "$ARTIFACTS/sni-tray.png"

step "activate brings the hidden window back"
click_at "$main" "${MINIMIZE_XY[@]}"
sleep 0.5
! xdotool search --onlyvisible --name "$MAIN_TITLE" >/dev/null 2>&1 || fail "Minimize did not hide"
service=${item%%/*}
path=/${item#*/}
gdbus call --session --dest "$service" --object-path "$path" \
  --method org.kde.StatusNotifierItem.Activate 10 10 >/dev/null || fail "Activate failed"
harness_wait_window "$MAIN_TITLE" 5 >/dev/null || fail "Activate did not show the window"
harness_screenshot "$ARTIFACTS/sni-activated.png"
