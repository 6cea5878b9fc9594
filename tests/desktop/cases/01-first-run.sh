#!/usr/bin/env bash
# Journey 1. A first start (no Options.dat) shows the welcome wizard and not the settings window;
# choosing protected mode with a password saves "True", the password's Argon2id hash, 1 and 30,
# and opens the settings window running 5-minute work periods.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

step "first start"
[[ ! -e $LULLET_DIR/Options.dat ]] || fail "Options.dat exists before the first start"
start_lullet
wizard=$(harness_wait_window "$WIZARD_TITLE" 10) || fail "no wizard"
title=$(xdotool getwindowname "$wizard")
[[ $title == "Welcome to Lullet 1.0" ]] || fail "wizard title is \"$title\""
# The settings window would open with the wizard; the same look finds it after "Next >>".
never_within 2 window_shown "$MAIN_TITLE" || fail "the settings window is shown beside the wizard"
settled_screenshot "$ARTIFACTS/wizard.png"
window_shot "$wizard" "$ARTIFACTS/wizard-window.png"

step "choose protected mode"
# "Yes ,let me use protected mode..." at 360, 2160 twips; "Next >>" at 4200, 3120 (1575 x 375).
click_at "$wizard" 40 160
click_at "$wizard" 306 220
entry=$(harness_wait_window '^Password Entry$' 10) || fail "no password box"
settled_screenshot "$ARTIFACTS/password-entry.png"
xdotool windowactivate --sync "$entry" >/dev/null 2>&1 || true
xdotool type --delay 20 'Rest Now 42'
xdotool key Return

step "settings saved"
main=$(main_window 10) || fail "Next >> did not open the settings window"
harness_poll 5 test -s "$LULLET_DIR/Options.dat" || fail "no Options.dat was written"
[[ $(sed -n 1p "$LULLET_DIR/Options.dat") == $'84*114*117*101*\r' ]] || fail "line 1 is not \"True\""
hash=$(options_line 2)
# shellcheck disable=SC2016 # the hash's own dollars
[[ $hash == '$argon2id$'* ]] || fail "line 2 is not an Argon2id hash: $hash"
grep -q 'Rest Now' <<<"$hash" && fail "the password is stored in the clear"
[[ $(options_line 3) == 1 && $(options_line 4) == 30 ]] || fail "rest times are not 1 and 30"

step "the run goes on with 5 and 5"
title=$(wait_title "$main" '^Take a break in 4:[0-9]+ Minutes$' 5) ||
  fail "the countdown does not count 5 minutes: $(xdotool getwindowname "$main")"
settled_screenshot "$ARTIFACTS/settings-window.png"
window_shot "$main" "$ARTIFACTS/settings-window-alone.png"
harness_alive "$LULLET_PID" || fail "lullet exited"
