#!/usr/bin/env bash
# Helpers for the tray cases: the tooltip of the XEmbed tray icon. Sourced after journey-lib.sh.

# Qt's tooltip: a small viewable override-redirect window of ours that is not the tray icon.
tooltip_window() {  # [TIMEOUT]
  local end=$((SECONDS + ${1:-10})) id info w h
  while ((SECONDS <= end)); do
    for id in $(xdotool search --onlyvisible --pid "$LULLET_PID" 2>/dev/null); do
      info=$(xwininfo -id "$id" 2>/dev/null) || continue
      grep -q 'Override Redirect State: yes' <<<"$info" || continue
      w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
      h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
      if ((w > 64 && h < 64)); then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# The text a tooltip window shows, read off its pixels (tesseract; the tip is one line of dark
# text on a light ground, read best four times enlarged).
tooltip_text() {  # ID PNG
  import -display "$DISPLAY" -window "$1" "$2" >/dev/null 2>&1 || return 1
  /usr/bin/convert "$2" -colorspace Gray -resize 400% "${2%.png}-big.png" || return 1
  tesseract "${2%.png}-big.png" - --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ *$//'
}

# A session bus of the case's own in WORK, exported; its PID goes into the caller's pids array.
start_private_bus() {  # WORK
  cat >"$1/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$1/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$1/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$1/address" >"$ARTIFACTS/dbus.log" 2>&1 &
  pids+=($!)
  local _
  for _ in $(seq 100); do [[ -s $1/address ]] && break; sleep 0.05; done
  read -r DBUS_SESSION_BUS_ADDRESS <"$1/address"
  export DBUS_SESSION_BUS_ADDRESS
}

watcher_up() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null |
    grep -q true
}

# xfce4-panel with only its tray, which registers org.kde.StatusNotifierWatcher on the bus (and
# takes the XEmbed tray selection where nobody holds it); with xfconfd for its settings, both in
# the caller's pids array. Returns once the watcher is there.
start_sni_panel() {  # WORK
  export XDG_CONFIG_HOME=$1/config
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
  local _
  for _ in $(seq 100); do watcher_up && break; sleep 0.1; done
  watcher_up
}

# The StatusNotifierItems the watcher knows, as gdbus prints them.
sni_items() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    RegisteredStatusNotifierItems 2>/dev/null || true
}
