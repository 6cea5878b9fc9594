#!/usr/bin/env bash
# Protected mode, locked: pressing an arrow of "Rest after" as a person does, briefly or held
# past the arrow's repeat delay, brings one refusal box; after OK no other box comes back.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

write_options True "pw" 1 20
start_lullet
main=$(main_window 10) || fail "the settings window did not open"

# Visible refusal boxes now (message boxes carry the program's title, the settings window not).
count_boxes() {
  local n=0 id
  for id in $(xdotool search --onlyvisible --name '^Lullet$' 2>/dev/null); do
    [[ $id == "$main" ]] || ((n++)) || true
  done
  echo "$n"
}
boxes_over() { (($(count_boxes) > $1)); }  # N

for hold in 0.12 0.6; do
  step "press held ${hold}s"
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool mousemove --window "$main" "${VSCROLL1_DOWN_XY[@]}" mousedown 1
  sleep "$hold" # the press itself
  xdotool mouseup 1
  box=$(wait_box '^Lullet$' 5 "$main") || fail "no refusal"
  # The user reads the box; a repeating arrow would stack more of them meanwhile. The count, which
  # has just seen this one, looks all along.
  never_within 3 boxes_over 1 || fail "$(count_boxes) refusal boxes after one press"
  answer_box "$box" || fail "the refusal did not close"
  never_within 3 boxes_over 0 || fail "$(count_boxes) refusal boxes came back after OK"
  wait_title "$main" '^Take a break in 19:[0-9]+ Minutes$' 5 >/dev/null ||
    fail "the refused press changed the work interval: $(xdotool getwindowname "$main")"
done
