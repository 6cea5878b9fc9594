#!/usr/bin/env bash
# What a screen reader finds, read through AT-SPI as Orca reads it: with a screen reader on, the
# settings window offers its number fields, their arrows and the two lists under the names of the
# labels beside them, and a preview's rest screen is "Time for a rest" with its picture named by
# its file. Docks find the desktop entry by the window class on X11 (StartupWMClass) and by the
# app id on Wayland (the entry's id).
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/tray-lib.sh
source "$(dirname "$0")/../tray-lib.sh"
# shellcheck source=tests/desktop/wayland-lib.sh
source "$(dirname "$0")/../wayland-lib.sh"

APP_ID=local.lullet.Lullet
ENTRY=$LULLET_DIR/share/applications/$APP_ID.desktop
# Debian's pyatspi is for the system's Python, whatever python3 comes first on PATH.
PYTHON=/usr/bin/python3
BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher

need_tools xprop dbus-daemon dbus-send "$PYTHON" "$BUS_LAUNCHER"
"$PYTHON" -c 'import pyatspi' 2>/dev/null ||
  fail "pyatspi is not installed (run scripts/deps.sh test)"
[[ -f $ENTRY ]] || fail "the install has no desktop entry $ENTRY"

# Prints, one "ROLE<tab>NAME" a line, what lies in the program's top-level window whose name
# matches REGEX; fails while there is none.
a11y_window() {  # REGEX
  timeout 20 "$PYTHON" - "$1" <<'EOF'
import re
import sys

import pyatspi

def walk(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        print(f"{child.getRoleName()}\t{child.name}")
        walk(child)

desktop = pyatspi.Registry.getDesktop(0)
for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
    if app is None or app.name != "Lullet":
        continue
    for window in (app.getChildAtIndex(i) for i in range(app.childCount)):
        if window is not None and re.search(sys.argv[1], window.name):
            print(f"{window.getRoleName()}\t{window.name}")
            walk(window)
            sys.exit(0)
sys.exit(1)
EOF
}

# Whether the window matching REGEX holds every "ROLE<tab>NAME" line of WANTED; what it holds is
# left in seen.
a11y_has() {  # REGEX WANTED
  seen=$(a11y_window "$1") || return 1
  local line
  while IFS= read -r line; do
    grep -Fxq -- "$line" <<<"$seen" || return 1
  done <<<"$2"
}

step "a screen reader's bus"
# A session bus of the case's own, so that the accessibility bus on it reaches no other case, and
# one that starts no services: only the bus launcher started here owns org.a11y.Bus. Ending it
# ends the registry daemon that the accessibility bus starts on demand.
start_private_bus "$(temp_dir)"
# Without DISPLAY, so that it leaves no property on the shared desktop's root window; settings
# from memory, as the bus starts no dconf.
env -u DISPLAY GSETTINGS_BACKEND=memory "$BUS_LAUNCHER" --launch-immediately \
  >"$ARTIFACTS/at-spi.log" 2>&1 &
launcher_pid=$!
at_exit harness_kill_pid "$launcher_pid"
a11y_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
harness_poll 10 a11y_bus_up || fail "the accessibility bus did not start"
# What Orca does as it starts: programs that watch this turn their accessibility on.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
  variant:boolean:true >/dev/null || fail "could not say that a screen reader runs"

step "the settings window's fields and lists"
write_options False "" 1 20
start_lullet
main=$(main_window 10) || fail "the settings window did not open"
wanted=$'text\tRest after, minutes
scroll bar\tRest after, more or fewer minutes
text\tRest for, minutes
scroll bar\tRest for, more or fewer minutes
list\tImages
list\tSounds
push button\tPreview'
seen=
harness_poll 10 a11y_has "$MAIN_TITLE" "$wanted" ||
  fail "the settings window reads:"$'\n'"$seen"
printf '%s\n' "$seen" >"$ARTIFACTS/settings-window.txt"
echo "settings window: $(grep -c . <<<"$seen") accessible objects"

step "the rest screen of a preview"
click_at "$main" "${PREVIEW_XY[@]}"
saver=$(harness_wait_window "$REST_TITLE" 10) || fail "Preview showed no rest screen"
# Its picture is the one selected, or one picked at random: any of the folder's by its file.
rest_named() {
  a11y_has "$REST_TITLE" $'frame\tTime for a rest' &&
    picture=$(awk -F '\t' '$1 == "image" { print $2 }' <<<"$seen") &&
    [[ -n $picture && -f $LULLET_DIR/$picture ]]
}
seen=
picture=
harness_poll 10 rest_named || fail "the rest screen reads:"$'\n'"$seen"
echo "rest screen: \"Time for a rest\", picture \"$picture\""
close_preview "$saver"

step "the window class is the desktop entry's"
wm_class=$(xprop -id "$main" WM_CLASS) || fail "no WM_CLASS on the settings window"
# WM_CLASS(STRING) = "lullet", "Lullet": the instance, then the class that docks match.
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
entry_class=$(sed -n 's/^StartupWMClass=//p' "$ENTRY")
[[ -n $class && $class == "$entry_class" ]] ||
  fail "the window's class is \"$class\" ($wm_class), the entry's \"$entry_class\""
echo "window class: $class"
harness_kill_pid "$LULLET_PID"
LULLET_PID=

step "the Wayland app id is the desktop entry's id"
at_exit wayland_stop
wayland_start || fail "weston did not start"
log=$ARTIFACTS/protocol.log
wayland_start_lullet "$log"
app_id_set() { grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$APP_ID\")" "$log"; }
harness_poll 10 app_id_set ||
  fail "the app id was set to: $(grep -o 'set_app_id([^)]*)' "$log" | sort -u | tr '\n' ' ')"
echo "Wayland app id: $APP_ID"
