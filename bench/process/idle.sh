#!/usr/bin/env bash
# Measures what the installed program costs while it only counts down, on the private desktop of
# tests/desktop/harness.sh, and prints one line of figures:
#   tray_ms    launch to tray icon embedded, median of 5 launches
#   rss_kib    RSS after a 30 s settle with the settings window hidden (/proc/PID/smaps_rollup)
#   dirty_kib  Private_Dirty at the same moment: the pages no other process could share
#   libs       shared libraries mapped then
#   cpu_ms     CPU over the next 60 s: the sum of /proc/PID/task/*/schedstat run times
#   wakeups    context switches of the main thread over those 60 s (each is a wake of its loop)
#   ticks      seconds the countdown in the settings window's title went down, from before the
#              window was hidden until a second start brought it back, beside the seconds that
#              passed meanwhile: the timer must not lose or gain ticks
#
# Usage: bench/process/idle.sh BUILD_DIR [LABEL]
#   BUILD_DIR is installed into a scratch folder first; LABEL starts the printed line. Takes about
#   100 s. Several can run at once: each gets its own display.
#   LULLET_IDLE_SMAPS=FILE  also copies the program's /proc/PID/smaps to FILE at the RSS reading
set -uo pipefail

if (($# < 1 || $# > 2)); then
  echo "usage: bench/process/idle.sh BUILD_DIR [LABEL]" >&2
  exit 2
fi
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd -- "$here/../.." && pwd)
build=$(cd -- "$1" 2>/dev/null && pwd) || {
  echo "idle: build folder $1 does not exist" >&2
  exit 2
}
label=${2:-$build}

# shellcheck source=tests/desktop/harness.sh
source "$repo/tests/desktop/harness.sh"
harness_start || exit 1
trap harness_stop EXIT
# shellcheck disable=SC2153 # set by harness_start
work=$HARNESS_DIR/idle
mkdir -p "$work"
cmake --install "$build" --prefix "$work/install" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  exit 1
}
# Pages of a file just written stay dirty in the page cache until written back, and smaps counts
# them as the program's private dirty pages: the fresh install goes to the disk first.
sync
cc -O2 "$here/xwatch.c" -o "$work/xwatch" -lX11 || exit 1

# The settings file with protected mode off, no password, 1 minute of rest after 30 of work.
printf '%s' $'70*97*108*115*101*\r\n\r\n49*\r\n51*48*\r\n' >"$work/install/Options.dat"
find "$work/install" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.bmp' -o -iname '*.gif' \
  -o -iname '*.wmf' \) -delete

launch() {
  local t0
  t0=${EPOCHREALTIME/[.,]/}
  "$work/install/lullet" >>"$work/lullet.log" 2>&1 &
  pid=$!
  tray_ms=$("$work/xwatch" "$t0" lullet 5000 | awk '/^tray_ms/ {print $2}')
}
median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print -1}'; }
rollup_kib() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/smaps_rollup"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "/proc/$1/status"; }

runs=()
for _ in 1 2 3 4 5; do
  launch
  runs+=("$tray_ms")
  harness_kill_pid "$pid"
done
tray=$(printf '%s\n' "${runs[@]}" | median)

launch
started=$SECONDS
main=$(harness_wait_window '^(Lullet|Take a break in .* Minutes)$' 10) || {
  echo "idle: the settings window did not open" >&2
  exit 1
}
# The countdown in the title, in seconds, and when it was read: the ticks are counted from it.
countdown_s() {
  xdotool getwindowname "$1" | sed -nE 's/^Take a break in ([0-9]+):([0-9]+) Minutes$/\1 \2/p' |
    awk '{print $1 * 60 + $2}'
}
sleep 2
first_s=$(countdown_s "$main")
first_t=${EPOCHREALTIME/[.,]/}
# "Minimize": the program idles with its window hidden.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool mousemove --window "$main" 396 204 click 1
sleep $((SECONDS - started < 30 ? 30 - (SECONDS - started) : 0))
rss=$(rollup_kib "$pid" Rss)
# Where the resident pages are, mapping by mapping, when asked for.
[[ -n ${LULLET_IDLE_SMAPS:-} ]] && cp "/proc/$pid/smaps" "$LULLET_IDLE_SMAPS"
dirty=$(rollup_kib "$pid" Private_Dirty)
libs=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$pid/maps" | sort -u | wc -l)
ns0=$(cpu_ns "$pid")
sw0=$(switches "$pid")
sleep 60
ns1=$(cpu_ns "$pid")
sw1=$(switches "$pid")
# A second start brings the settings window back, as after a double click on the icon.
"$work/install/lullet" >>"$work/lullet.log" 2>&1
sleep 1
last_s=$(countdown_s "$main")
last_t=${EPOCHREALTIME/[.,]/}
ticks=$((first_s - last_s))
wall=$(awk -v a="$first_t" -v b="$last_t" 'BEGIN {printf "%.1f", (b - a) / 1e6}')
harness_kill_pid "$pid"
printf '%s tray_ms %s rss_kib %s dirty_kib %s libs %s cpu_ms %s wakeups %s ticks %s in %s s\n' \
  "$label" "$tray" "$rss" "$dirty" "$libs" \
  "$(awk -v a="$ns0" -v b="$ns1" 'BEGIN {printf "%.2f", (b - a) / 1e6}')" $((sw1 - sw0)) "$ticks" "$wall"
