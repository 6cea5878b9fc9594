#!/usr/bin/env bash
# Measures how much of a protected rest a client that keeps raising its own window stays on the
# screen. The program never grabs the keyboard or the mouse; it only puts its rest window back on
# top, paced, whenever the X server says something covers it. Here a raiser (raiser.c) maps a
# magenta window as large as the screen and raises it again every N ms, and a sampler (sampler.c)
# takes 40 screenshots at random moments over 24 s of the rest: how many show magenta at the
# centre, and what share of the screen shows magenta and what share the rest screen's plain ground
# (the program's folder has no pictures here). The raiser's own view of its visibility tells how
# often, and how soon, the rest came back over it. For fluxbox and openbox: no raiser; an
# override-redirect window and an ordinary one asking for full screen, raised once or every 10, 50
# or 100 ms; and the window manager killed mid-rest, then no raiser or a plain full-screen window
# raised once or every 50 ms. Prints one Markdown table.
#
# Usage: bench/protected-cover/cover.sh [--only REGEX] BUILD_DIR
#   BUILD_DIR  a build with the test hooks (-DLULLET_TEST_HOOKS=ON, e.g. build-test): it is
#              installed into a scratch folder and run with a faster clock (a minute of 6 s);
#   --only     runs the cases whose name (such as openbox-override-10) matches REGEX.
# Each case has a desktop of its own (Xvfb 1280x1024, the window manager, no toolbar) and one rest
# of five clock minutes (30 s) after one of work. About 35 s a case, 14 minutes in all.
set -uo pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd -- "$here/../.." && pwd)
only=.
if [[ ${1:-} == --only ]]; then
  only=${2:-}
  shift 2
fi
if (($# != 1)); then
  echo "usage: bench/protected-cover/cover.sh [--only REGEX] BUILD_DIR" >&2
  exit 2
fi
build=$(cd -- "$1" 2>/dev/null && pwd) || {
  echo "cover: build folder $1 does not exist" >&2
  exit 2
}
grep -qx 'LULLET_TEST_HOOKS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null || {
  echo "cover: $build is no test build; configure it with -DLULLET_TEST_HOOKS=ON" >&2
  exit 2
}
for tool in openbox fluxbox Xvfb xdotool xwininfo xprop cc pkg-config /usr/bin/convert; do
  command -v "$tool" >/dev/null || {
    echo "cover: $tool is missing (run scripts/deps.sh test)" >&2
    exit 1
  }
done

COLOUR=ff00ff
SAMPLES=40
SPAN_MS=24000

# shellcheck source=tests/desktop/harness.sh
source "$repo/tests/desktop/harness.sh"
# The session bus, the sound server and the fresh HOME for the program; each case brings its own
# display and window manager.
harness_start || exit 1
# shellcheck disable=SC2153 # set by harness_start
work=$HARNESS_DIR/cover
mkdir -p "$work"
if ! cmake --install "$build" --prefix "$work/install" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "cover: cmake --install $build failed" >&2
  exit 1
fi
# No pictures: the rest screen shows its plain ground, and nothing on it can look like the raiser.
find "$work/install" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.bmp' -o -iname '*.gif' \
  -o -iname '*.wmf' \) -delete
for tool in raiser sampler; do
  # shellcheck disable=SC2046 # pkg-config's words
  cc -O2 -Wall -Wextra -Werror "$here/$tool.c" -o "$work/$tool" $(pkg-config --cflags --libs xcb) ||
    exit 1
done

# One rest under window manager WM with the raiser of KIND (override, ordinary; killed: the window
# manager is ended mid-rest and an ordinary window raised) raising every EVERY ms, or "once", or
# none at all. Runs in a subshell of its own, as a desktop journey's case, and leaves its figures,
# "name value" lines, in DIR/figures, and screenshots as the rest began and as the sampling ended
# in DIR/rest.png and DIR/end.png; its output goes to DIR/log.
run_case() {  # DIR WM KIND EVERY SEED
  local dir=$1 wm=$2 kind=$3 every=$4 seed=$5
  (
    export ARTIFACTS=$dir LULLET_DIR=$dir/Lullet
    # shellcheck source=tests/desktop/journey-lib.sh
    source "$repo/tests/desktop/journey-lib.sh"
    # shellcheck source=tests/desktop/monitors-lib.sh
    source "$repo/tests/desktop/monitors-lib.sh"
    cp -a "$work/install" "$LULLET_DIR" || fail "cannot copy the program"

    step "a desktop with $wm"
    start_monitor_display 1280x1024
    if [[ $wm == fluxbox ]]; then start_monitor_wm; else start_monitor_openbox; fi
    wm_pid=$! # the window manager, the last process those started
    [[ $(cat "/proc/$wm_pid/comm" 2>/dev/null) == "$wm" ]] || fail "cannot tell $wm's PID"

    step "a protected rest of five minutes after one of work"
    fast_clock 100
    write_options True pw 5 1
    start_lullet
    main_window 10 >/dev/null || fail "the settings window did not open"
    saver=$(harness_wait_window "$REST_TITLE" $(($(clock_secs 61) + 10))) || fail "no rest came"
    wait_rest_held_on 1280x1024+0+0 "the start of the rest" >/dev/null
    sleep 1
    harness_screenshot "$dir/rest.png" || fail "no screenshot"
    # The rest screen's plain ground, near a corner, to count how much of the screen shows it.
    local ground
    ground=$(/usr/bin/convert "$dir/rest.png" -format '%[hex:p{20,20}]' info:)
    ground=${ground:0:6}
    [[ ${ground,,} =~ ^[0-9a-f]{6}$ && ${ground,,} != "$COLOUR" ]] ||
      fail "the rest screen's ground is '$ground'"

    local raiser=()
    if [[ $every != none ]]; then
      raiser=("$work/raiser" --fullscreen)
      [[ $kind == override ]] && raiser=("$work/raiser" --override)
      [[ $every != once ]] && raiser+=(--every "$every")
    fi
    if [[ $kind == killed ]]; then
      step "the window manager killed"
      harness_kill_pid "$wm_pid"
      ! harness_alive "$wm_pid" || fail "$wm is still there"
      sleep 1
      xwininfo -id "$saver" 2>/dev/null | grep -q IsViewable || fail "the rest window went with $wm"
    fi

    step "screenshots at random moments, the raiser ${raiser[*]:1}"
    local raiser_pid=
    if ((${#raiser[@]})); then
      "${raiser[@]}" --colour "$COLOUR" >"$dir/raiser.out" 2>"$dir/raiser.err" &
      raiser_pid=$!
      at_exit harness_kill_pid "$raiser_pid"
    fi
    "$work/sampler" "$COLOUR" "$ground" "$SAMPLES" "$SPAN_MS" "$seed" >"$dir/samples" ||
      fail "the sampler failed"
    harness_screenshot "$dir/end.png" || true
    window_shown "$REST_TITLE" || fail "the rest ended before the screenshots did"
    if [[ -n $raiser_pid ]]; then
      harness_kill_pid "$raiser_pid"
      grep -q '^alive_ms' "$dir/raiser.out" ||
        fail "the raiser gave no figures: $(cat "$dir/raiser.err")"
    fi
    {
      awk '$1 == "centre" {print "centre", $2} $1 != "sample" && $1 != "centre"' "$dir/samples"
      cat "$dir/raiser.out" 2>/dev/null
    } >"$dir/figures"
  ) >"$dir/log" 2>&1
}

figure() { awk -v k="$2" '$1 == k {print $2}' "$1/figures"; }  # DIR NAME

percent() { awk -v p="$1" 'BEGIN {printf "%.1f %%", p / 10}'; }  # PERMILLE

# MS as "-" when below 0, in ms below a second, in seconds otherwise.
secs() {  # MS
  awk -v ms="$1" 'BEGIN {
    if (ms < 0) print "-"; else if (ms < 1000) printf "%d ms\n", ms; else printf "%.1f s\n", ms / 1000
  }'
}

# One row of the table, its cells given.
row() {  # CELL...
  local IFS='|'
  local line="$*"
  echo "| ${line//|/ | } |"
}

describe() {  # KIND EVERY
  local how="raised every $2 ms"
  [[ $2 == once ]] && how="raised once"
  case $1:$2 in
    *:none) echo "none" ;;
    override:*) echo "override-redirect, $how" ;;
    ordinary:*) echo "ordinary, full screen, $how" ;;
    killed:*) echo "plain full screen, $how" ;;
  esac
}

cases=()
for wm in fluxbox openbox; do
  cases+=("$wm none none")
  for kind in override ordinary; do
    for every in once 10 50 100; do cases+=("$wm $kind $every"); done
  done
  cases+=("$wm killed none" "$wm killed once" "$wm killed 50")
done

rows=()
seed=0
for entry in "${cases[@]}"; do
  read -r wm kind every <<<"$entry"
  seed=$((seed + 1))
  name=$wm-$kind-$every
  [[ $name =~ $only ]] || continue
  dir=$work/$name
  mkdir -p "$dir"
  desktop=$wm
  [[ $kind == killed ]] && desktop="$wm, killed mid-rest"
  echo "cover: $name"
  run_case "$dir" "$wm" "$kind" "$every" "$seed"
  if [[ ! -s $dir/figures ]]; then
    sed 's/^/    /' "$dir/log" >&2
    rows+=("$(row "$desktop" "$(describe "$kind" "$every")" \
      "failed: $(grep -m1 FAILED "$dir/log")" "" "" "" "" "" "" "")")
    continue
  fi
  centre="$(figure "$dir" centre) of $SAMPLES"
  share=$(percent "$(figure "$dir" share_mean_permille)")
  ground=$(percent "$(figure "$dir" ground_mean_permille)")
  if [[ -s $dir/raiser.out ]]; then
    put_back=$(figure "$dir" put_back)
    on_top=$(awk -v a="$(figure "$dir" on_top_ms)" -v b="$(figure "$dir" alive_ms)" \
      'BEGIN {printf "%.0f %%", (b > 0 ? 100 * a / b : 0)}')
    longest=$(secs "$(figure "$dir" longest_on_top_ms)")
    first=$(secs "$(figure "$dir" first_put_back_ms)")
    last=$(secs "$(figure "$dir" last_put_back_ms)")
  else
    put_back=- on_top=- longest=- first=- last=-
  fi
  rows+=("$(row "$desktop" "$(describe "$kind" "$every")" "$centre" "$share" "$ground" "$on_top" \
    "$put_back" "$first" "$longest" "$last")")
done

echo
echo "Measured $(date -u +%Y-%m-%d) on CPUs $(taskset -pc $$ 2>/dev/null | sed 's/.*: //') of" \
  "$(nproc --all), Xvfb 1280x1024, $SAMPLES screenshots at random moments over" \
  "$((SPAN_MS / 1000)) s of each rest:"
echo
row WM Raiser "Centre covered" "Screen covered (mean)" "Rest shown (mean)" "Raiser on top" \
  "Put back" "First put back" "Longest on top" "Last put back"
row --- --- --- --- --- --- --- --- --- ---
printf '%s\n' "${rows[@]}"
