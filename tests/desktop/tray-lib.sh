#!/usr/bin/env bash
# Helpers for the tray cases: the tooltip of the XEmbed tray icon, and a session bus with a
# StatusNotifierItem tray of the case's own. Sourced after journey-lib.sh.

# tesseract on one thread. Its OpenMP threads spin while they wait for each other: on a busy
# machine, or with the run held to a few processors, a few cases reading at once then take a minute
# for a picture that one thread reads in a fraction of a second.
ocr() { OMP_THREAD_LIMIT=1 tesseract "$@"; }

# Qt's tooltip: a small viewable override-redirect window of ours that is not the tray icon.
tooltip_window() {  # [TIMEOUT]
  local end=$((SECONDS + ${1:-10})) id w h
  while :; do
    for id in $(xdotool search --onlyvisible --pid "$LULLET_PID" 2>/dev/null); do
      read -r w h < <(viewable_size "$id" override) || continue
      if ((w > 64 && h < 64)); then
        echo "$id"
        return 0
      fi
    done
    ((SECONDS <= end)) || return 1
    sleep 0.1
  done
}

# Rests the pointer on tray icon ICON until its tooltip shows, for up to SECS (default 15); prints
# the tooltip's id. The pointer comes anew each few seconds, from beside the icon to its middle,
# read anew each time: a tray still laying out may move the icon, and a loaded program may miss
# the first hover.
hover_tooltip() {  # ICON [SECS]
  local end=$((SECONDS + ${2:-15})) ix iy
  while :; do
    if read -r ix iy < <(window_centre "$1"); then
      xdotool mousemove "$((ix + 40))" "$((iy - 40))" mousemove "$ix" "$iy"
      tooltip_window 3 && return 0
    fi
    ((SECONDS <= end)) || return 1
  done
}

# Qt's menu of the tray icon: a viewable override-redirect window of ours, taller than a tooltip.
# Prints its id; false when none shows within TIMEOUT seconds.
tray_menu_window() {  # [TIMEOUT]
  local end=$((SECONDS + ${1:-5})) id w h
  while :; do
    for id in $(xdotool search --onlyvisible --pid "$LULLET_PID" 2>/dev/null); do
      read -r w h < <(viewable_size "$id" override) || continue
      if ((w > 64 && h > 100)); then
        echo "$id"
        return 0
      fi
    done
    ((SECONDS <= end)) || return 1
    sleep 0.1
  done
}

# Whether the menu window MENU is on screen. (A menu has no title, so the lookups by title do not
# find it.)
menu_shown() { viewable_size "$1" override >/dev/null; }  # MENU

# Opens the tray icon's menu with a right click on the icon at IX, IY; prints the menu's window.
# Right after a menu has closed, the pointer grab of that menu may still be letting go and take
# the click: then again.
open_tray_menu() {  # IX IY
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove "$1" "$(($2 - 30))" sleep 0.2 mousemove "$1" "$2" click 3
    tray_menu_window 3 && return 0
    echo "no menu after right click $attempt" >&2
  done
  return 1
}

# A picture of the open menu MENU in PNG once it is drawn: two pictures in a row alike, with its
# entries' dark text on the light ground. False when it is not so within 5 s: a menu that has
# just come up may not have drawn itself yet, and a picture of it then shows neither text nor
# check marks.
menu_shot() {  # MENU PNG
  rm -f -- "$2"
  harness_poll 5 _menu_drawn "$1" "$2"
}

_menu_drawn() {
  local last='' dark
  [[ -s $2 ]] && last=$(identify -format '%#' "$2" 2>/dev/null)
  import -display "$DISPLAY" -window "$1" "$2" >/dev/null 2>&1 || return 1
  [[ -n $last && $(identify -format '%#' "$2") == "$last" ]] || return 1
  dark=$(/usr/bin/convert "$2" -colorspace Gray -threshold 50% \
    -format '%[fx:round((1-mean)*w*h)]' info:)
  ((dark > 200))
}

# The lines of text in a picture PNG of a menu, top to bottom, one "TOP BOTTOM TEXT" a line, TOP
# and BOTTOM in the picture's pixels (tesseract's words, put together by line). The picture is
# enlarged three times, its contrast raised so that a greyed entry's light text reads too.
menu_lines() {  # PNG
  /usr/bin/convert "$1" -colorspace Gray -sigmoidal-contrast 10x80% -resize 300% png:- |
    ocr - - --psm 6 tsv 2>/dev/null |
    awk -F'\t' 'NR > 1 && $1 == 5 && $12 ~ /[^ ]/ {
      line = $3 " " $4 " " $5
      if (!(line in text)) {
        order[++n] = line; top[line] = $8; bottom[line] = $8 + $10; text[line] = $12
        next
      }
      if ($8 < top[line]) top[line] = $8
      if ($8 + $10 > bottom[line]) bottom[line] = $8 + $10
      text[line] = text[line] " " $12
    }
    END {
      for (i = 1; i <= n; i++)
        printf "%d %d %s\n", top[order[i]] / 3, bottom[order[i]] / 3, text[order[i]]
    }'
}

# The top and bottom of the first line of the menu picture PNG that holds TEXT, in any case (OCR
# may read a capital as a small letter); false when none does.
menu_line_of() {  # PNG TEXT
  local top bottom words
  while read -r top bottom words; do
    if [[ ${words,,} == *"${2,,}"* ]]; then
      echo "$top $bottom"
      return 0
    fi
  done < <(menu_lines "$1")
  return 1
}

# Chooses the entry TEXT of the open menu MENU by a click on its line, found by reading a picture of
# the menu (into PNG): by its text, wherever the entry stands. False when no line reads TEXT, or
# the menu stays open.
choose_menu_entry() {  # MENU TEXT PNG
  local mx my top bottom
  menu_shot "$1" "$3" || return 1
  read -r top bottom < <(menu_line_of "$3" "$2") || {
    echo "no line of the menu reads \"$2\": $(menu_lines "$3" | cut -d' ' -f3- | tr '\n' '|')" >&2
    return 1
  }
  read -r mx my _ < <(window_geometry "$1")
  xdotool mousemove "$((mx + 60))" "$((my + (top + bottom) / 2))" sleep 0.2 click 1
  harness_poll 5 ! menu_shown "$1"
}

# The text a tooltip window shows, read off its pixels (tesseract; the tip is one line of dark
# text on a light ground, read best four times enlarged).
tooltip_text() {  # ID PNG
  import -display "$DISPLAY" -window "$1" "$2" >/dev/null 2>&1 || return 1
  /usr/bin/convert "$2" -colorspace Gray -resize 400% "${2%.png}-big.png" || return 1
  ocr "${2%.png}-big.png" - --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ *$//'
}

# Reads the tooltip window ID (into PNG) until its text is other than LAST, for up to SECS; the
# text read last is left in the variable text.
tooltip_changes() {  # ID PNG LAST SECS
  text=
  harness_poll "$4" _tooltip_other "$1" "$2" "$3"
}

_tooltip_other() {
  text=$(tooltip_text "$1" "$2") || return 1
  [[ -n $text && $text != "$3" ]]
}

# A session bus of the case's own in WORK, exported; it is ended when the case ends.
start_private_bus() {  # WORK
  harness_bus_conf "$1/bus" >"$1/bus.conf"
  dbus-daemon --config-file="$1/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$1/address" >"$ARTIFACTS/dbus.log" 2>&1 &
  at_exit harness_kill_pid "$!"
  harness_poll 5 test -s "$1/address" || fail "the case's session bus did not start"
  read -r DBUS_SESSION_BUS_ADDRESS <"$1/address"
  export DBUS_SESSION_BUS_ADDRESS
}

# Whether NAME has an owner on the session bus.
bus_name_owned() {  # NAME
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

# xfce4-panel with only its tray, which registers org.kde.StatusNotifierWatcher on the bus (and
# takes the XEmbed tray selection where nobody holds it); with xfconfd for its settings, both of
# them ended when the case ends. Returns once the watcher is there (false when it is not in 10 s).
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
  at_exit harness_kill_pid "$!"
  # The panel reads its settings from xfconfd as it starts.
  harness_poll 5 bus_name_owned org.xfce.Xfconf || fail "xfconfd did not come onto the bus"
  xfce4-panel --disable-wm-check >"$ARTIFACTS/panel.log" 2>&1 &
  at_exit harness_kill_pid "$!"
  harness_poll 10 bus_name_owned org.kde.StatusNotifierWatcher
}

# The StatusNotifierItems the watcher knows, as gdbus prints them.
sni_items() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    RegisteredStatusNotifierItems 2>/dev/null || true
}

# The program's StatusNotifierItem, once the watcher knows it (within 10 s): sets sni_service and
# sni_path to the item, sni_menu to its menu's object path.
find_sni_item() {
  local item
  harness_poll 10 _sni_item_registered || return 1
  item=$(sni_items | grep -o "'[^']*StatusNotifierItem'" | head -1 | tr -d "'")
  sni_service=${item%%/*}
  sni_path=/${item#*/}
  sni_menu=$(gdbus call --session --dest "$sni_service" --object-path "$sni_path" \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu |
    grep -o "objectpath '[^']*'" | cut -d"'" -f2) || true
  [[ -n $sni_menu ]]
}

_sni_item_registered() { [[ $(sni_items) == *"/StatusNotifierItem"* ]]; }

# Reads all the item's properties into sni_props, as gdbus prints them.
read_sni_item() {
  sni_props=$(gdbus call --session --dest "$sni_service" --object-path "$sni_path" \
    --method org.freedesktop.DBus.Properties.GetAll org.kde.StatusNotifierItem 2>/dev/null)
}

# The value of property NAME in sni_props, as gdbus prints it inside its <>: 'Active', or a
# picture's [(22, 22, [byte 0x00, ...])] (no value holds a ">").
sni_prop() {  # NAME
  sed -n "s/.*'$1': <\([^>]*\)>.*/\1/p" <<<"$sni_props"
}

# The item's tooltip in sni_props, split into sni_tip_icon, sni_tip_title and sni_tip_text (its
# icon's name, title and text); false when it does not read as a tooltip. gdbus quotes a string
# holding a ' in double quotes.
sni_tooltip() {
  local string="('[^']*'|\"[^\"]*\")"
  local tooltip="^\($string, .*, $string, $string\)$"
  [[ $(sni_prop ToolTip) =~ $tooltip ]] || return 1
  # shellcheck disable=SC2034 # for the cases
  sni_tip_icon=${BASH_REMATCH[1]:1:-1}
  # shellcheck disable=SC2034
  sni_tip_title=${BASH_REMATCH[2]:1:-1}
  # shellcheck disable=SC2034
  sni_tip_text=${BASH_REMATCH[3]:1:-1}
}

# The menu's entries, as a host reads them after telling the menu it is about to show. The menu
# then counts as open until the host tells it it closed (sni_menu_closed).
sni_menu_layout() {
  gdbus call --session --dest "$sni_service" --object-path "$sni_menu" \
    --method com.canonical.dbusmenu.AboutToShow 0 >/dev/null 2>&1 || true
  gdbus call --session --dest "$sni_service" --object-path "$sni_menu" \
    --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []'
}

sni_menu_closed() {
  gdbus call --session --dest "$sni_service" --object-path "$sni_menu" \
    --method com.canonical.dbusmenu.Event -- 0 closed '<int32 0>' 0 >/dev/null
}

# The properties of the entry labelled LABEL in a layout, and its id.
sni_menu_entry() {  # LAYOUT LABEL
  grep -o "<([0-9]*, {[^}]*'label': <'$2'>[^}]*}" <<<"$1" || true
}
sni_menu_entry_id() { sni_menu_entry "$1" "$2" | sed -n "s/^<(\([0-9]*\),.*/\1/p"; }  # LAYOUT LABEL

# Chooses the entry ID as a host does when it is clicked.
sni_menu_click() {  # ID
  gdbus call --session --dest "$sni_service" --object-path "$sni_menu" \
    --method com.canonical.dbusmenu.Event -- "$1" clicked '<int32 0>' 0 >/dev/null
}
