#!/usr/bin/env bash
# "Next >>" on a first start writes Options.dat beside the real program file, even when the
# program is started through a symbolic link elsewhere, and opens the settings window.
set -euo pipefail
# shellcheck source=tests/desktop/journey-lib.sh
source "$(dirname "$0")/../journey-lib.sh"

links=$(temp_dir)
ln -s "$LULLET_DIR/lullet" "$links/lullet"
(cd "$links" && exec ./lullet) >"$ARTIFACTS/lullet.log" 2>&1 &
LULLET_PID=$!

wizard=$(harness_wait_window "$WIZARD_TITLE" 10) || fail "no wizard"
xdotool windowactivate --sync "$wizard" >/dev/null 2>&1 || true
# Tab to "Next >>" would depend on focus order; press it with the mouse at its place instead.
eval "$(xdotool getwindowgeometry --shell "$wizard")"
scale=$(awk "BEGIN { print $WIDTH / 392 }")  # 5880 twips at 96 dpi is 392 pixels
x=$(awk "BEGIN { printf \"%d\", (4200 + 1575 / 2) / 15 * $scale }")
y=$(awk "BEGIN { printf \"%d\", (3120 + 375 / 2) / 15 * $scale }")
xdotool mousemove --window "$wizard" "$x" "$y" click 1

main_window 10 >/dev/null || fail "Next >> did not open the settings window"
expected=$(printf '70*97*108*115*101*\r\n\r\n49*\r\n51*48*\r\n' | od -An -c)
written() {
  actual=$(od -An -c "$LULLET_DIR/Options.dat" 2>/dev/null) && [[ $actual == "$expected" ]]
}
actual=
harness_poll 5 written || fail "Options.dat in $LULLET_DIR holds: ${actual:-nothing}"
[[ ! -e $links/Options.dat ]] || fail "Options.dat was written beside the link"
settled_screenshot "$ARTIFACTS/after-wizard.png"
