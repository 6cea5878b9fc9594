#!/usr/bin/env bash
# A headless GNOME Shell 43 session for one case: the shell on one virtual 1920x1080 monitor with
# XWayland, its own session bus (with the usual service activation, so that dconf and the shell's
# notification service come up) and a private system bus, which the shell needs to start. The
# AppIndicator extension is on, so the session bus has a StatusNotifierWatcher and the top bar
# shows StatusNotifierItems. Sourced by cases/*.sh.
#
# The shell and XWayland choose their X display number themselves, from :0 up, where other tests'
# X servers may be. So a case runs in a mount and network namespace of its own with a private
# /tmp (compositor_own_namespace from compositor-lib.sh, first thing in the case, before
# journey-lib.sh is sourced).
#
# Eval and Screenshot answer in unsafe mode only, for which GNOME Shell 43 has no switch: a test
# extension (gnome-test-extension/) turns it on while enabled. gnome_eval and gnome_screenshot
# enable it for their one call and disable it again, so the program meets the shell as an
# ordinary client does all the rest of the time.
#
#   gnome_start                start the buses and the shell, wait until the top bar, the tray
#                              host and XWayland are there and the start-up overview has closed;
#                              exports DISPLAY, XAUTHORITY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
#                              DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS and the session's
#                              XDG_CURRENT_DESKTOP
#   gnome_stop                 end the shell and the buses, then whatever is left in the namespace
#   gnome_eval JS              run JS in the shell; prints its result as JSON (false when it threw)
#   gnome_overview_active      true while the overview is open (OverviewActive, read as any
#                              client reads it)
#   gnome_set_overview BOOL    open (true) or close (false) the overview by setting OverviewActive
#   gnome_keys KEY...          press the Clutter keys (Super_L, Alt_L, Tab...) in turn on a virtual
#                              keyboard, then let them go last first: what a user types reaches
#                              the shell's key bindings
#   gnome_super                Super pressed and let go: the shell toggles the overview
#   gnome_alt_tab              Alt+Tab: the shell switches to the application used before
#   gnome_activate TITLE       Main.activateWindow on the window titled TITLE, as the shell does
#                              when a notification or a launcher asks for a window
#   gnome_overview_shows       how often the overview has begun to open since the first call,
#                              even when it closed again before anyone looked
#   gnome_focus_count TITLE    how often the window titled TITLE has got the focus since the
#                              first call (of gnome_focus_count for any title)
#   gnome_focus_title          the title of the window the shell gives the keyboard focus
#   gnome_active_window        X's _NET_ACTIVE_WINDOW, in decimal as xdotool prints ids (0: none)
#   gnome_screenshot FILE      PNG of the whole stage (org.gnome.Shell.Screenshot)
#   gnome_tray_item            the first StatusNotifierItem the watcher has, as BUS/PATH
#   gnome_tray_shown           true when the top bar shows an AppIndicator item
#   gnome_tray_layout ITEM     the item's menu (com.canonical.dbusmenu GetLayout), as gdbus
#                              prints it
#   gnome_tray_first_label ITEM  the label of the first entry of that menu

GNOME_WIDTH=1920
GNOME_HEIGHT=1080
GNOME_TEST_EXTENSION=unsafe-mode@lullet.test
GNOME_APPINDICATOR=ubuntu-appindicators@ubuntu.com
GNOME_HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/desktop/compositor-lib.sh
source "$GNOME_HERE/compositor-lib.sh"

_gnome_fail() {
  echo "gnome: $*" >&2
  return 1
}

# PIDs the session started, with their start times: "PID:START".
GNOME_PIDS=()

_gnome_track() {  # PID
  local stat fields
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  read -r -a fields <<<"${stat##*) }"
  GNOME_PIDS+=("$1:${fields[19]}")
}

# The shell's own home and settings folders, which dconf and the shell share, for a command put
# after it. By env, which becomes that command: started in the background, $! is its own PID.
GNOME_ENV=()

_gnome_start_bus() {  # NAME OPTION...
  local name=$1 pid
  shift
  "${GNOME_ENV[@]}" dbus-daemon --nofork --nopidfile --nosyslog --print-address=3 "$@" \
    3>"$GNOME_DIR/$name.address" >"$GNOME_LOG_DIR/$name-bus.log" 2>&1 &
  pid=$!
  _gnome_track "$pid"
  harness_poll 5 test -s "$GNOME_DIR/$name.address" ||
    _gnome_fail "the $name bus did not start (see $GNOME_LOG_DIR/$name-bus.log)"
}

_gnome_set() {  # SCHEMA KEY VALUE
  "${GNOME_ENV[@]}" gsettings set "$@" || _gnome_fail "gsettings set $* failed"
}

gnome_start() {
  local tool
  if tool=$(missing_tool gnome-shell gjs Xwayland dbus-daemon gdbus gsettings xdpyinfo xprop); then
    _gnome_fail "$tool is missing (run scripts/deps.sh test)"
    return 1
  fi
  [[ -d /usr/share/gnome-shell/extensions/$GNOME_APPINDICATOR ]] ||
    _gnome_fail "the AppIndicator extension is missing (run scripts/deps.sh test)" || return 1
  compositor_in_namespace ||
    _gnome_fail "gnome_start outside the case's own namespace (compositor_own_namespace)" || return 1
  GNOME_DIR=$(mktemp -d /tmp/lullet-gnome.XXXXXX) || return 1
  GNOME_LOG_DIR=${ARTIFACTS:-$GNOME_DIR}
  GNOME_ENV=(env "HOME=$GNOME_DIR/home" "XDG_CONFIG_HOME=$GNOME_DIR/home/.config"
    "XDG_DATA_HOME=$GNOME_DIR/home/.local/share" "XDG_CACHE_HOME=$GNOME_DIR/home/.cache")
  own_runtime "$GNOME_DIR" || return 1
  mkdir -p "$GNOME_DIR/home/.local/share/gnome-shell/extensions" || return 1
  # Seen already: the banner that there is no lock screen without GDM, which would stay up all
  # along on a desktop nobody touches.
  touch "$GNOME_DIR/home/.local/share/gnome-shell/lock-warning-shown" || return 1
  cp -r "$GNOME_HERE/gnome-test-extension" \
    "$GNOME_DIR/home/.local/share/gnome-shell/extensions/$GNOME_TEST_EXTENSION" || return 1

  harness_bus_conf "$GNOME_DIR/system-bus" >"$GNOME_DIR/system-bus.conf"
  _gnome_start_bus system --config-file="$GNOME_DIR/system-bus.conf" || return 1
  _gnome_start_bus session --session --address="unix:path=$GNOME_DIR/session-bus" || return 1
  read -r DBUS_SYSTEM_BUS_ADDRESS <"$GNOME_DIR/system.address"
  read -r DBUS_SESSION_BUS_ADDRESS <"$GNOME_DIR/session.address"
  export DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

  # Set before the shell starts: it enables the extensions it finds in the list then. No
  # welcome dialog, no dimming, locking or blanking of an idle screen in the middle of a case.
  _gnome_set org.gnome.shell enabled-extensions "['$GNOME_APPINDICATOR']" || return 1
  _gnome_set org.gnome.shell welcome-dialog-last-shown-version "'99'" || return 1
  _gnome_set org.gnome.desktop.session idle-delay 0 || return 1
  _gnome_set org.gnome.desktop.screensaver lock-enabled false || return 1

  export WAYLAND_DISPLAY=lullet-gnome XDG_CURRENT_DESKTOP=GNOME
  "${GNOME_ENV[@]}" gnome-shell --wayland --headless --wayland-display="$WAYLAND_DISPLAY" \
    --virtual-monitor "${GNOME_WIDTH}x$GNOME_HEIGHT" >"$GNOME_LOG_DIR/gnome-shell.log" 2>&1 &
  GNOME_SHELL_PID=$!
  _gnome_track "$GNOME_SHELL_PID"
  harness_poll 30 _gnome_up || {
    tail -n 20 "$GNOME_LOG_DIR/gnome-shell.log" >&2
    _gnome_fail "GNOME Shell did not come up within 30 s (log: $GNOME_LOG_DIR/gnome-shell.log)"
    return 1
  }
  # Banners stay up on a desktop nobody touches, over whatever a case looks at: the one warning
  # of a session run as root goes, with any other of the start.
  gnome_eval 'Main.messageTray.getSources().forEach(source => source.destroy())' >/dev/null ||
    _gnome_fail "the start-up notifications stay" || return 1
  # The shell opens the overview as it starts; a case begins on the plain desktop.
  gnome_set_overview false
  harness_poll 5 ! gnome_overview_active || _gnome_fail "the start-up overview stays open"
}

# Whether the shell has started: XWayland answers, the tray host is on the bus and the shell has
# finished starting up.
_gnome_up() {
  harness_alive "$GNOME_SHELL_PID" || return 1
  local display auth
  # The public display, for applications; the shell keeps another one for its own services.
  display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' \
    "$GNOME_LOG_DIR/gnome-shell.log" | head -n 1)
  auth=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
  [[ -n $display && -n $auth ]] || return 1
  DISPLAY=$display XAUTHORITY=$auth xdpyinfo >/dev/null 2>&1 || return 1
  export DISPLAY=$display XAUTHORITY=$auth
  _gnome_name_owned org.kde.StatusNotifierWatcher || return 1
  [[ $(gnome_eval 'Main.layoutManager._startingUp') == false ]]
}

_gnome_name_owned() {  # NAME
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

# Ends PID:START (SIGTERM, SIGKILL after 5 s) unless that PID has come to name another process.
_gnome_end() {  # PID:START
  local pid=${1%%:*} start=${1#*:} stat fields
  { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || return 0
  read -r -a fields <<<"${stat##*) }"
  [[ ${fields[19]} == "$start" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  harness_poll 5 ! harness_alive "$pid" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}

gnome_stop() {
  local i
  for ((i = ${#GNOME_PIDS[@]} - 1; i >= 0; i--)); do
    _gnome_end "${GNOME_PIDS[i]}"
  done
  GNOME_PIDS=()
  compositor_sweep
  [[ -n ${GNOME_DIR:-} ]] && rm -rf -- "$GNOME_DIR"
  GNOME_DIR=
}

# TEXT as a GVariant string literal, so that gdbus passes it exactly as it is.
_gnome_string() {  # TEXT
  local text=${1//\\/\\\\}
  printf "'%s'" "${text//\'/\\\'}"
}

_gnome_shell_call() {  # METHOD ARG...
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method "$@"
}

# Turns unsafe mode on (true) or off (false) and waits until Eval answers accordingly.
_gnome_unsafe() {  # true|false
  local method=DisableExtension
  [[ $1 == true ]] && method=EnableExtension
  # False at once when the shell does not know the extension (yet, while it starts).
  [[ $(_gnome_shell_call "org.gnome.Shell.Extensions.$method" "$GNOME_TEST_EXTENSION" \
    2>/dev/null) == "(true,)" ]] || return 1
  harness_poll 5 _gnome_unsafe_is "$1" ||
    _gnome_fail "unsafe mode did not turn $([[ $1 == true ]] && echo on || echo off)"
}

# Eval refuses with (false, '') outside unsafe mode, and answers (true, '1') for "1" in it.
_gnome_unsafe_is() {  # true|false
  local out
  out=$(_gnome_shell_call org.gnome.Shell.Eval 1) || return 1
  if [[ $1 == true ]]; then [[ $out == "(true, '1')" ]]; else [[ $out == "(false, '')" ]]; fi
}

gnome_eval() {  # JS
  local out ok=0
  _gnome_unsafe true || {
    _gnome_unsafe false 2>/dev/null
    return 1
  }
  out=$(_gnome_shell_call org.gnome.Shell.Eval "$(_gnome_string "$1")") && ok=1
  _gnome_unsafe false || ok=0
  ((ok)) || return 1
  # (true, 'JSON'); gdbus quotes with " when the text holds a '.
  [[ $out == "(true, "* ]] || {
    echo "gnome: the shell could not run $1: $out" >&2
    return 1
  }
  out=${out#(true, ?}
  printf '%s\n' "${out%?)}"
}

# A JSON string as gnome_eval prints it, without its quotes (plain titles only).
_gnome_unquote() {
  local text
  text=$(cat)
  text=${text#\"}
  printf '%s\n' "${text%\"}"
}

gnome_overview_active() {
  _gnome_shell_call org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive \
    2>/dev/null | grep -q '<true>'
}

gnome_set_overview() {  # true|false
  _gnome_shell_call org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive "<$1>" \
    >/dev/null
}

gnome_keys() {  # KEY...
  local keys='' key
  for key in "$@"; do keys+="Clutter.KEY_$key, "; done
  # One keyboard for the whole session: a new device per call would be new to the shell each time.
  gnome_eval "(() => {
    const {Clutter, GLib} = imports.gi;
    if (!globalThis.lulletTestKeyboard) {
      globalThis.lulletTestKeyboard = Clutter.get_default_backend().get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    }
    const keyboard = globalThis.lulletTestKeyboard;
    const keys = [$keys];
    for (const key of keys)
      keyboard.notify_keyval(GLib.get_monotonic_time(), key, Clutter.KeyState.PRESSED);
    for (const key of keys.reverse())
      keyboard.notify_keyval(GLib.get_monotonic_time(), key, Clutter.KeyState.RELEASED);
    return keys.length;
  })()" >/dev/null
}

gnome_super() { gnome_keys Super_L; }
gnome_alt_tab() { gnome_keys Alt_L Tab; }

gnome_activate() {  # TITLE
  [[ $(gnome_eval "(() => {
    const window = global.get_window_actors().map(actor => actor.meta_window)
      .find(w => w.get_title() === $(_gnome_string "$1"));
    if (!window)
      return false;
    Main.activateWindow(window);
    return true;
  })()") == true ]]
}

gnome_overview_shows() {
  gnome_eval "(() => {
    if (globalThis.lulletTestShows === undefined) {
      globalThis.lulletTestShows = 0;
      Main.overview.connect('showing', () => globalThis.lulletTestShows++);
    }
    return globalThis.lulletTestShows;
  })()"
}

gnome_focus_count() {  # TITLE
  gnome_eval "(() => {
    if (globalThis.lulletTestFocused === undefined) {
      globalThis.lulletTestFocused = [];
      global.display.connect('notify::focus-window', () => {
        const window = global.display.focus_window;
        globalThis.lulletTestFocused.push(window ? window.get_title() : '');
      });
    }
    return globalThis.lulletTestFocused.filter(title => title === $(_gnome_string "$1")).length;
  })()"
}

gnome_focus_title() {
  gnome_eval 'global.display.focus_window ? global.display.focus_window.get_title() : ""' |
    _gnome_unquote
}

gnome_active_window() {
  local id
  id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
  printf '%d\n' "${id:-0}"
}

gnome_screenshot() {  # FILE
  local out ok=0
  rm -f -- "$1"
  _gnome_unsafe true || {
    _gnome_unsafe false 2>/dev/null
    return 1
  }
  out=$(gdbus call --session --dest org.gnome.Shell.Screenshot \
    --object-path /org/gnome/Shell/Screenshot --method org.gnome.Shell.Screenshot.Screenshot \
    false false "$(_gnome_string "$1")") && ok=1
  _gnome_unsafe false || ok=0
  if ((!ok)) || [[ $out != "(true, "* || ! -s $1 ]]; then
    _gnome_fail "no screenshot into $1: ${out:-}"
  fi
}

# The AppIndicator watcher lists an item as BUS@PATH, others as BUS/PATH.
gnome_tray_item() {
  local item
  item=$(gdbus call --session --dest org.kde.StatusNotifierWatcher \
    --object-path /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null |
    grep -o "'[^']*/[^']*'" | head -n 1 | tr -d "'")
  [[ -n $item ]] && printf '%s\n' "${item/@\//\/}"
}

gnome_tray_shown() {
  [[ $(gnome_eval "Object.entries(Main.panel.statusArea).some(([id, item]) =>
    id.startsWith('appindicator-') && item && item.visible)") == true ]]
}

# The bus name, and the path of the menu, of ITEM (BUS/PATH).
_gnome_tray_menu() {  # ITEM
  local service=${1%%/*} path=/${1#*/} menu
  menu=$(gdbus call --session --dest "$service" --object-path "$path" \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu 2>/dev/null |
    grep -o "objectpath '[^']*'" | cut -d"'" -f2)
  [[ -n $menu ]] && echo "$service $menu"
}

gnome_tray_layout() {  # ITEM
  local service menu
  read -r service menu < <(_gnome_tray_menu "$1") || return 1
  # A host tells the menu it is about to show before it reads it.
  gdbus call --session --dest "$service" --object-path "$menu" \
    --method com.canonical.dbusmenu.AboutToShow 0 >/dev/null 2>&1 || true
  gdbus call --session --dest "$service" --object-path "$menu" \
    --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []'
}

gnome_tray_first_label() {  # ITEM
  local layout
  layout=$(gnome_tray_layout "$1") || return 1
  # The root's own properties come first; the first entry is the first child after them.
  layout=${layout#*"[<("}
  [[ $layout =~ ^[0-9]+,\ \{[^}]*\'label\':\ \<\'([^\']*)\'\> ]] || return 1
  printf '%s\n' "${BASH_REMATCH[1]}"
}
