#!/usr/bin/env bash
# What Lullet does with its settings file beyond reading it. A password that an older version kept
# in plain form is in the file as its hash as soon as Lullet has started, and the file is readable
# by its owner only. A settings file that is there but can't be read is named in a message box and
# left as it is: no wizard that would overwrite it, and Lullet ends with a failure code.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

step "start with a plain password in the settings file"
write_options True "hunter2" 1 20
chmod 644 "$LULLET_DIR/Options.dat"
start_lullet
main_window 10 >/dev/null || fail "the settings window did not open"
# shellcheck disable=SC2016 # the hash's own dollars
harness_poll 5 options_match 2 '$argon2id$*' || fail "line 2 holds \"$(options_line 2)\""
! grep -q hunter2 <(for n in 1 2 3 4; do options_line "$n"; echo; done) ||
  fail "the plain password is still in Options.dat"
[[ $(options_line 1) == True && $(options_line 3) == 1 && $(options_line 4) == 20 ]] ||
  fail "Options.dat holds $(options_line 1), $(options_line 3), $(options_line 4)"
mode=$(stat -c %a "$LULLET_DIR/Options.dat")
[[ $mode == 600 ]] || fail "Options.dat has mode $mode"
harness_kill_pid "$LULLET_PID"

step "start with a folder where the settings file should be"
rm "$LULLET_DIR/Options.dat"
mkdir "$LULLET_DIR/Options.dat"
echo kept >"$LULLET_DIR/Options.dat/inside"
before=$(ls -la --time-style=full-iso "$LULLET_DIR/Options.dat"; cat "$LULLET_DIR/Options.dat/inside")
start_lullet
box=$(harness_wait_window '^Lullet$' 10) || fail "no message box"
settled_screenshot "$ARTIFACTS/unreadable-message.png"
window_shot "$box" "$ARTIFACTS/unreadable-message-window.png"
! window_shown '^Welcome to Lullet' || fail "wizard shown"
answer_box "$box" Return || fail "the message box did not close"

step "Lullet ends without the wizard"
rc=0
lullet_ended || fail "Lullet still runs after the message"
wait "$LULLET_PID" || rc=$?
((rc == 1)) || fail "exit code $rc, not 1"
! window_shown '^Welcome to Lullet' || fail "wizard shown"
after=$(ls -la --time-style=full-iso "$LULLET_DIR/Options.dat"; cat "$LULLET_DIR/Options.dat/inside")
[[ $before == "$after" ]] || fail "Options.dat changed: $after"
