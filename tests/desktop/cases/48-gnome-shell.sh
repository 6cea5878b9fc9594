#!/usr/bin/env bash
# GNOME Shell 43 (headless, one monitor, XWayland) with its AppIndicator tray. Lullet, started as
# in that Wayland session, puts its item in the top bar, and its menu's first entry counts down.
# A protected rest covers the monitor and stays there whatever the user does through the shell:
# the overview, opened by Super or by any client over D-Bus, closes again within 2 s, three times
# in a row; another program's window, brought forward by Alt+Tab or by the shell's own
# activation, gives the focus back to the rest within 2 s. The rest ends on time. On a faster
# clock.
set -euo pipefail
# shellcheck source=tests/desktop/gnome-lib.sh
source "$(dirname "$0")/../gnome-lib.sh"
compositor_own_namespace "$0" "$@"
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"
# shellcheck source=tests/desktop/monitors-lib.sh
source "$(dirname "$0")/../monitors-lib.sh"

need_tools gnome-shell gjs gdbus xmessage compare
at_exit gnome_stop

OTHER_TITLE='Another program'
# How soon the rest is back after each of the shell's ways around it.
BACK_SECS=2

# Whether pictures A and B differ in more (>) or fewer (<) than PERCENT of their pixels.
pixels_differ() {  # A B >|< PERCENT
  local diff
  # compare prints the count, in floating point once it is large, and fails when they differ.
  diff=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1) || true
  awk -v d="${diff%% *}" -v all=$((GNOME_WIDTH * GNOME_HEIGHT)) -v op="$3" -v p="$4" \
    'BEGIN { exit !(op == ">" ? d > all * p / 100 : d < all * p / 100) }'
}

# Whether screenshot NAME (into ARTIFACTS) shows what the rest showed at its start: nearly all
# pixels alike (the shell may draw a frame in between).
screen_is_rest() {  # NAME
  gnome_screenshot "$ARTIFACTS/$1.png" &&
    pixels_differ "$ARTIFACTS/rest.png" "$ARTIFACTS/$1.png" '<' 1
}

# Fails unless the rest is on screen within BACK_SECS, WHAT named.
rest_covers() {  # NAME WHAT
  harness_poll "$BACK_SECS" screen_is_rest "$1" ||
    fail "after $2 the screen is not the rest's (see $1.png)"
}

# Does WHAT to the shell by COMMAND and waits up to BACK_SECS until the shell has done it: the
# count that function COUNT prints has grown. The time COMMAND began is left in from. The program
# runs on meanwhile and may already have undone it: the count shows it happened all the same.
disturb() {  # WHAT COUNT COMMAND...
  local what=$1 count=$2 before
  shift 2
  before=$("$count") || fail "cannot count what $what does"
  from=$(now_ms)
  "$@" || fail "$what could not be done"
  harness_poll "$BACK_SECS" count_above "$count" "$before" || fail "$what had no effect"
}

count_above() { (($("$1") > $2)); }  # COUNT N

other_focused() { gnome_focus_count "$OTHER_TITLE"; }

# Polls COMMAND until it succeeds, for what is left of BACK_SECS since the disturbance.
within_back() {  # COMMAND...
  local left=$((from + BACK_SECS * 1000 - $(now_ms)))
  harness_poll "$(ms_as_secs $((left > 0 ? left : 0)))" "$@"
}

overview_closes() {  # WHAT
  within_back ! gnome_overview_active ||
    fail "the overview opened by $1 is still open $BACK_SECS s later"
  echo "the overview opened by $1 closed $(($(now_ms) - from)) ms after"
}

focus_is() {  # TITLE
  [[ $(gnome_focus_title) == "$1" ]]
}

# Whether the shell and X both give the focus to the rest window.
rest_focused() {
  focus_is "Time for a rest" && (($(gnome_active_window) == rest))
}

focus_returns() {  # WHAT
  within_back rest_focused || {
    local on
    on="\"$(gnome_focus_title)\" (X: window $(gnome_active_window))"
    fail "after $1 the focus is on $on, not on the rest (window $rest)"
  }
  echo "the focus came back to the rest $(($(now_ms) - from)) ms after $1"
}

step "GNOME Shell with the AppIndicator extension"
gnome_start || fail "GNOME Shell did not start"

step "Lullet started as in a GNOME Wayland session"
# A clock minute of 6 s: the rest comes after two of them, and eight of them outlast the checks
# of the rest on a loaded machine.
fast_clock 100
rest_minutes=8
work_minutes=2
write_options True "" "$rest_minutes" "$work_minutes"
env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$LULLET_DIR/lullet" >"$ARTIFACTS/lullet.log" 2>&1 &
LULLET_PID=$!
main=$(main_window 15) || fail "no settings window on XWayland"

step "the tray item is registered with the AppIndicator host"
item=
tray_item_known() { item=$(gnome_tray_item) && [[ -n $item ]]; }
harness_poll 10 tray_item_known || fail "no StatusNotifierItem registered with the watcher"
harness_poll 10 gnome_tray_shown || fail "the top bar shows no item for $item"
echo "item $item"

step "another program's window opens"
xmessage -title "$OTHER_TITLE" -geometry 400x200+100+100 "Typed into while you rest?" \
  >"$ARTIFACTS/xmessage.log" 2>&1 &
at_exit harness_kill_pid "$!"
harness_wait_window "^$OTHER_TITLE\$" 10 >/dev/null || fail "xmessage did not show"
gnome_screenshot "$ARTIFACTS/desktop.png" || fail "no screenshot of the desktop"
# Counted from here on.
gnome_overview_shows >/dev/null || fail "cannot watch the overview"
other_focused >/dev/null || fail "cannot watch the focus"

step "the tray menu's first entry counts down"
label=
countdown_entry() {
  label=$(gnome_tray_first_label "$item") &&
    [[ $label =~ ^Lullet\ :\ Take\ a\ break\ in\ [0-9]+:[0-9]+\ Minutes$ ]]
}
harness_poll 5 countdown_entry || fail "the menu's first entry reads \"$label\""
echo "first entry: $label"

step "a protected rest covers the monitor"
harness_wait_window "$REST_TITLE" "$(($(clock_secs $((60 * work_minutes + 1))) + 15))" \
  >/dev/null || fail "no rest came"
started=$(now_ms)
wait_rest_held_on "1920x1080+0+0" "the start of the rest"
rest=$(rest_windows)
harness_poll "$BACK_SECS" rest_focused ||
  fail "the rest has not the focus: \"$(gnome_focus_title)\" has"
# The rest as the user sees it, unlike the desktop before.
settled() {
  gnome_screenshot "$ARTIFACTS/rest.png" && screen_is_rest rest-again
}
harness_poll 5 settled || fail "the rest screen does not settle"
pixels_differ "$ARTIFACTS/desktop.png" "$ARTIFACTS/rest.png" '>' 50 ||
  fail "the rest's screen looks much like the desktop before it (desktop.png, rest.png)"

step "the overview opened by Super closes again, three times in a row"
for i in 1 2 3; do
  disturb "Super ($i)" gnome_overview_shows gnome_super
  overview_closes "Super ($i)"
  rest_covers "super-$i" "Super ($i)"
done

step "the overview opened over D-Bus closes again, three times in a row"
for i in 1 2 3; do
  disturb "setting OverviewActive ($i)" gnome_overview_shows gnome_set_overview true
  overview_closes "setting OverviewActive ($i)"
  rest_covers "dbus-$i" "setting OverviewActive ($i)"
done

step "Alt+Tab to the other window gives the focus back to the rest"
disturb "Alt+Tab" other_focused gnome_alt_tab
focus_returns "Alt+Tab"
rest_covers alt-tab "Alt+Tab"

step "the shell activating the other window gives the focus back to the rest"
disturb "Main.activateWindow" other_focused gnome_activate "$OTHER_TITLE"
focus_returns "Main.activateWindow"
rest_covers activate "Main.activateWindow"

step "the tray menu's first entry says the rest is on"
resting_entry() { label=$(gnome_tray_first_label "$item") && [[ $label == 'Resting Now....' ]]; }
harness_poll 3 resting_entry || fail "during the rest the menu's first entry reads \"$label\""

step "the rest ends on time"
(($(rest_windows | wc -l) == 1)) ||
  fail "the rest ended before its checks were done: a longer rest is needed on this machine"
rest_ends_in_time "$main" "$started" "$rest_minutes" "$work_minutes"
harness_alive "$LULLET_PID" || fail "the end of the rest ended the program"
echo "the protected rest lasted ${lasted}s"
